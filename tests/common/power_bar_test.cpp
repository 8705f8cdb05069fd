/*
 * Runs a bar tick by tick through its rise and fall and checks the readings, with and without the
 * floor at zero.
 */
#include "common/power_bar.h"

#include <gmock/gmock.h>

namespace craterwind::common {
namespace {

using testing::ElementsAre;

std::vector<float> Readings(PowerBar bar, int ticks) {
  std::vector<float> readings;
  for (bar.Start(); ticks > 0; --ticks) {
    bar.Tick();
    readings.push_back(bar.PowerShot);
  }
  return readings;
}

TEST(PowerBar, RisesPastTheRangeFallsAndStaysEmpty) {
  // 0.75 is still below 0.9, so the bar rises once more, to 1, before it turns.
  EXPECT_THAT(Readings({.ShotSpeedMeter = 0.25f, .maxRange = 0.9f}, 9),
              ElementsAre(0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0, 0));
}

TEST(PowerBar, NeverFallsBelowZeroWhateverTheRoundingUnlessLetTo) {
  for (const float step : {0.01f, 0.015f, 0.02f, 0.03f}) {
    EXPECT_EQ(Readings({.ShotSpeedMeter = step, .maxRange = 0.95f}, 300).back(), 0) << step;
    // A socket fighter's stops on the step that reaches 0 or passes it, and stays there.
    PowerBar bar{.ShotSpeedMeter = step, .maxRange = 1, .floorAtZero = false};
    const std::vector<float> readings = Readings(bar, 300);
    EXPECT_LE(readings.back(), 0) << step;
    // Steps such as 0.01 are not exact in binary, so the fall can miss 0, but by less than a step.
    EXPECT_GT(readings.back(), -step) << step;
  }
}

}  // namespace
}  // namespace craterwind::common
