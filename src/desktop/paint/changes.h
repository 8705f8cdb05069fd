// Finds what of the window a draw list changes against the one drawn before it, so that only that
// is drawn and sent again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/paint/bitmap.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

class Fonts;

// Areas this close are drawn as one where they are joined into boxes, and beyond this share of the
// window it is drawn whole.
inline constexpr int nearbyChanges = 16;
inline constexpr double mostOfTheWindow = 0.6;

struct Changes {
  const DrawList& now;
  const DrawList& before;
  // Whether a command that equals its old self draws otherwise now: a buffer written since.
  std::function<bool(const draw::Command&)> rewritten;
  Fonts& fonts;
  Area window;
  // How many of `before`'s first commands a backdrop kept of its frame holds, or 0 for none.
  std::size_t backdropEnd = 0;
  // Where a command leaves paint, where the drawer knows it more closely than by its box, as the
  // paint within a turned picture's clear margin; none leaves it to the box.
  std::function<std::optional<Rect>(const draw::Command&)> paintReach = {};
  // Whether the areas follow what differs closely, for a drawer whose pixels cost more than its
  // walks of the list, as the painter's do; otherwise areas that are near are joined into boxes, as
  // each costs the card a draw call a command.
  bool closely = false;
  // Where a command surely leaves every pixel opaque, if the drawer knows: what differs behind it
  // there does not show, and is not drawn again.
  std::function<std::optional<Area>(const draw::Command&)> opaque = {};
};

// What of the window differs, and what a backdrop saves of drawing it.
struct Found {
  // They do not overlap. Drawn closely, they cover what differs and are joined where a box around
  // two wastes little; otherwise they are joined where they are near.
  std::vector<Area> areas;
  // Of each area, whether a change among the backdrop's commands reaches it, so that the backdrop
  // must be drawn there again too.
  std::vector<bool> early;
  // The backdrop's end in `now`, after any commands that differ across it; none when it would fall
  // inside a mask.
  std::optional<std::size_t> backdropEnd;
  // The end, outside every mask, for a backdrop that would save most in drawing these changes; none
  // when no backdrop would save anything.
  std::optional<std::size_t> wantedEnd;
};

// Returns false when the whole window must be drawn: a clip or a mask differs, or the changes
// cover most of it.
bool FindChanges(const Changes& changes, Found& found);
// The areas alone, for a drawing that keeps no backdrop.
bool FindChanges(const Changes& changes, std::vector<Area>& areas);

// Whether two lists draw the same, with no buffer among them written since.
bool Unchanged(const Changes& changes);

// What a reader of `buffer` that holds its version `held` must read again, within the buffer: only
// the last write's part when that is all it lacks, else all of it. Empty when it is up to date.
PixelBuffer::Part ToReadAgain(const PixelBuffer& buffer, std::uint64_t held);

}  // namespace craterwind::desktop
