// The sizes at which upright pictures go to the card. A picture that rests is drawn at exactly its
// size, as the painter draws it; one that changes size, in a zoom or a button that swells, takes a
// few sizes only, which the card scales, so that a zoom uploads nothing once it has passed them.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "desktop/render/texture_cache.h"

namespace craterwind::desktop {

// Upward in steps of a quarter octave of the picture's own size: the card scales a step down by a
// sixth at most. A size just past a step takes that step.
PictureSize StepOf(const PictureSize& exact);

class SizeSteps {
 public:
  // A picture changing size takes its size's step until it has rested this many frames.
  static constexpr int framesUntilResting = 10;

  // The size at which to draw `exact`, a picture that covers that many pixels, this frame:
  // exactly, when the card holds it (`held`), when the picture was not drawn in the frame before,
  // or once it has rested at it; else its step.
  PictureSize For(const PictureSize& exact, bool held);
  // Whether that size was drawn at its step in the last frame, so that it is to be drawn again
  // until it is exact.
  bool StoodIn(const PictureSize& exact) const { return stoodIn.contains(exact); }
  bool AnyStoodIn() const { return !stoodIn.empty(); }
  void EndFrame();

 private:
  struct Seen {
    std::int64_t lastFrame = -2;
    std::int64_t frameBefore = -2;  // the last before lastFrame in which it was drawn
  };
  struct Asked {
    std::int64_t lastFrame = -2;
    int frames = 0;  // in a row, up to lastFrame
  };

  std::map<const Picture*, Seen> pictures;
  std::map<PictureSize, Asked> sizes;
  std::set<PictureSize> standingIn;  // this frame
  std::set<PictureSize> stoodIn;     // the last
  std::int64_t frame = 0;
};

}  // namespace craterwind::desktop
