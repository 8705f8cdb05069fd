// One battle server that is given battle after battle, with players who press random buttons,
// stall, quit and vanish, and a backend link that drops.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace craterwind::fuzz {

struct SoakedBattle {
  int seed = 0;
  std::string story;  // where it was fought, by how many, and how it ended
  std::int64_t heapBytes =
      0;  // of the whole process after the recycle, the assets' caches included
};

// Plays the seeds from `firstSeed` on, which go round all maps, and stops at the first failure.
// Then plays the first again, and returns the bytes by which that made the heap grow.
std::int64_t Soak(int firstSeed, int battles, const std::function<void(const SoakedBattle&)>& tell);

}  // namespace craterwind::fuzz
