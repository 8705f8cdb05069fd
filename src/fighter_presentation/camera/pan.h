// The eased glide with which every battle camera shows the field.
#pragma once

#include "engine/core/geometry.h"

namespace craterwind::fighter_presentation {

inline constexpr float panSpeed = 0.3f;  // of a whole pan, each second

constexpr float Pan(float from, float to, float t) {
  const float u = Clamp01(t);
  const float eased = 3 * u * u - 2 * u * u * u;
  return to * eased + from * (1 - eased);
}

}  // namespace craterwind::fighter_presentation
