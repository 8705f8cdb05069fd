/*
 * Builds stamps as one run of rows per column, with both ends of a run included.
 */
#include "terrain/shape.h"

#include <algorithm>
#include <cmath>

namespace craterwind::terrain {
namespace {

bool InsideCircle(int dx, int dy, int r) {
  return std::sqrt(static_cast<float>(dx * dx + dy * dy)) < static_cast<float>(r);
}

}  // namespace

Shape Shape::GenerateShapeCircle(int r) {
  r = std::clamp(r, -maxRadius, maxRadius);
  Shape circle{2 * r, 2 * r};
  int reach = 0;  // rows inside the circle above its middle row; it changes little per column
  // The reach carries over from column to column, so the loops take few steps. For r = 2, dx runs
  // from -1 to 1, reach is 1 each time, and all three runs are 1 to 4.
  for (int dx = 1 - r; dx < r; ++dx) {
    while (InsideCircle(dx, reach + 1, r)) ++reach;
    while (!InsideCircle(dx, reach, r)) --reach;
    circle.Ranges.push_back({r - reach, r + reach + 1});
  }
  return circle;
}

Shape Shape::GenerateShapeRect(int w, int h) {
  return {w, h, std::vector<Range>(static_cast<std::size_t>(std::max(w, 0)), Range{0, h - 1})};
}

Shape Shape::GenerateShapeRange(int length) { return {1, length, {Range{0, length}}}; }

}  // namespace craterwind::terrain
