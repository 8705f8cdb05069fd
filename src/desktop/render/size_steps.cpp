/*
 * Moves a size to a ladder of four steps a doubling by rounding its logarithm, relative to a
 * picture's own size or to one pixel for type.
 */
#include "desktop/render/size_steps.h"

#include <cmath>

#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr float stepsAnOctave = 4;
constexpr float stepSlack = 0.05f;  // of a step

float StepUp(float length, float natural) {
  return natural * std::exp2(std::ceil(stepsAnOctave * std::log2(length / natural) - stepSlack) /
                             stepsAnOctave);
}

int StepUp(int pixels, float natural) {
  if (!(natural > 0)) return pixels;
  return std::max(RoundToInt(StepUp(static_cast<float>(pixels), natural)), 1);
}

}  // namespace

PictureSize StepOf(const PictureSize& exact) {
  const Vec2 natural = exact.picture->size;
  return {exact.picture, StepUp(exact.width, natural.x), StepUp(exact.height, natural.y)};
}

float StepOf(float fontSize) {
  if (!(fontSize > 0)) return fontSize;
  // In 32nds of a pixel, as a line's size is.
  return std::min(std::round(StepUp(fontSize, 1) * 32) / 32, largestType);
}

float StepAtMost(float fontSize) {
  if (!(fontSize > 0)) return fontSize;
  // The slack lets a step that StepOf rounded down find itself again: 22.625, from 22.627, stays
  // 22.625 instead of falling to 19.03, as 20 does.
  const float step =
      std::exp2(std::floor(stepsAnOctave * std::log2(fontSize) + stepSlack) / stepsAnOctave);
  return std::round(step * 32) / 32;
}

}  // namespace craterwind::desktop
