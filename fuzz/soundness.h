// What must hold of a runtime, whatever it has been sent. Like the tests' rigs, everything in this
// folder reports a find as a GoogleTest failure.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::fuzz {

// No place, angle, life or SP is infinite or not a number.
void ExpectFinite(Runtime& runtime);
// The battle screen's camera keeps to the field and its margins, wherever its fighter is said to
// be.
void ExpectCameraOnTheField(Runtime& runtime);

}  // namespace craterwind::fuzz
