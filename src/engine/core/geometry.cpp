/*
 * Does the plane arithmetic that is too long for the header: rounding, spring steps, and building,
 * inverting and bounding placements. The functions keep no state; a spring's velocity belongs to
 * the caller, who passes the same variable at each step.
 */
#include "engine/core/geometry.h"

#include <limits>

namespace craterwind::inline engine {

float NormalAngle(float degrees) {
  // fmod keeps the sign of its input: -450 leaves -90, which becomes 270 below.
  const float turned = std::fmod(degrees, 360.0f);
  if (turned >= 0) return turned + 0.0f;  // never a negative zero
  // A tiny negative angle would round up to a full turn.
  return turned + 360 < 360 ? turned + 360 : 0;
}

int TruncateToInt(float value) {
  using Limits = std::numeric_limits<int>;
  if (std::isnan(value)) return 0;
  // Clamped as double, because a float cannot hold the largest int: it would round up to 2^31,
  // which overflows the cast.
  return static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

int RoundToInt(float value) { return TruncateToInt(std::nearbyint(value)); }

Vec2 Vec2::Rotated(float degrees) const { return Affine::Place({}, degrees).Direction(*this); }

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float seconds) {
  // The floor keeps a smoothTime of zero from dividing by zero.
  const float stiffness = 2 / std::max(smoothTime, 1e-4f);
  const float decay = std::exp(-stiffness * seconds);
  const float gap = from - to;
  // This is the spring's exact solution, not an approximation per frame, so two half steps land
  // where one whole step does, but for rounding. From 0 to 10 at rest, with both times 1, the
  // result is about 5.94 and the velocity 5.41.
  const float pull = (velocity + stiffness * gap) * seconds;
  velocity = (velocity - stiffness * pull) * decay;
  return to + (gap + pull) * decay;
}

Vec2 SmoothDamp(Vec2 from, Vec2 to, Vec2& velocity, float smoothTime, float seconds) {
  return {SmoothDamp(from.x, to.x, velocity.x, smoothTime, seconds),
          SmoothDamp(from.y, to.y, velocity.y, smoothTime, seconds)};
}

Rect Rect::Intersection(Rect other) const {
  const Vec2 low{std::max(min.x, other.min.x), std::max(min.y, other.min.y)};
  const Vec2 high{std::min(Max().x, other.Max().x), std::min(Max().y, other.Max().y)};
  // Rectangles that do not meet give a size of zero on some axis, so the result tests as Empty.
  return {low, {std::max(high.x - low.x, 0.0f), std::max(high.y - low.y, 0.0f)}};
}

Affine Affine::Place(Vec2 position, float degrees, Vec2 scale) {
  if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
  const float cos = std::cos(Radians(degrees));
  const float sin = std::sin(Radians(degrees));
  return {Vec2{cos, sin} * scale.x, Vec2{-sin, cos} * scale.y, position};
}

Affine Affine::Inverse() const {
  const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  // Turns away a zero, subnormal, infinite or NaN determinant before the divisions.
  if (!std::isnormal(determinant)) return {};
  Affine inverse{Vec2{yAxis.y, -xAxis.y} / determinant, Vec2{-yAxis.x, xAxis.x} / determinant, {}};
  // Needs the inverted axes in place: the old origin, sent through them and negated, makes the
  // inverse map it to zero.
  inverse.origin = -inverse.Direction(origin);
  return inverse;
}

Rect Affine::Bounds(Rect rect) const {
  // Absolute values add up each side's reach along x and y whatever the turn: a 4 by 2 box turned
  // by 90 degrees measures about 2 by 4.
  const Vec2 size{std::abs(xAxis.x * rect.size.x) + std::abs(yAxis.x * rect.size.y),
                  std::abs(xAxis.y * rect.size.x) + std::abs(yAxis.y * rect.size.y)};
  return {*this * rect.Centre() - size / 2, size};
}

}  // namespace craterwind::inline engine
