/*
 * Splits areas among a small pool of threads and checks that each row is handled once and that a
 * failing band does not spoil the pool.
 */
#include "desktop/paint/band_workers.h"

#include <atomic>
#include <stdexcept>

#include <gmock/gmock.h>

namespace craterwind::desktop {
namespace {

TEST(BandWorkersTest, CoverEachRowOnceOnSeveralThreads) {
  BandWorkers workers(3);
  for (const int height : {1, 15, 16, 47, 200, 1441}) {
    // Five rows of margin on either side show up a band that strays outside the area.
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(height) + 10);
    workers.Split({0, 5, 30, 5 + height}, [&](int top, int bottom) {
      ASSERT_LT(top, bottom);
      for (int y = top; y < bottom; ++y) ++visits[static_cast<std::size_t>(y)];
    });
    for (int y = 0; y < std::ssize(visits); ++y) {
      ASSERT_EQ(visits[static_cast<std::size_t>(y)], y >= 5 && y < 5 + height ? 1 : 0)
          << y << " of " << height;
    }
  }
}

TEST(BandWorkersTest, HandBackWhatABandThrewAndGoOnWorking) {
  BandWorkers workers(2);
  const auto failing = [](int top, int) {
    // The band at the top succeeds, so the test also needs 400 rows to make more than one band.
    if (top > 0) throw std::runtime_error("out of memory");
  };
  EXPECT_THROW(workers.Split({0, 0, 10, 400}, failing), std::runtime_error);
  std::atomic<int> rows = 0;
  workers.Split({0, 0, 10, 400}, [&](int top, int bottom) { rows += bottom - top; });
  EXPECT_EQ(rows, 400);
}

}  // namespace
}  // namespace craterwind::desktop
