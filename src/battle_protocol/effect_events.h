// The answers, of our own, to the full socket fighter's effect requests in the real-time scene and
// the city ("SkillEmitRo", "SkillEmitRoStop"): the wire's events ask for a shield, invisibility or
// a heal, and nothing of the wire tells the fighter that it was granted or is over. Every name
// starts with "cw.", which none of the wire's does. docs/socket-modes.md lists them.
#pragma once

#include <array>
#include <string_view>

namespace craterwind::battle_protocol::effect_event {

// Backend to client; each reaches every copy of the fighter "Player" + Playerid.
inline constexpr std::string_view on = "cw.effectOn";      // the dShield or invisibility rises
inline constexpr std::string_view off = "cw.effectOff";    // and ends, after its stop request
inline constexpr std::string_view heal = "cw.effectHeal";  // the heal item's HP

struct OwnEvent {
  std::string_view name;
  std::string_view keys;
  std::string_view reaches;  // the fighter's entry point
};

inline constexpr std::array<OwnEvent, 3> backendEvents{{
    {on, "Playerid SkillId", "onShieldActivated (11), onInvictivated (13, 22)"},
    {off, "Playerid SkillId", "StopOnSHieldActivated (11), StopOnInviActivated (13)"},
    {heal, "Playerid HpHeal", "SoloHeal"},
}};

}  // namespace craterwind::battle_protocol::effect_event
