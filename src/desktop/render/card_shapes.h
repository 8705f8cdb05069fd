// The shapes that the card's ways of drawing share: a picture's corners in the window, the sizes
// at which a gliding or upright picture rests, and a sliced picture's border and tile.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "desktop/paint/placement.h"
#include "desktop/render/texture_cache.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop::card_shapes {

inline std::array<Vec2, 4> Corners(const Affine& transform, Rect box) {
  const Vec2 far = box.Max();
  return {transform * box.min, transform * Vec2{far.x, box.min.y}, transform * far,
          transform * Vec2{box.min.x, far.y}};
}

// The border of a sliced picture shown over `area`, in pixels, as the picture store has it.
inline int BorderOf(const draw::Image& image, Area area) {
  const int border = RoundToInt(image.picture->slice * image.transform.yAxis.Length());
  return std::max(std::min({border, area.Width() / 2, area.Height() / 2}), 1);
}

// The tile that a sliced picture's parts are stretched from: the whole picture, at the scale of
// its border.
inline PictureSize TileOf(const Picture& picture, int border) {
  const Vec2 size = picture.size * (static_cast<float>(border) / picture.slice);
  return {&picture, std::max(RoundToInt(size.x), 1), std::max(RoundToInt(size.y), 1)};
}

// The pixels that a gliding or turned picture covers, along its own sides: whether it rests.
inline std::pair<int, int> ShownSize(const draw::Image& image) {
  return {RoundToInt(image.box.size.x * image.transform.xAxis.Length()),
          RoundToInt(image.box.size.y * image.transform.yAxis.Length())};
}

// The size of an upright picture, or of a sliced one's tile, which the size steps choose for.
inline std::optional<PictureSize> Stepped(const draw::Image& image) {
  if (image.picture == nullptr || image.glides || !Upright(image.transform)) return std::nullopt;
  const Area area = Snap(image.transform.Bounds(image.box));
  if (image.picture->slice > 0) return TileOf(*image.picture, BorderOf(image, area));
  return PictureSize{image.picture, area.Width(), area.Height()};
}

}  // namespace craterwind::desktop::card_shapes
