// craterwind-soak: battles on one server, a line for each.
#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/core/text.h"
#include "fuzz/soak.h"

int main(int argc, char** argv) {
  using namespace craterwind;
  const std::optional<int> battles = argc == 3 ? ParseInt(argv[1]) : std::nullopt;
  const std::optional<int> firstSeed = argc == 3 ? ParseInt(argv[2]) : std::nullopt;
  if (!battles || !firstSeed || *battles < 1 || *firstSeed < 0) {
    fmt::print(stderr, "Usage: craterwind-soak BATTLES FIRST_SEED\n");
    return 2;
  }

  // A sanitizer's report ends the process at once, so each seed is named before it is played.
  const auto announce = [](int seed) {
    fmt::print("seed {:4}: ", seed);
    std::fflush(stdout);
  };
  announce(*firstSeed);
  const std::int64_t growth = fuzz::Soak(*firstSeed, *battles, [&](const auto& battle) {
    fmt::print("{}; heap {} KiB\n", battle.story, battle.heapBytes >> 10);
    const bool more = battle.seed + 1 < *firstSeed + *battles && !testing::Test::HasFailure();
    if (more) announce(battle.seed + 1);
  });
  if (testing::Test::HasFailure()) return EXIT_FAILURE;
  fmt::print("sound; playing the first battle again moved the heap by {} bytes\n", growth);
  return EXIT_SUCCESS;
}
