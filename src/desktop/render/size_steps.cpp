#include "desktop/render/size_steps.h"

#include <cmath>

#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr float stepsAnOctave = 4;
constexpr float stepSlack = 0.05f;  // of a step

int StepUp(int pixels, float natural) {
  if (!(natural > 0)) return pixels;
  const float steps =
      std::ceil(stepsAnOctave * std::log2(static_cast<float>(pixels) / natural) - stepSlack);
  return std::max(RoundToInt(natural * std::exp2(steps / stepsAnOctave)), 1);
}

}  // namespace

PictureSize StepOf(const PictureSize& exact) {
  const Vec2 natural = exact.picture->size;
  return {exact.picture, StepUp(exact.width, natural.x), StepUp(exact.height, natural.y)};
}

PictureSize SizeSteps::For(const PictureSize& exact, bool held) {
  Seen& seen = pictures[exact.picture];
  if (seen.lastFrame != frame) seen = {frame, seen.lastFrame};
  if (held) return exact;
  Asked& asked = sizes[exact];
  if (asked.lastFrame != frame) {
    asked = {frame, asked.lastFrame == frame - 1 ? asked.frames + 1 : 1};
  }
  // A picture that comes into view, as on a new screen, is most likely to stay as it is.
  const bool arriving = seen.frameBefore != frame - 1;
  if (arriving || asked.frames > framesUntilResting) return exact;
  standingIn.insert(exact);
  return StepOf(exact);
}

void SizeSteps::EndFrame() {
  stoodIn = std::exchange(standingIn, {});
  std::erase_if(sizes, [&](const auto& entry) { return entry.second.lastFrame < frame; });
  std::erase_if(pictures, [&](const auto& entry) { return entry.second.lastFrame < frame; });
  ++frame;
}

}  // namespace craterwind::desktop
