// The stamps that are painted into the ground.
#pragma once

#include <vector>

#include "terrain/range.h"

namespace craterwind::terrain {

struct Shape {
  // Radii come from the backend. A circle of this one already swallows any map, and a larger one
  // would only cost memory.
  static constexpr int maxRadius = 4096;

  // The stamp's box. Painting goes by Ranges alone.
  int Width = 0;
  int Height = 0;
  // One run a column, from left to right; rows count up from the lower left corner of the box.
  std::vector<Range> Ranges;

  // 2r - 1 columns whose Max lies one row past the circle, so the crater sits a pixel left of its
  // box and is a pixel too tall. Clients and servers have to agree on that. Empty for r < 1.
  static Shape GenerateShapeCircle(int r);
  static Shape GenerateShapeRect(int w, int h);
  // One column of length + 1 rows.
  static Shape GenerateShapeRange(int length);

  friend bool operator==(const Shape&, const Shape&) = default;
};

}  // namespace craterwind::terrain
