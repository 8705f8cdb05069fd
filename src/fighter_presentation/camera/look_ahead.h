// How far ahead of its fighter a side-on camera may look in the window's present shape.
#pragma once

#include <algorithm>

#include "engine/draw/camera.h"

namespace craterwind::fighter_presentation {

// `wanted` world units, or less where the window is too narrow to show that much and still keep
// the fighter `kept` units inside its edge: a square or upright window shows far less to each side
// than a wide one, and the whole look-ahead would leave the fighter beyond it.
inline float LookAhead(const Camera& camera, float wanted, float kept) {
  return std::clamp(camera.View().size.x / 2 - kept, 0.0f, wanted);
}

}  // namespace craterwind::fighter_presentation
