// Relates the fixed frames of game time to the wall clock.
#pragma once

#include <algorithm>
#include <chrono>

namespace craterwind::desktop {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // After a longer stall the game goes on from where it was, and does not race to catch up.
  static constexpr int mostFramesAtOnce = 10;

  FramePacer(int framesPerSecond, Clock::time_point start)
      : period(Clock::duration(std::chrono::seconds(1)) / framesPerSecond), next(start) {}

  // How many frames to run now.
  int TakeDue(Clock::time_point now) {
    if (now < next) return 0;
    const auto due = (now - next) / period + 1;
    next += due * period;
    return static_cast<int>(std::min<decltype(+due)>(due, mostFramesAtOnce));
  }

  Clock::time_point Next() const { return next; }
  Clock::duration Period() const { return period; }

 private:
  Clock::duration period;
  Clock::time_point next;
};

}  // namespace craterwind::desktop
