// The main loop of a program without a window.
#pragma once

#include <functional>

#include "engine/scene/runtime.h"

namespace craterwind::app {

// Keeps the runtime in step with the wall clock until it quits, or SIGTERM or SIGINT comes. While
// `idle` holds and no routine waits, it naps, and runs the frames of each quiet nap in one go:
// waking costs far more than an empty frame.
void RunInRealTime(Runtime& runtime, const std::function<bool()>& idle = {});

}  // namespace craterwind::app
