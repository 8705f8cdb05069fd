// The main loop of a program without a window.
#pragma once

#include <functional>

#include "engine/scene/runtime.h"

namespace craterwind::app {

// Keeps the runtime in step with the wall clock until it quits, or SIGTERM or SIGINT comes. While
// `idle` holds and no routine waits, it naps and passes over the frames of each quiet nap: waking
// costs far more than an empty frame. `framesPerWake` says how many frames to run on the next
// wake, the last of them at its time and the others just before it; none means one.
void RunInRealTime(Runtime& runtime, const std::function<bool()>& idle = {},
                   const std::function<int()>& framesPerWake = {});

}  // namespace craterwind::app
