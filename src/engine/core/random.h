// The seeded random source of game rules. Not for secrets.
#pragma once

#include <cstdint>
#include <iterator>

#include "engine/core/error.h"

namespace craterwind::inline engine {

// The same seed gives the same numbers on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state(seed) {}

  // From `min` up to, but without, `max`; `min` when the range is empty.
  int Int(int min, int max);
  // From `min` to `max`, both included.
  float Float(float min, float max);
  std::uint64_t Bits();

  template <class Table>
  decltype(auto) Pick(Table& table) {
    return At(table, Int(0, static_cast<int>(std::size(table))));
  }

 private:
  std::uint64_t state;
};

}  // namespace craterwind::inline engine
