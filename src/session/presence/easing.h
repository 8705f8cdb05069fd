// Routines that ease an object towards a reported pose. Each survives the object's destruction.
#pragma once

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace craterwind::session {

// In five steps over 0.08 s, turning the short way round.
Routine EasePose(Ref<Object> target, Vec2 goalPosition, float goalAngle);
// Over 0.1 s. The last partial step is left out, so it stops just short of the goal.
Routine PositionSmoothing(Ref<Object> aiTransform, Vec2 goalPosition);

}  // namespace craterwind::session
