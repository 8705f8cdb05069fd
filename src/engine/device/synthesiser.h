// Turns a recipe into samples.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/recipe.h"

namespace craterwind::inline engine {

inline constexpr int sampleRate = 44100;

// One channel. A sound starts and ends in silence. A loop is exactly as long as its recipe, and
// what rings past its end sounds at its start. It shares nothing, so any thread may call it.
std::vector<std::int16_t> Synthesise(const Recipe& recipe);

}  // namespace craterwind::inline engine
