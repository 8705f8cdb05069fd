// The sizes at which pictures and lines of text go to the card. One that rests is drawn at exactly
// its size, as the painter draws it; one that changes size, in a zoom, a button that swells or a
// number that pops up, takes a few sizes only, which the card scales, so that a zoom uploads
// nothing once it has passed them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "desktop/paint/placement.h"
#include "desktop/render/texture_cache.h"

namespace craterwind::desktop {

// Upward in steps of a quarter octave of the picture's own size: the card scales a step down by a
// sixth at most. A size just past a step takes that step.
PictureSize StepOf(const PictureSize& exact);
// The same for type, in quarter octaves of a pixel, up to the largest type that is drawn.
float StepOf(float fontSize);
// The largest of those steps that is no larger than `fontSize`.
float StepAtMost(float fontSize);

// Tells whether a thing (`What`) drawn at one size after another has come to rest at one.
template <class What, class Size>
class Rests {
 public:
  // A thing changing size takes its size's step until it has rested this many frames.
  static constexpr int framesUntilResting = 10;

  // Whether to draw `what` at exactly `size` this frame rather than at its step: when the card
  // holds it at that size (`held`), when it was not drawn in the frame before, or once it has
  // rested at that size; and then for as long as it stays at it. A thing that comes into view, as
  // on a new screen, is most likely to stay as it is.
  bool Exact(const What& what, const Size& size, bool held) {
    Seen& seen = things[what];
    if (seen.lastFrame != frame) seen = {frame, seen.lastFrame};
    if (held) return true;
    const std::pair key{what, size};
    Asked& asked = sizes[key];
    if (asked.lastFrame != frame) {
      const bool running = asked.lastFrame == frame - 1;
      asked = {frame, running ? asked.frames + 1 : 1, running && asked.exact};
    }
    asked.exact = asked.exact || seen.frameBefore != frame - 1 || asked.frames > framesUntilResting;
    if (!asked.exact) standingIn.insert(key);
    return asked.exact;
  }
  // Whether `what`, asked about this frame, was not drawn in the frame before.
  bool CameIntoView(const What& what) const {
    const auto found = things.find(what);
    return found != things.end() && found->second.frameBefore != frame - 1;
  }
  // Takes back this frame's Exact for `what` at `size`, which came into view and stood in from
  // another size: it is drawn again, and exact only once it has rested.
  void Defer(const What& what, const Size& size) {
    const std::pair key{what, size};
    sizes[key].exact = false;
    standingIn.insert(key);
  }
  // Whether that size was drawn at its step in the last frame, so that it is to be drawn again
  // until it is exact.
  bool StoodIn(const What& what, const Size& size) const {
    return stoodIn.contains(std::pair{what, size});
  }
  bool AnyStoodIn() const { return !stoodIn.empty(); }
  void EndFrame() {
    stoodIn = std::exchange(standingIn, {});
    std::erase_if(sizes, [&](const auto& entry) { return entry.second.lastFrame < frame; });
    std::erase_if(things, [&](const auto& entry) { return entry.second.lastFrame < frame; });
    ++frame;
  }

 private:
  struct Seen {
    std::int64_t lastFrame = -2;
    std::int64_t frameBefore = -2;  // the last before lastFrame in which it was drawn
  };
  struct Asked {
    std::int64_t lastFrame = -2;
    int frames = 0;      // in a row, up to lastFrame
    bool exact = false;  // drawn so in lastFrame
  };

  std::map<What, Seen> things;
  std::map<std::pair<What, Size>, Asked> sizes;
  std::set<std::pair<What, Size>> standingIn;  // this frame
  std::set<std::pair<What, Size>> stoodIn;     // the last
  std::int64_t frame = 0;
};

class SizeSteps {
 public:
  static constexpr int framesUntilResting = Rests<const Picture*, int>::framesUntilResting;

  // The size at which to draw `exact`, a picture that covers that many pixels, this frame: exactly
  // or at its step, as Rests tells.
  PictureSize For(const PictureSize& exact, bool held) {
    rested = rests.Exact(exact.picture, Pixels(exact), held);
    return rested ? exact : StepOf(exact);
  }
  // Whether the last For chose the exact size as at rest, rather than a step that happens to be
  // the same size.
  bool Rested() const { return rested; }
  bool StoodIn(const PictureSize& exact) const {
    return rests.StoodIn(exact.picture, Pixels(exact));
  }
  bool CameIntoView(const PictureSize& exact) const { return rests.CameIntoView(exact.picture); }
  void Defer(const PictureSize& exact) { rests.Defer(exact.picture, Pixels(exact)); }
  bool AnyStoodIn() const { return rests.AnyStoodIn(); }
  void EndFrame() { rests.EndFrame(); }

 private:
  static std::pair<int, int> Pixels(const PictureSize& size) { return {size.width, size.height}; }

  Rests<const Picture*, std::pair<int, int>> rests;
  bool rested = true;
};

// Likewise for lines of text, by their font's size.
class TypeSteps {
 public:
  // Whether to draw the line of `plan` at its size this frame, or else at its size's step.
  bool Exact(const LinePlan& plan) { return rests.Exact(Line(plan), plan.font.size, false); }
  bool StoodIn(const LinePlan& plan) const { return rests.StoodIn(Line(plan), plan.font.size); }
  bool CameIntoView(const LinePlan& plan) const { return rests.CameIntoView(Line(plan)); }
  void Defer(const LinePlan& plan) { rests.Defer(Line(plan), plan.font.size); }
  bool AnyStoodIn() const { return rests.AnyStoodIn(); }
  void EndFrame() { rests.EndFrame(); }

 private:
  // The line whatever its size.
  static LineKey Line(const LinePlan& plan) {
    LineKey line = plan.key;
    std::get<1>(line) = 0;
    return line;
  }

  Rests<LineKey, float> rests;
};

}  // namespace craterwind::desktop
