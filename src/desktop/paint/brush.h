// Puts bitmaps and plain colour onto a bitmap, inside a clip.
#pragma once

#include <vector>

#include "desktop/paint/blend.h"

namespace craterwind::desktop {

// Whether the transform keeps rows level and columns plumb; it may mirror.
inline bool Upright(const Affine& transform) {
  return std::abs(transform.xAxis.y) <= std::abs(transform.xAxis.x) * 1e-4f &&
         std::abs(transform.yAxis.x) <= std::abs(transform.yAxis.y) * 1e-4f;
}

class Brush {
 public:
  explicit Brush(Bitmap& target) : clip(target.Whole()), target(target) {}

  Area clip;  // within the target

  void Fill(Area area, Color color);
  // With soft edges.
  void FillTurned(Rect box, const Affine& transform, Color color);
  // Pixel for pixel.
  void Copy(const Bitmap& source, int left, int top, Color tint);
  // That part of the source over exactly that area. Nothing around the part bleeds in, so pieces
  // meet without a seam. `flip` is -1 in a direction that is mirrored.
  void Stretch(const Bitmap& source, Area part, Area area, Color tint, Vec2 flip = {1, 1});
  // `transform` maps the source's pixels to the target's. The edges are soft.
  void Place(const Bitmap& source, const Affine& transform, Color tint);

 private:
  Bitmap& target;
  std::vector<Pixel> row;
  std::vector<SampledRow> rows;  // of a turned picture, kept for the next
};

}  // namespace craterwind::desktop
