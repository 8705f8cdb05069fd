#include "practice/socket_modes/stop_echo.h"

#include <array>

#include "battle_protocol/effect_events.h"
#include "battle_rules/fighter/specials.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"
#include "socket_modes/fighter/fighter_rules.h"

namespace craterwind::practice {
namespace {

namespace effect = battle_protocol::effect_event;
namespace skill = socket_modes::skill;

// Freeze, poison, sleep, stun, darkness and the ice bomb.
constexpr std::array<int, 6> statusSkills{2, 3, 4, 5, 6, 21};

}  // namespace

StopEcho::StopEcho(Backend& backend) : Feature(backend) {
  On("SkillEmitRo", &StopEcho::Start);
  On("SkillEmitRoStop", &StopEcho::End);
  On("SkillEmitRSkillStop", &StopEcho::Stop);
  // A weapon's skill of modes 2 and 3, and the end of a boost, a flight or an energy, run on the
  // fighter alone and want no answer; an event that no feature takes marks its sender an offender.
  for (const char* event : {"SkillEmitRo2", "SkillEmitRo2Stop"}) {
    backend.On(event, this, [](Player&, const net::Json&) {});
  }
}

bool StopEcho::InAMode(const Player& player) {
  return backend.Get<TurnBattles>().TableOf(player.character) != nullptr ||
         backend.Get<GuildCities>().InCity(player.character);
}

// The fighter has paid for it already: the dShield, the invisibility button (13) or item (22), or
// the heal item, which gives back the battles' own heal.
void StopEcho::Start(Player& player, const net::Json& data) {
  const int id = NumberIn(data, "SkillId", -1);
  if (InAMode(player)) return;
  if (id == skill::dShield || id == skill::Invisible || id == skill::InviItem) {
    return player.Emit(effect::on, net::Json::Object({{"Playerid", player.Id()}, {"SkillId", id}}));
  }
  if (id == skill::HealItem) {
    player.Emit(effect::heal, net::Json::Object({{"Playerid", player.Id()},
                                                 {"HpHeal", battle_rules::healItemLife}}));
  }
}

// The own timer of the shield or the invisibility has run out; "ShieldIdx" names nobody.
void StopEcho::End(Player& player, const net::Json& data) {
  const int id = NumberIn(data, "SkillId", -1);
  if (InAMode(player) || (id != skill::dShield && id != skill::Invisible)) return;
  player.Emit(effect::off, net::Json::Object({{"Playerid", player.Id()}, {"SkillId", id}}));
}

// The request names only the skill; the fighter is the sender, whatever "ShieldIdx" says. A turn
// battle counts its statuses in turns and ends them itself, and a city puts none on: there a stop
// request would end on its sender's screen what the backend still holds, so it is not echoed, and
// the status stays on as it does whenever no echo comes.
void StopEcho::Stop(Player& player, const net::Json& data) {
  const int id = NumberIn(data, "SkillId", -1);
  if (std::ranges::find(statusSkills, id) == statusSkills.end() || InAMode(player)) return;
  player.Emit("SkillEmitRSkillStop",
              net::Json::Object({{"Playerid", player.Id()}, {"SkillWeapon", id}}));
}

}  // namespace craterwind::practice
