// The sounds of the battle screen.
#pragma once

#include <string_view>

namespace craterwind::battle_client::sound {

inline constexpr std::string_view step = "battle/step";
inline constexpr std::string_view command = "battle/command";
inline constexpr std::string_view release = "battle/release";
inline constexpr std::string_view refusal = "battle/refusal";
inline constexpr std::string_view ButtonClip = "battle/draw";
// Rising power; FullClip2 is the falling sound and not a variant of this one.
inline constexpr std::string_view FullClip = "battle/power_up";
inline constexpr std::string_view FullClip2 = "battle/power_down";
// The same sound as ButtonClip, so a new recording under "battle/draw" is heard for both, while a
// new name here changes this one alone.
inline constexpr std::string_view TurretClip = "battle/draw";
inline constexpr std::string_view TickClip = "battle/tick";
inline constexpr std::string_view MyTurnClip = "battle/horn";
inline constexpr std::string_view CeaseFireClip = "battle/cease_fire";

}  // namespace craterwind::battle_client::sound
