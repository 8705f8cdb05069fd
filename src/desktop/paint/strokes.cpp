/*
 * Records strokes and masks as a list of steps, and replays it in order onto a frame, one band of
 * rows at a time. The steps between BeginMask and EndMask are painted as usual and then partly
 * undone. For that, each mask keeps a copy of the pixels beneath and the coverage of its shape,
 * and a band touches only its own rows of both.
 */
#include "desktop/paint/strokes.h"

#include <algorithm>

#include "desktop/paint/blend.h"

namespace craterwind::desktop {
namespace {

// There is no catch-all among the lambdas, so a new kind of stroke fails to compile until each
// visit handles it.
template <class... Ways>
struct Overloaded : Ways... {
  using Ways::operator()...;
};

Area RowsOf(Area area, int top, int bottom) {
  return area.Within({area.left, top, area.right, bottom});
}

// What a stroke paints at most, found as its brush finds it, so that a band passes over a stroke
// that lies outside it at the cost of a comparison.
Area Reach(const Stroke& stroke) {
  // An area smaller than what the brush paints would lose rows, since PaintBand skips a stroke by
  // the rows found here.
  return std::visit(
      Overloaded{
          [](const stroke::Fill& fill) { return fill.area; },
          [](const stroke::FillTurned& fill) {
            return Area::Around(fill.transform.Bounds(fill.box));
          },
          [](const stroke::Copy& copy) {
            return Area{copy.left, copy.top, copy.left + copy.source->Width(),
                        copy.top + copy.source->Height()};
          },
          [](const stroke::Stretch& stretch) { return stretch.area; },
          [](const stroke::Place& place) {
            return Area::Around(place.transform.Bounds(Rect{{}, place.source->Size()}.Grown(0.5f)));
          },
      },
      stroke);
}

}  // namespace

void Apply(Brush& brush, const Stroke& stroke) {
  std::visit(Overloaded{
                 [&](const stroke::Fill& fill) { brush.Fill(fill.area, fill.color); },
                 [&](const stroke::FillTurned& fill) {
                   brush.FillTurned(fill.box, fill.transform, fill.color);
                 },
                 [&](const stroke::Copy& copy) {
                   brush.Copy(*copy.source, copy.left, copy.top, copy.tint);
                 },
                 [&](const stroke::Stretch& stretch) {
                   brush.Stretch(*stretch.source, stretch.part, stretch.area, stretch.tint,
                                 stretch.flip);
                 },
                 [&](const stroke::Place& place) {
                   brush.Place(*place.source, place.transform, place.tint);
                 },
             },
             stroke);
}

void Strokes::Clear() {
  steps.clear();
  masks.clear();
}

void Strokes::Add(Area clip, const Stroke& stroke) {
  const Area reach = Reach(stroke).Within(clip);
  // With a clip over rows 0 to 50 and a stroke over 40 to 90, rows 40 to 50 are kept.
  if (!reach.Empty()) steps.emplace_back(Clipped{clip, reach.top, reach.bottom, stroke});
}

int Strokes::BeginMask(Area masked, bool inside, std::optional<Stroke> shape) {
  // An index into masks, good until Clear, which empties the steps along with the masks they name.
  const int mask = static_cast<int>(masks.size());
  masks.push_back({.masked = masked,
                   .inside = inside,
                   .shape = std::move(shape),
                   .coverage = Bitmap(masked.Width(), masked.Height()),
                   .before = Bitmap(masked.Width(), masked.Height())});
  steps.emplace_back(MaskBegins{mask});
  return mask;
}

void Strokes::EndMask(int mask) { steps.emplace_back(MaskEnds{mask}); }

void Strokes::PaintBand(Bitmap& frame, int top, int bottom) {
  Brush brush(frame);
  for (const Step& step : steps) {
    std::visit(Overloaded{
                   [&](const Clipped& clipped) {
                     // Bottoms are exclusive: a stroke that ends at 64 is skipped in the band that
                     // starts there.
                     if (clipped.bottom <= top || clipped.top >= bottom) return;
                     brush.clip = RowsOf(clipped.clip, top, bottom);
                     Apply(brush, clipped.stroke);
                   },
                   [&](MaskBegins begins) {
                     Begin(masks[static_cast<std::size_t>(begins.mask)], frame, top, bottom);
                   },
                   [&](MaskEnds ends) {
                     End(masks[static_cast<std::size_t>(ends.mask)], frame, top, bottom);
                   },
               },
               step);
  }
}

void Strokes::Begin(Mask& mask, const Bitmap& frame, int top, int bottom) {
  // Only the rows are cut to the band, so the masked area must lie within the frame's width.
  const Area rows = RowsOf(mask.masked, top, bottom);
  if (rows.Empty()) return;
  for (int y = rows.top; y < rows.bottom; ++y) {
    std::copy_n(frame.Row(y) + rows.left, rows.Width(), mask.before.Row(y - mask.masked.top));
  }
  if (!mask.shape) return;
  Brush stencil(mask.coverage);
  // In the mask's own coordinates, as the shape must be too: if the masked area starts at row 100,
  // a band of 160 to 200 gives 60 to 100.
  stencil.clip = {0, rows.top - mask.masked.top, rows.Width(), rows.bottom - mask.masked.top};
  Apply(stencil, *mask.shape);
}

void Strokes::End(const Mask& mask, Bitmap& frame, int top, int bottom) {
  const Area rows = RowsOf(mask.masked, top, bottom);
  for (int y = rows.top; y < rows.bottom; ++y) {
    const Pixel* covers = mask.coverage.Row(y - mask.masked.top);
    const Pixel* before = mask.before.Row(y - mask.masked.top);
    Pixel* row = frame.Row(y) + rows.left;
    for (int x = 0; x < rows.Width(); ++x) {
      const unsigned covered = covers[x] >> 24;
      // The share of the old pixel to bring back: at a coverage of 64 it is 191 for a mask that
      // shows its inside, and 64 for one that shows its outside.
      const unsigned forbidden = mask.inside ? 255 - covered : covered;
      if (forbidden > 0) row[x] = Mixed(row[x], before[x], forbidden);
    }
  }
}

}  // namespace craterwind::desktop
