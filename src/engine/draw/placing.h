// How the drawables find their pictures and put them into the world.
#pragma once

#include <cmath>

#include "engine/draw/draw_list.h"
#include "engine/scene/element.h"
#include "engine/scene/runtime.h"

namespace craterwind::inline engine {

inline constexpr float pictureUnitsPerWorldUnit = 100;

// Null for an empty name, and always on the battle server, which reads no picture.
const Picture* FindPicture(Runtime& runtime, std::string_view name);
// That of the attribute "picture"; a missing one is an error with file and line.
const Picture* ReadPicture(Runtime& runtime, Attributes& xml);

// Whether the transform keeps rows level and columns plumb; it may mirror.
inline bool Upright(const Affine& transform) {
  return std::abs(transform.xAxis.y) <= std::abs(transform.xAxis.x) * 1e-4f &&
         std::abs(transform.yAxis.x) <= std::abs(transform.yAxis.y) * 1e-4f;
}

// The picture with its pivot at `offset` in the y-up space that `toWindow` maps. A zero `size` is
// the picture's own.
draw::Image PlacePicture(const Picture& picture, Vec2 offset, Vec2 size, const Affine& toWindow);

}  // namespace craterwind::inline engine
