// How a computer-controlled fighter finds the power of a shot. It knows nothing of the wind.
#pragma once

#include <optional>

#include "engine/core/geometry.h"

namespace craterwind::battle_rules {

// The speed at which a projectile leaves at a power of 1, in units a second.
inline constexpr float fullPowerSpeed = 25;

// The speed that carries a projectile fired at `angle` (radians) over `distance` to a point
// `yOffset` lower. Not finite when no speed does.
float LaunchSpeed(float distance, float yOffset, float gravity, float angle);

// What is left of `vector` without its part along `planeNormal`, which has a length of 1.
Vec2 ProjectVectorOnPlane(Vec2 planeNormal, Vec2 vector);

// Nothing when the target lies above the line of fire.
std::optional<float> PowerToHit(Vec2 muzzle, Vec2 target, float gravity, float degrees);

// Keeps a shot between 30 and 60 degrees above level, whatever slope its shooter stands on.
float ClampMonsterAngle(float degrees, bool facingRight);

}  // namespace craterwind::battle_rules
