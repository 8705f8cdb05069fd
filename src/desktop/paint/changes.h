// Finds what of the window a draw list changes against the one drawn before it, so that only that
// is drawn and sent again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "desktop/paint/bitmap.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

class Fonts;

// What an area costs beyond its pixels, counted in pixels: one more walk of the list and one more
// rectangle sent to the window. Two areas are drawn as the box around both when that box is no
// larger than they are apart by more than this.
inline constexpr std::int64_t areaCost = 64 * 64;
// Beyond this share of the window it is drawn whole.
inline constexpr double mostOfTheWindow = 0.6;

struct Changes {
  const DrawList& now;
  const DrawList& before;
  // Whether a command that equals its old self draws otherwise now: a buffer written since.
  std::function<bool(const draw::Command&)> rewritten;
  Fonts& fonts;
  Area window;
};

// Fills `areas` with the parts of the window that differ, none of them overlapping, joined where
// the box around two costs little more than drawing them apart. Returns false when the whole
// window must be drawn: a clip or a mask differs, or the changes cover most of it.
bool FindChanges(const Changes& changes, std::vector<Area>& areas);

// Whether two lists draw the same, with no buffer among them written since.
bool Unchanged(const Changes& changes);

// What a reader of `buffer` that holds its version `held` must read again, within the buffer: only
// the last write's part when that is all it lacks, else all of it. Empty when it is up to date.
PixelBuffer::Part ToReadAgain(const PixelBuffer& buffer, std::uint64_t held);

}  // namespace craterwind::desktop
