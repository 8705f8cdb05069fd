/*
 * Turns a ground table into lands and answers how high, how low and how steep each is at any x.
 * ReadPoints checks the numbers, Profile lays a smooth curve through them, and Land bends that
 * curve with rounded ends and a lumpy underside. Landscape gathers the lands and the box around
 * them as it is built.
 */
#include "terrain/landscape.h"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include "engine/scene/assets.h"

namespace craterwind::terrain {
namespace {

constexpr float cornerRadius = 0.55f;

// Needs at least two points with strictly rising x, because Profile divides by the distance
// between neighbours.
std::vector<Vec2> ReadPoints(const Element& element, std::string_view name) {
  Attributes xml(element);
  const auto numbers = xml.Get<std::vector<float>>(name);
  if (numbers.size() < 4 || numbers.size() % 2 != 0) xml.RejectValue(name);
  std::vector<Vec2> points;
  for (std::size_t i = 0; i < numbers.size(); i += 2) {
    if (i > 0 && numbers[i] <= points.back().x) xml.RejectValue(name);
    points.push_back({numbers[i], numbers[i + 1]});
  }
  return points;
}

// The boulders that an island's underside bulges with.
float Lumps(float x) { return 0.42f * std::abs(std::sin(x * 1.25f + std::sin(x * 0.53f) * 1.4f)); }

}  // namespace

// The slopes are sized from the member, which is declared before them and so already holds the
// points.
Profile::Profile(std::vector<Vec2> through) : points(std::move(through)), slopes(points.size()) {
  const auto rise = [this](std::size_t from) {
    const Vec2 step = points[from + 1] - points[from];
    return step.y / step.x;
  };
  slopes.front() = rise(0);
  slopes.back() = rise(points.size() - 2);
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const float before = rise(i - 1);
    const float after = rise(i);
    // The harmonic mean stays near the gentler side: rises of 1 and 3 give 1.5. At a peak, a dip
    // or a level stretch the slope is 0, which keeps the curve from overshooting and avoids
    // dividing by zero.
    slopes[i] = before * after > 0 ? 2 * before * after / (before + after) : 0;
  }
}

float Profile::HeightAt(float x) const {
  const auto after =
      std::ranges::upper_bound(points.begin() + 1, points.end() - 1, x, {}, &Vec2::x);
  const auto i = static_cast<std::size_t>(after - points.begin());
  const Vec2 a = points[i - 1];
  const Vec2 b = points[i];
  const float width = b.x - a.x;
  const float t = Clamp01((x - a.x) / width);
  const float bend = (1 - t) * slopes[i - 1] - t * slopes[i];
  return Lerp(a.y, b.y, t * t * (3 - 2 * t)) + t * (1 - t) * width * bend;
}

Land::Land(const Element& element) : top(ReadPoints(element, "top")) {
  if (element.Find("bottom") != nullptr) bottom.emplace(ReadPoints(element, "bottom"));
  // Counting the attributes rejects any that is neither top nor bottom.
  if (element.name != "Land" || element.attributes.size() != (bottom ? 2 : 1)) {
    element.Reject("expected <Land> with a top and perhaps a bottom");
  }
}

float Land::Top(float x) const { return top.HeightAt(x) - Rounding(x); }

float Land::Bottom(float x) const {
  if (!bottom) return Landscape::floor;
  const float fromEnd = std::min(x - Left(), Right() - x);
  // The lumps are absent within 0.55 of an end and reach full depth 1.55 from it, so they do not
  // disturb the rounded corner.
  return bottom->HeightAt(x) + Rounding(x) - Lumps(x) * Clamp01(fromEnd - cornerRadius);
}

float Land::Slope(float x) const {
  constexpr float step = 0.05f;
  return (Top(x + step) - Top(x - step)) / (2 * step);
}

// Follows a quarter circle: 0.55 at the very end, about 0.07 halfway in, and 0 from 0.55 inward.
// The clamp keeps the root's argument from going negative beyond the ends.
float Land::Rounding(float x) const {
  const float into =
      std::clamp(cornerRadius - std::min(x - Left(), Right() - x), 0.0f, cornerRadius);
  return cornerRadius - std::sqrt(cornerRadius * cornerRadius - into * into);
}

Landscape::Landscape(const Element& root) {
  if (root.children.empty()) root.Reject("ground needs a <Land>");
  Vec2 min{std::numeric_limits<float>::max(), floor};
  Vec2 max{-min.x, floor};
  for (const Element& child : root.children) {
    const Land& land = lands.emplace_back(child);
    min.x = std::min(min.x, land.Left());
    max.x = std::max(max.x, land.Right());
    // The points suffice for the highest top, as the curve does not overshoot them and rounding
    // only lowers it.
    for (const Vec2 point : ReadPoints(child, "top")) max.y = std::max(max.y, point.y);
  }
  bounds = {min, max - min};
}

const Landscape& Landscape::Named(Assets& assets, std::string_view name) {
  return assets.Table<Landscape>(fmt::format("tables/ground/{}", name));
}

}  // namespace craterwind::terrain
