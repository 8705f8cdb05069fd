#include "engine/core/random.h"

namespace craterwind::inline engine {

// SplitMix64: the standard distributions differ between libraries, which would break replays.
std::uint64_t Random::Bits() {
  std::uint64_t bits = state += 0x9E3779B97F4A7C15;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
  return bits ^ (bits >> 31);
}

int Random::Int(int min, int max) {
  if (max <= min) return min;
  const auto count = static_cast<std::uint64_t>(std::int64_t{max} - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Bits() % count));
}

float Random::Float(float min, float max) {
  constexpr std::uint64_t steps = (1 << 24) - 1;  // all that a float holds exactly
  return min + (max - min) * (static_cast<float>(Bits() & steps) / static_cast<float>(steps));
}

}  // namespace craterwind::inline engine
