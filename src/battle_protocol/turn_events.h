// The turn battle's events of our own. The backend wire's events tell the backend what a fighter
// did; these carry the backend's decisions back, one for each manager entry point that no event of
// the wire reaches. Every name starts with "cw.", which none of the wire's does, so neither can be
// taken for the other. docs/socket-modes.md lists them with their keys.
#pragma once

#include <array>
#include <string_view>

namespace craterwind::battle_protocol::turn_event {

// Client to backend: the road from the town.
inline constexpr std::string_view join = "cw.turnJoin";    // {}
inline constexpr std::string_view leave = "cw.turnLeave";  // {}
// The own fighter fell into the deadly zone under the map, where no reported place reaches.
inline constexpr std::string_view fall = "cw.turnFall";  // {}; heard back as a deadly hit

// Backend to client.
inline constexpr std::string_view seat = "cw.turnSeat";    // a fighter enters
inline constexpr std::string_view start = "cw.turnStart";  // the battle begins
inline constexpr std::string_view order = "cw.turnOrder";  // a face shows its place in the turns
inline constexpr std::string_view round = "cw.turnRound";
inline constexpr std::string_view wind = "cw.turnWind";
inline constexpr std::string_view turn = "cw.turnGive";
inline constexpr std::string_view timesOut = "cw.turnTimesOut";
inline constexpr std::string_view shot = "cw.turnShot";  // a projectile that the backend launched
inline constexpr std::string_view hit = "cw.turnHit";
inline constexpr std::string_view ice = "cw.turnIce";
inline constexpr std::string_view move = "cw.turnMove";    // a remote fighter's place
inline constexpr std::string_view skill = "cw.turnSkill";  // taken; to all but its own player
inline constexpr std::string_view heal = "cw.turnHeal";
inline constexpr std::string_view invisible = "cw.turnInvisible";
inline constexpr std::string_view end = "cw.turnEnd";
// A player has left the running battle, or its link has dropped: its seat passes its turns.
inline constexpr std::string_view left = "cw.turnLeft";

struct OwnEvent {
  std::string_view name;
  std::string_view keys;
  std::string_view reaches;  // the manager's entry point, or what the client does
};

inline constexpr std::array<OwnEvent, 16> backendEvents{{
    {seat, "tag id name team look HP x y SP weaponId ItemSP ItemId1 ItemId2 ItemId3",
     "spawns the fighter, CheckPlayerIn, Addface; its own client ShoItem"},
    {start, "", "StartLobbyGame"},
    {order, "PlayerNum Tag", "AsignTurn; on joining, the seat taken, with the map ArenaMapId"},
    {round, "roundt turnt", "updateRound"},
    {wind, "wind wdirect pwind pwdirect", "windMill"},
    {turn, "tag MyTurn", "WhoTurnNow"},
    {timesOut, "playerTag", "TimesOut"},
    {shot, "id tag x y speedX speedY spread repeats BombCount BombaActive",
     "spawns the shot; sets BombCount and BombaActive"},
    {hit, "P1 CP1 iP1 DeadP1 TagPlayer SkillWeapon AffectedTurn", "Hitz"},
    {ice, "P1 hitTag", "IceHitz"},
    {move, "tagdead xx yy", "UpdatePositionTag"},
    {skill, "Tagz SkillId", "AnimateSkill"},
    {heal, "HpHeal TagHeal", "Healz"},
    {invisible, "TagInvi", "Invithis"},
    {end, "VictoryTeam", "EndGame"},
    {left, "tag", "marks the seat's face as left and says so"},
}};

}  // namespace craterwind::battle_protocol::turn_event
