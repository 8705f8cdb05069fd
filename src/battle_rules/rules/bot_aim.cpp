/*
 * Solves the flight of a projectile without drag for its launch speed and expresses that as a
 * share of fullPowerSpeed.
 */
#include "battle_rules/rules/bot_aim.h"

#include <algorithm>
#include <cmath>

namespace craterwind::battle_rules {

float LaunchSpeed(float distance, float yOffset, float gravity, float angle) {
  // With distance 10, yOffset 0, gravity 10 and 45 degrees the speed is 10, from which PowerToHit
  // makes 0.4.
  return std::sqrt(gravity) * distance * std::sqrt(1 / std::cos(angle)) /
         std::sqrt(2 * distance * std::sin(angle) + 2 * yOffset * std::cos(angle));
}

Vec2 ProjectVectorOnPlane(Vec2 planeNormal, Vec2 vector) {
  return vector - planeNormal * (planeNormal.x * vector.x + planeNormal.y * vector.y);
}

std::optional<float> PowerToHit(Vec2 muzzle, Vec2 target, float gravity, float degrees) {
  constexpr Vec2 up{0, 1};
  const float distance = ProjectVectorOnPlane(up, target - muzzle).Length();
  const float speed = LaunchSpeed(distance, muzzle.y - target.y, gravity, Radians(degrees));
  // A target above the line of fire puts a negative number under the root, which gives NaN.
  if (!std::isfinite(speed) || speed <= 0) return std::nullopt;
  return speed / fullPowerSpeed;
}

float ClampMonsterAngle(float degrees, bool facingRight) {
  return facingRight ? std::clamp(degrees, 30.0f, 60.0f) : std::clamp(degrees, 300.0f, 330.0f);
}

}  // namespace craterwind::battle_rules
