// Keeps the window on its last frame while the next lacks pictures that are still being made, so
// that a scene's first frame shows whole, after the loading screen before it, and no frame waits.
// Once a scene shows, a frame is kept back only briefly: a panel that opens may order a dozen
// pictures at once, and the window standing still for the hundreds of milliseconds that they can
// take at 2560x1440 is a worse hitch than some of them arriving a few frames late. (What passes, as
// a blast's smoke does, is never waited for at all.)
#pragma once

#include <chrono>
#include <optional>

#include "desktop/paint/picture_store.h"

namespace craterwind::desktop {

class PictureHold {
 public:
  using Clock = std::chrono::steady_clock;
  // Beyond this a scene's first frame shows with what it has: a player should see the game go on.
  static constexpr Clock::duration longest = std::chrono::seconds(2);
  // And beyond this any later frame: time enough for a panel's pictures to arrive together, short
  // of a stop that a player sees in a fight.
  static constexpr Clock::duration longestOnceShown = std::chrono::milliseconds(50);

  // The scene has changed: its first frame may wait longer.
  void NewScene() { sceneShown = false; }

  // Before painting: whether painting would only find pictures missing again. The frame that
  // lacked them ordered all that it lacked, so the next paint waits until all of it is made: each
  // paint of a frame that is held is one that nobody sees, and a whole one.
  bool Waits(const PictureStore& pictures, Clock::time_point now) const {
    return held && pictures.Awaiting() && pictures.Making() && now - *lackingSince < Limit();
  }

  // After painting: whether to keep the frame from the window.
  bool Holds(const PictureStore& pictures, Clock::time_point now) {
    if (!pictures.Incomplete()) {
      lackingSince.reset();
      held = false;
    } else {
      if (!lackingSince) lackingSince = now;
      held = now - *lackingSince < Limit();
    }
    sceneShown |= !held;
    return held;
  }

  // Whether the window still shows an older frame than the last one painted.
  bool Held() const { return held; }

 private:
  Clock::duration Limit() const { return sceneShown ? longestOnceShown : longest; }

  std::optional<Clock::time_point> lackingSince;
  bool held = false;
  bool sceneShown = false;
};

}  // namespace craterwind::desktop
