// What Box2D alone needs for a scene: the yardstick of a server tick.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::bench {

// Copies the runtime's solid shapes into a world of their own, and returns the seconds of one step
// there. It has Box2D's own settings, except that nothing sleeps: diggable ground does not allow
// that.
double BareStepSeconds(const Runtime& runtime);
// What Box2D took for the runtime's own last step, which looks for times of impact only when a
// body is fast.
double OwnStepSeconds(const Runtime& runtime);

}  // namespace craterwind::bench
