/*
 * Moves an object to a reported pose by blending from where it started, with a share that grows
 * towards 1. Both routines hold the object by Ref and test it again after each wait, since it may
 * be destroyed meanwhile.
 */
#include "session/presence/easing.h"

#include "engine/scene/runtime.h"

namespace craterwind::session {
namespace {

// The normalised linear blend of two rotations, which works on their half angles.
float BlendAngles(float from, float to, float share) {
  // From 350 to 10 this gives 20, not -340.
  const float turn = NormalAngle(to - from + 180) - 180;
  constexpr Vec2 unturned{1, 0};
  // Half the turn is at most 90 degrees, so the two directions are never opposite and their blend
  // never vanishes. The result may pass 360: the example ends at 370.
  return from + 2 * Lerp(unturned, unturned.Rotated(turn / 2), share).Angle();
}

}  // namespace

Routine EasePose(Ref<Object> target, Vec2 goalPosition, float goalAngle) {
  constexpr int steps = 5;
  const Vec2 start = target->position;
  const float startAngle = target->angle;
  for (int step = 1; step <= steps && target; ++step) {
    const float share = static_cast<float>(step) / steps;
    target->position = Lerp(start, goalPosition, share);
    target->angle = BlendAngles(startAngle, goalAngle, share);
    if (step < steps) co_await Seconds(0.02f);
  }
}

Routine PositionSmoothing(Ref<Object> aiTransform, Vec2 goalPosition) {
  constexpr float length = 0.1f;
  const Vec2 start = aiTransform->position;
  const float frame = aiTransform->GetRuntime().FrameSeconds();
  // With frames of 0.03 s the shares are 0.3, 0.6 and 0.9.
  for (float elapsed = frame; elapsed < length && aiTransform; elapsed += frame) {
    aiTransform->position = Lerp(start, goalPosition, elapsed / length);
    co_await NextFrame();
  }
}

}  // namespace craterwind::session
