// A player who taps, holds and types at random.
#pragma once

#include "fuzz/choices.h"
#include "tests/support/driver.h"

namespace craterwind::fuzz {

// One gesture on what the screen shows now. It takes a few frames.
void Fiddle(Runtime& runtime, test::Driver& driver, Choices& choices);

}  // namespace craterwind::fuzz
