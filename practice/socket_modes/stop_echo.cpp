#include "practice/socket_modes/stop_echo.h"

#include <array>

namespace craterwind::practice {
namespace {

// Freeze, poison, sleep, stun, darkness and the ice bomb.
constexpr std::array<int, 6> statusSkills{2, 3, 4, 5, 6, 21};

}  // namespace

StopEcho::StopEcho(Backend& backend) : Feature(backend) {
  On("SkillEmitRSkillStop", &StopEcho::Stop);
}

// The request names only the skill; the fighter is the sender, whatever "ShieldIdx" says.
void StopEcho::Stop(Player& player, const net::Json& data) {
  const int skill = data.Int("SkillId");
  if (std::ranges::find(statusSkills, skill) == statusSkills.end()) return;
  player.Emit("SkillEmitRSkillStop",
              net::Json::Object({{"Playerid", player.Id()}, {"SkillWeapon", skill}}));
}

}  // namespace craterwind::practice
