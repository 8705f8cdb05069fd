// A little of ./run fuzz and ./run soak, on every run of the tests.
#include <gtest/gtest.h>

#include "fuzz/soak.h"
#include "fuzz/targets.h"

namespace craterwind::fuzz {
namespace {

class EveryTarget : public testing::TestWithParam<Target> {};

TEST_P(EveryTarget, SurvivesSeededInputs) {
  for (int seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    Choices choices = Choices::FromSeed(seed, 1500);
    GetParam().run(choices);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, EveryTarget, testing::ValuesIn(targets),
                         [](const auto& target) { return std::string(target.param.name); });

// These seeds fall on the first map of each mode.
TEST(Soak, OneServerPlaysEveryModeAndDoesNotGrow) { Soak(1, 4, nullptr); }

}  // namespace
}  // namespace craterwind::fuzz
