// Foretells how long the display will take to take in a frame, from how long it took for the last
// ones, so that a frame can be sent that much before its turn and reach the screen on the beat.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace craterwind::desktop {

// The time is learnt as a fixed part and a part for each pixel, by least squares over the last
// sends, the recent ones weighing more: the display's cost changes with what else the machine does.
class SendTime {
 public:
  using Duration = std::chrono::steady_clock::duration;

  // About how many sends the estimate follows: half a second of frames.
  static constexpr double sendsRemembered = 30;

  Duration For(std::int64_t pixels) const {
    return std::chrono::duration_cast<Duration>(Seconds{std::max(0.0, Expected(Mega(pixels)))});
  }

  void Learn(std::int64_t pixels, Duration took) {
    if (pixels <= 0) return;
    const double x = Mega(pixels);
    // A send far longer than foretold is the display, or this program, kept from running by
    // others, not what the area costs: it is learnt only as far as that bound, so that one stall
    // does not send the frames after it early, while a display that has really slowed is followed
    // within a few frames.
    const double y = std::min(Seconds{took}.count(), 2 * Expected(x) + outlierMargin);
    constexpr double keep = 1 - 1 / sendsRemembered;
    weight = weight * keep + 1;
    sumX = sumX * keep + x;
    sumY = sumY * keep + y;
    sumXX = sumXX * keep + x * x;
    sumXY = sumXY * keep + x * y;
  }

 private:
  using Seconds = std::chrono::duration<double>;
  // A guess that a few sends outweigh. It also keeps the line defined when every send is of one
  // size, as when a battle's camera moves and each frame is sent whole: the guess then sets how
  // the time falls for a smaller area, and the sends set it at their own.
  static constexpr double guessWeight = 0.5;
  static constexpr double guessFixed = 0.2e-3;       // seconds
  static constexpr double guessAMegapixel = 0.5e-3;  // seconds
  static constexpr double outlierMargin = 1e-3;      // seconds

  static double Mega(std::int64_t pixels) { return static_cast<double>(pixels) / 1e6; }

  // The guess counts as two sends, of no pixels and of a million, that never fade.
  double Expected(double x) const {
    const double w = weight + 2 * guessWeight;
    const double sx = sumX + guessWeight;
    const double sy = sumY + guessWeight * (2 * guessFixed + guessAMegapixel);
    const double sxx = sumXX + guessWeight;
    const double sxy = sumXY + guessWeight * (guessFixed + guessAMegapixel);
    const double slope = (w * sxy - sx * sy) / (w * sxx - sx * sx);
    return (sy - slope * sx) / w + slope * x;
  }

  double weight = 0;
  double sumX = 0;
  double sumY = 0;
  double sumXX = 0;
  double sumXY = 0;
};

}  // namespace craterwind::desktop
