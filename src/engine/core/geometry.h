// Points, rectangles and placements in the plane. Angles are degrees, counter-clockwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace craterwind::inline engine {

constexpr float Radians(float degrees) { return degrees * (std::numbers::pi_v<float> / 180); }
constexpr float Degrees(float radians) { return radians * (180 / std::numbers::pi_v<float>); }
// The same direction within [0, 360).
float NormalAngle(float degrees);
constexpr float Clamp01(float value) { return value > 0 ? std::min(value, 1.0f) : 0.0f; }
// To the nearest whole number, halves to even; saturates, and NaN gives 0.
int RoundToInt(float value);
// Toward zero; saturates, and NaN gives 0.
int TruncateToInt(float value);

struct Vec2 {
  float x = 0;
  float y = 0;

  float Length() const { return std::sqrt(x * x + y * y); }
  float Angle() const { return Degrees(std::atan2(y, x)); }
  Vec2 Rotated(float degrees) const;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vec2 operator/(Vec2 a, float k) { return {a.x / k, a.y / k}; }
  constexpr Vec2& operator+=(Vec2 b) { return *this = *this + b; }
  constexpr Vec2& operator-=(Vec2 b) { return *this = *this - b; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
// `t` is clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
// One step of a critically damped spring that takes about `smoothTime` seconds to arrive.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float seconds);
Vec2 SmoothDamp(Vec2 from, Vec2 to, Vec2& velocity, float smoothTime, float seconds);

struct Rect {
  Vec2 min;
  Vec2 size;

  constexpr Vec2 Max() const { return min + size; }
  constexpr Vec2 Centre() const { return min + size / 2; }
  constexpr bool Empty() const { return size.x <= 0 || size.y <= 0; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < Max().x && p.y < Max().y;
  }
  constexpr Rect Grown(float by) const { return {min - Vec2{by, by}, size + Vec2{by, by} * 2}; }
  Rect Intersection(Rect other) const;
  friend constexpr bool operator==(Rect, Rect) = default;
};

// Maps a point p to xAxis * p.x + yAxis * p.y + origin.
struct Affine {
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  Vec2 origin;

  // Scales, then turns, then moves.
  static Affine Place(Vec2 position, float degrees = 0, Vec2 scale = {1, 1});
  constexpr Vec2 Direction(Vec2 v) const { return xAxis * v.x + yAxis * v.y; }
  constexpr Vec2 operator*(Vec2 p) const { return Direction(p) + origin; }
  // `inner` is applied first.
  constexpr Affine operator*(const Affine& inner) const {
    return {Direction(inner.xAxis), Direction(inner.yAxis), *this * inner.origin};
  }
  // The identity when there is no inverse.
  Affine Inverse() const;
  // The upright box around the mapped rectangle.
  Rect Bounds(Rect rect) const;
  friend constexpr bool operator==(const Affine&, const Affine&) = default;
};

}  // namespace craterwind::inline engine
