// The outline of a map's ground, from assets/tables/ground/. The battle server fills it with
// colliders and the client with paint, so the two cannot disagree.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace craterwind::inline engine {
class Assets;
struct Element;
}  // namespace craterwind::inline engine

namespace craterwind::terrain {

// A smooth line through points of rising x that never overshoots them, so that a stretch between
// two equal heights is level.
class Profile {
 public:
  explicit Profile(std::vector<Vec2> points);

  float Left() const { return points.front().x; }
  float Right() const { return points.back().x; }
  float HeightAt(float x) const;

 private:
  std::vector<Vec2> points;
  std::vector<float> slopes;
};

// One body of ground, in world units. With a bottom it is an island in the air; without one it
// reaches down to Landscape::floor.
// <Land top="x y  x y ..." bottom="x y  x y ..."/>
class Land {
 public:
  explicit Land(const Element& element);

  float Left() const { return top.Left(); }
  float Right() const { return top.Right(); }
  // Both are rounded off toward the ends.
  float Top(float x) const;
  float Bottom(float x) const;
  float Slope(float x) const;

 private:
  float Rounding(float x) const;

  Profile top;
  std::optional<Profile> bottom;
};

class Landscape {
 public:
  static constexpr float floor = -14;

  explicit Landscape(const Element& root);
  // ("arena_1") reads tables/ground/arena_1.xml.
  static const Landscape& Named(Assets& assets, std::string_view name);

  // The box around all of it.
  Rect Bounds() const { return bounds; }

  std::vector<Land> lands;

 private:
  Rect bounds;
};

}  // namespace craterwind::terrain
