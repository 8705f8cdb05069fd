// The main loop of a program without a window.
#pragma once

#include <functional>

#include "engine/scene/runtime.h"

namespace craterwind::app {

// Keeps the runtime in step with the wall clock until it quits, or SIGTERM or SIGINT comes. While
// `idle` holds it sleeps until there is traffic or a quarter of a second has passed, and then makes
// up the frames: waking costs far more than an empty frame.
void RunInRealTime(Runtime& runtime, const std::function<bool()>& idle = {});

}  // namespace craterwind::app
