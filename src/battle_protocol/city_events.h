// The guild city's events of our own. The backend wire's events tell the backend what a fighter did
// ("gotoPortal", "fireBulletRO", "collisionDestroyRO", "ImRevive" ...); these carry the backend's
// decisions back, one for each manager entry point that no event of the wire reaches. Every name
// starts with "cw.city", which none of the wire's does. docs/socket-modes.md lists them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace craterwind::battle_protocol::city_event {

// Backend to client.
inline constexpr std::string_view spawn = "cw.citySpawn";  // a fighter enters the city
inline constexpr std::string_view place = "cw.cityPlace";  // the own fighter's place and name
inline constexpr std::string_view move = "cw.cityMove";    // a remote fighter's place
inline constexpr std::string_view leave = "cw.cityLeave";  // a fighter left the city
inline constexpr std::string_view shot = "cw.cityShot";    // a projectile that the backend launched
inline constexpr std::string_view ready = "cw.cityReady";  // the own volley is over: fire again
inline constexpr std::string_view hit = "cw.cityHit";      // a fighter hit
inline constexpr std::string_view towerHit = "cw.cityTowerHit";
inline constexpr std::string_view tower = "cw.cityTower";      // a tower's owner, HP and level
inline constexpr std::string_view revive = "cw.cityRevive";    // a fighter stands up again
inline constexpr std::string_view portal = "cw.cityPortal";    // the own player goes elsewhere
inline constexpr std::string_view refused = "cw.cityRefused";  // a request that changed nothing

struct OwnEvent {
  std::string_view name;
  std::string_view keys;
  std::string_view reaches;  // the manager's entry point, or what the client does
};

inline constexpr std::array<OwnEvent, 12> backendEvents{{
    {spawn, "id name look guild team HP hpLeft x y facingRight",
     "spawns the fighter \"Player\"+id"},
    {place, "tag PlaceName isThisMyCity OwnerId charName shield",
     "StartNow, StartLobbyGame, AssignName, FollowMainChar, ShoItem; the shield as it stands"},
    {move, "id x y facingRight tankRotation barrelRotation", "places a remote fighter"},
    {leave, "id fallen", "removes the fighter; SuicideHitz when fallen is 1"},
    {shot, "id owner x y speedX speedY", "spawns the shot"},
    {ready, "", "BulletReset, and for one standing EnableShoot and UnLockPlayer"},
    {hit,
     "hitname hitdmg crt hpwhole hpleft SkillWeapon AffectedTime AffectedSp dead revive "
     "revivePayment",
     "Hitz"},
    {towerHit, "hitname hitdmg crt hpwhole hpleft", "BHitz"},
    {tower, "countryid towerid CityTowerHP CityTowerCHP levelT", "UpdateTower"},
    {revive, "hitname wholeHp", "relivePlayer"},
    {portal, "gotoLobby gotoZone toScene", "onJoinPortal"},
    {refused, "request", "lifts the block panel; a refused revive shows its panel again"},
}};

// What standing up again costs after `revives` revives in one stay: the payment, then three and six
// times it; after more than two there is no revive, only the way home. The backend charges it and
// the revive panel shows it.
inline constexpr int mostRevives = 2;
constexpr std::optional<int> RevivePrice(int payment, int revives) {
  constexpr int second = 3, third = 6;
  if (revives < 0 || revives > mostRevives) return std::nullopt;
  return revives == 0 ? payment : payment * (revives == 1 ? second : third);
}

}  // namespace craterwind::battle_protocol::city_event
