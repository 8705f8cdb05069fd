// Keeps the window on its last frame while the next lacks pictures that are still being made, so
// that a scene's first frame shows whole, after the loading screen before it, and no frame waits.
#pragma once

#include <chrono>
#include <optional>

#include "desktop/paint/picture_store.h"

namespace craterwind::desktop {

class PictureHold {
 public:
  using Clock = std::chrono::steady_clock;
  // Beyond this a frame shows with what it has: a player should see the game go on.
  static constexpr Clock::duration longest = std::chrono::seconds(2);

  // Before painting: whether painting would only find pictures missing again. The frame that
  // lacked them ordered all that it lacked, so the next paint waits until all of it is made: each
  // paint of a frame that is held is one that nobody sees, and a whole one.
  bool Waits(const PictureStore& pictures, Clock::time_point now) const {
    return held && pictures.Awaiting() && pictures.Making() && now - *lackingSince < longest;
  }

  // After painting: whether to keep the frame from the window.
  bool Holds(const PictureStore& pictures, Clock::time_point now) {
    if (!pictures.Incomplete()) {
      lackingSince.reset();
      held = false;
      return false;
    }
    if (!lackingSince) lackingSince = now;
    held = now - *lackingSince < longest;
    return held;
  }

  // Whether the window still shows an older frame than the last one painted.
  bool Held() const { return held; }

 private:
  std::optional<Clock::time_point> lackingSince;
  bool held = false;
};

}  // namespace craterwind::desktop
