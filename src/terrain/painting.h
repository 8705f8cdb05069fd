// What is painted into a layer of ground, and the whole-pixel geometry that goes with it.
#pragma once

#include <algorithm>

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "terrain/shape.h"

namespace craterwind::terrain {

// From the lower left corner of a layer or a chunk, y up.
struct Pixel {
  int x = 0;
  int y = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int Right() const { return x + width; }
  constexpr int Top() const { return y + height; }
  constexpr bool Contains(Pixel p) const {
    return p.x >= x && p.x < Right() && p.y >= y && p.y < Top();
  }
  Rect InUnits(float pixelsPerUnit) const {
    const auto scaled = [=](int pixels) { return static_cast<float>(pixels) / pixelsPerUnit; };
    return {{scaled(x), scaled(y)}, {scaled(width), scaled(height)}};
  }
  friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// Writes the common part to `area`. Rectangles that only share an edge have none: all zeros.
constexpr bool Intersects(PixelRect r1, PixelRect r2, PixelRect& area) {
  const int x = std::max(r1.x, r2.x);
  const int y = std::max(r1.y, r2.y);
  const PixelRect common{x, y, std::min(r1.Right(), r2.Right()) - x,
                         std::min(r1.Top(), r2.Top()) - y};
  const bool overlap = common.width > 0 && common.height > 0;
  area = overlap ? common : PixelRect{};
  return overlap;
}

// How the pixels change.
enum class PaintingMode { REPLACE_COLOR = 0, ADD_COLOR = 1, NONE = 2 };
// How the solid runs of a collidable chunk change.
enum class DestructionMode { NONE = 0, DESTROY = 1, BUILD = 2 };

struct PaintingParameters {
  const terrain::Shape& Shape;
  Pixel Position;  // of the stamp's lower left corner
  engine::Color Color = palette::clear;
  terrain::PaintingMode PaintingMode = terrain::PaintingMode::REPLACE_COLOR;
  terrain::DestructionMode DestructionMode = terrain::DestructionMode::NONE;
};

}  // namespace craterwind::terrain
