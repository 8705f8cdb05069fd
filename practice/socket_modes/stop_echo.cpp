#include "practice/socket_modes/stop_echo.h"

#include <array>

#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"

namespace craterwind::practice {
namespace {

// Freeze, poison, sleep, stun, darkness and the ice bomb.
constexpr std::array<int, 6> statusSkills{2, 3, 4, 5, 6, 21};

}  // namespace

StopEcho::StopEcho(Backend& backend) : Feature(backend) {
  On("SkillEmitRSkillStop", &StopEcho::Stop);
}

// The request names only the skill; the fighter is the sender, whatever "ShieldIdx" says. A turn
// battle counts its statuses in turns and ends them itself, and a city puts none on: there a stop
// request would end on its sender's screen what the backend still holds, so it is not echoed, and
// the status stays on as it does whenever no echo comes.
void StopEcho::Stop(Player& player, const net::Json& data) {
  const int skill = NumberIn(data, "SkillId", -1);
  if (std::ranges::find(statusSkills, skill) == statusSkills.end()) return;
  if (backend.Get<TurnBattles>().TableOf(player.character) != nullptr ||
      backend.Get<GuildCities>().InCity(player.character)) {
    return;
  }
  player.Emit("SkillEmitRSkillStop",
              net::Json::Object({{"Playerid", player.Id()}, {"SkillWeapon", skill}}));
}

}  // namespace craterwind::practice
