/*
 * Draws the masked content once per strip of solid pixels, each time clipped to that strip. The
 * strips are kept between frames and found again only when the buffer's version changes, so
 * painting has to change the version for a crater to show.
 */
#include "terrain/sprite_mask.h"

#include <utility>

#include "terrain/chunk.h"

namespace craterwind::terrain {
namespace {

constexpr float alphaCutoff = 0.5f;

// Neighbouring columns with the same runs share their strips.
std::vector<PixelRect> FindStrips(const std::vector<Column>& columns) {
  std::vector<PixelRect> strips;
  for (auto first = columns.begin(); first != columns.end();) {
    // The width is the number of columns in the group, so the columns have to follow each other
    // without gaps in X. Columns 3 to 6 that share the run 2 to 5 give one strip at (3, 2), 4 wide
    // and 4 high.
    const auto end = std::find_if(first, columns.end(),
                                  [&](const Column& next) { return next.Ranges != first->Ranges; });
    for (const Range run : first->Ranges) {
      strips.push_back({first->X, run.Min, static_cast<int>(end - first), run.Length() + 1});
    }
    first = end;
  }
  return strips;
}

}  // namespace

void SpriteMask::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (!sprite || sprite->buffer == nullptr) return;
  DrawList content;
  DrawBelow(*masked, content, toWindow * masked->LocalTransform(), alpha);
  for (const PixelRect strip : Strips()) {
    list.emplace_back(draw::BeginClip{toWindow.Bounds(strip.InUnits(sprite->pixelsPerUnit))});
    list.insert(list.end(), content.begin(), content.end());
    list.emplace_back(draw::EndClip{});
  }
}

const std::vector<PixelRect>& SpriteMask::Strips() {
  const PixelBuffer& pixels = *sprite->buffer;
  // Starts out empty, which differs from any version, so the first call always builds the strips.
  if (std::exchange(stripsVersion, pixels.version) != pixels.version) {
    strips = FindStrips(SolidColumns(pixels, alphaCutoff));
  }
  return strips;
}

}  // namespace craterwind::terrain
