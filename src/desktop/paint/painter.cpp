#include "desktop/paint/painter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <utility>

#include "desktop/paint/blend.h"
#include "desktop/paint/changes.h"
#include "desktop/paint/placement.h"

namespace craterwind::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// An area at least this large is painted in bands on several threads. Measured here, bands took
// half the time of one thread at 128x128 pixels, and as long or longer at 64x64.
constexpr int leastBandedPixels = 128 * 128;

// A backdrop costs a whole frame to make; a scene whose changes move about makes one at most this
// often.
constexpr int framesBetweenBackdrops = 30;
// One that serves is moved where it would serve better only as rarely as this.
constexpr int framesToMoveBackdrop = 120;

// Whether the first `end` commands open no mask that they do not end: painting can resume after
// them from a copy of the frame.
bool OutsideMasks(const DrawList& list, std::size_t end) {
  if (end > list.size()) return false;
  int depth = 0;
  for (std::size_t at = 0; at < end; ++at) {
    depth += std::holds_alternative<draw::BeginMask>(list[at]) ? 1 : 0;
    depth -= std::holds_alternative<draw::EndMask>(list[at]) ? 1 : 0;
  }
  return depth <= 0;
}

std::int64_t PixelsOf(Area area) { return std::int64_t{area.Width()} * area.Height(); }

std::int64_t PixelsOf(std::span<const Area> areas) {
  std::int64_t pixels = 0;
  for (const Area area : areas) pixels += PixelsOf(area);
  return pixels;
}

// While it lives, what passes is waited for as anything else is.
class WaitingForPassing {
 public:
  explicit WaitingForPassing(PictureStore& store) : store(store) { store.WaitForPassing(true); }
  ~WaitingForPassing() { store.WaitForPassing(false); }
  WaitingForPassing(const WaitingForPassing&) = delete;
  WaitingForPassing& operator=(const WaitingForPassing&) = delete;

 private:
  PictureStore& store;
};

void CopyArea(const Bitmap& from, Bitmap& to, Area area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::copy_n(from.Row(y) + area.left, area.Width(), to.Row(y) + area.left);
  }
}

}  // namespace

bool Painter::Paint(const DrawList& list, Vec2 window) {
  if (UpToDate(list, window)) return false;
  ++framesSinceBackdrop;
  painting = {};
  Found found;
  const bool resized = frame.Size() != window;
  // What a pixel cost at another size says little about this one.
  if (resized) wholeCost = partsCost = {};
  PaintingCost* cost = &wholeCost;
  std::size_t layers = 0;  // of a frame painted whole
  FindExtents(list);
  if (resized || std::exchange(frameLost, false) || !FindChanges(list, found)) {
    // A frame painted whole amid ones that were not keeps its backdrop where it ended, as what
    // moves is most likely where it was. Frames painted whole one after the other, as while the
    // camera moves, keep none: it would cost a copy of each.
    const bool keep =
        !resized && !paintedWhole && backdropEnd > 0 && OutsideMasks(list, backdropEnd);
    if (resized) frame = Bitmap(RoundToInt(window.x), RoundToInt(window.y));
    if (!keep) backdrop = Bitmap();
    layers = LayersOfWhole(list);
    DecideBanding(wholeCost, PixelsOf(frame.Whole()), layers);
    PaintWhole(list, keep ? std::optional{backdropEnd} : std::nullopt);
  } else {
    // A backdrop that holds still stays valid whether or not it serves this frame: an area that a
    // change behind it reaches is painted whole and copied into it. One that serves is moved more
    // rarely than one that does not.
    const bool kept = backdropEnd > 0 && found.backdropEnd;
    const int wait = kept && BackdropServes(found) ? framesToMoveBackdrop : framesBetweenBackdrops;
    if (BetterBackdrop(found, wait)) {
      // One whole frame, which keeps what lies behind the changes for the frames after it.
      layers = LayersOfWhole(list);
      DecideBanding(wholeCost, PixelsOf(frame.Whole()), layers);
      PaintWhole(list, found.wantedEnd);
    } else {
      if (!kept) backdropEnd = 0;
      cost = &partsCost;
      DecideBanding(partsCost, PixelsOf(found.areas));
      PaintChanges(list, found);
      KeepShown(list);
    }
  }
  lastWanted = found.wantedEnd;
  if (const std::int64_t pixels = PixelsOf(repainted); pixels > 0) {
    const double spent = static_cast<double>(painting.count()) / static_cast<double>(pixels);
    const int frames = spent > cost->nanosAPixel ? framesOfRisingPainting : framesOfUsualPainting;
    cost->nanosAPixel =
        cost->known ? cost->nanosAPixel + (spent - cost->nanosAPixel) / frames : spent;
    cost->known = true;
    cost->layers = layers;
  }
  strokes.Clear();
  // A buffer that nothing painted, as it lay under an opaque panel, is read all the same: it is
  // then not taken for a change in every frame, nor read whole when the panel goes.
  for (const draw::Command& command : list) {
    if (const auto* pixels = std::get_if<draw::Pixels>(&command)) UploadedOf(*pixels);
  }
  painted = list;
  pictures.EndFrame(FrameBytes() * framesOfPictures, FrameBytes() * framesOfText);
  std::erase_if(uploads, [](const auto& entry) { return entry.second.buffer.expired(); });
  return true;
}

void Painter::PaintInto(const Bitmap* target, bool kept) {
  if (target == nullptr) {
    // A frame of its own, made whole at the next paint.
    if (frame.Borrowed() != nullptr) frame = Bitmap();
    return;
  }
  if (kept && frame.Borrowed() == target->Borrowed() && frame.Size() == target->Size() &&
      frame.Stride() == target->Stride()) {
    return;
  }
  // What a pixel cost at another size says little about this one.
  if (frame.Size() != target->Size()) wholeCost = partsCost = {};
  frame = *target;
  frameLost = true;
}

bool Painter::OrderLacking(const DrawList& list, Vec2 window) {
  // A new size is painted at once: the budgets below follow the frame's.
  if (frame.Size() != window) return false;
  scopes.clear();
  strokes.Clear();
  clip = frame.Whole();
  {
    const WaitingForPassing waiting(pictures);
    for (const draw::Command& command : list) {
      std::visit([this](const auto& one) { Run(one); }, command);
    }
  }
  strokes.Clear();
  if (!pictures.Lacking()) return false;
  pictures.EndFrame(FrameBytes() * framesOfPictures, FrameBytes() * framesOfText);
  return true;
}

// A kind of frame not yet measured is taken to be long, as a scene's first frame is likelier to be
// than not. This frame is judged by the pixels that it paints, so that one which paints most of
// the window amid frames that change little, as when a battle's camera starts to move, is banded
// from its start rather than late.
void Painter::DecideBanding(PaintingCost& cost, std::int64_t pixels, std::size_t layers) {
  const double threshold = std::chrono::duration<double, std::nano>(bandsAfter).count() *
                           (cost.banded ? bandsEndBelow : 1.0);
  // What a pixel cost where a few commands painted says nothing of one under many more, as when a
  // battle's loading cover, opaque over all, lifts from the fight.
  const bool alike = layers <= 2 * cost.layers;
  banding = !cost.known || !alike || bandsAfter.count() == 0 ||
            cost.nanosAPixel * static_cast<double>(pixels) > threshold;
  cost.banded = banding;
}

std::size_t Painter::LayersOfWhole(const DrawList& list) {
  return list.size() - LastCovering(list, frame.Whole(), 0, list.size(), opaqueColumns);
}

void Painter::PaintWhole(const DrawList& list, std::optional<std::size_t> keepUpTo) {
  repainted.assign({frame.Whole()});
  paintedWhole = true;
  backdropEnd = 0;
  if (!keepUpTo) {
    PaintWithin(list, frame.Whole(), 0, list.size());
    return;
  }
  PaintWithin(list, frame.Whole(), 0, *keepUpTo);
  if (backdrop.Size() != frame.Size()) backdrop = Bitmap(frame.Width(), frame.Height());
  CopyArea(frame, backdrop, frame.Whole());
  backdropEnd = *keepUpTo;
  framesSinceBackdrop = 0;
  PaintWithin(list, frame.Whole(), *keepUpTo, list.size());
}

void Painter::PaintChanges(const DrawList& list, const Found& found) {
  repainted = found.areas;
  paintedWhole = false;
  const std::size_t end = backdropEnd == 0 ? 0 : *found.backdropEnd;
  for (std::size_t at = 0; at < found.areas.size(); ++at) {
    const Area area = found.areas[at];
    if (end == 0) {
      PaintWithin(list, area, 0, list.size());
      continue;
    }
    if (found.early[at]) {
      PaintWithin(list, area, 0, end);
      CopyArea(frame, backdrop, area);
    } else {
      CopyArea(backdrop, frame, area);
    }
    PaintWithin(list, area, end, list.size());
  }
  if (end != 0) backdropEnd = end;
}

// Whether a backdrop that ends elsewhere would serve better, two frames in a row, and one may be
// made: a change that comes and goes, such as a cloud's step behind a turning sail, moves it not.
bool Painter::BetterBackdrop(const Found& found, int frames) const {
  return found.wantedEnd && found.wantedEnd == lastWanted && found.wantedEnd != found.backdropEnd &&
         framesSinceBackdrop >= frames;
}

// A backdrop saves, with a copy, the painting of what lies behind; it costs a copy more in an area
// that a change among its own commands reaches. It serves while most of what changes lies in front
// of it.
bool Painter::BackdropServes(const Found& found) const {
  if (backdropEnd == 0 || !found.backdropEnd || *found.backdropEnd == 0) return false;
  std::int64_t behind = 0;
  std::int64_t inFront = 0;
  for (std::size_t at = 0; at < found.areas.size(); ++at) {
    const Area area = found.areas[at];
    (found.early[at] ? behind : inFront) += std::int64_t{area.Width()} * area.Height();
  }
  return inFront >= behind;
}

// The last of those commands from which on the area is left opaque all over, outside every mask,
// or `first`: what comes before it does not show there. That may take several, such as the tiles
// of a sky side by side, each opaque all the way down the area: in the walking town, a fill of the
// whole window before them was an eighth of a frame painted whole.
std::size_t Painter::LastCovering(const DrawList& list, Area area, std::size_t first,
                                  std::size_t end, std::vector<Columns>& opaqueColumns) const {
  opaqueColumns.clear();
  end = std::min(end, list.size());
  for (auto next = std::ranges::lower_bound(coverers, first); next != coverers.end() && *next < end;
       ++next) {
    const std::size_t at = *next;
    const draw::Command& command = list[at];
    // Most commands lie elsewhere, and are passed over before their bitmap is looked for.
    const Rect bounds = extents[at].bounds;
    if (!(bounds.min.y <= static_cast<float>(area.top) &&
          bounds.Max().y >= static_cast<float>(area.bottom) &&
          bounds.Max().x > static_cast<float>(area.left) &&
          bounds.min.x < static_cast<float>(area.right))) {
      continue;
    }
    const std::optional<Area> opaque = Opaque(command);
    if (!opaque) continue;
    const Area covered = opaque->Within(extents[at].clip).Within(frame.Whole());
    if (covered.top > area.top || covered.bottom < area.bottom) continue;
    if (covered.left < area.right && covered.right > area.left) {
      opaqueColumns.push_back(
          {std::max(covered.left, area.left), std::min(covered.right, area.right), at});
    }
  }
  // From the last back, until their columns together take the area's width.
  std::vector<Columns> taken;
  for (auto columns = opaqueColumns.rbegin(); columns != opaqueColumns.rend(); ++columns) {
    taken.insert(std::ranges::upper_bound(taken, columns->left, {}, &Columns::left), *columns);
    int reached = area.left;
    for (const Columns one : taken) {
      if (one.left > reached) break;
      reached = std::max(reached, one.right);
    }
    if (reached >= area.right) return columns->at;
  }
  return first;
}

// What lies under everything is painted only where nothing opaque will cover it, all the way down
// the area, from those columns.
void Painter::FillUncovered(Area area, std::vector<Columns>& opaqueColumns) {
  std::ranges::sort(opaqueColumns, {}, &Columns::left);
  int from = area.left;
  for (const Columns columns : opaqueColumns) {
    if (columns.left > from) {
      strokes.Add(clip, stroke::Fill{{from, area.top, columns.left, area.bottom}, palette::night});
    }
    from = std::max(from, columns.right);
  }
  if (from < area.right) {
    strokes.Add(clip, stroke::Fill{{from, area.top, area.right, area.bottom}, palette::night});
  }
}

void Painter::PaintWithin(const DrawList& list, Area area, std::size_t first, std::size_t end) {
  first = LastCovering(list, area, first, end, opaqueColumns);
  scopes.clear();
  strokes.Clear();
  clip = area;
  if (first == 0) FillUncovered(area, opaqueColumns);
  // Resuming after a backdrop, the clips still open there are begun again.
  std::vector<std::size_t> open;
  for (std::size_t at = 0; at < first && at < list.size(); ++at) {
    if (std::holds_alternative<draw::BeginClip>(list[at])) open.push_back(at);
    if (std::holds_alternative<draw::EndClip>(list[at]) && !open.empty()) open.pop_back();
  }
  for (const std::size_t at : open) Run(std::get<draw::BeginClip>(list[at]));
  for (std::size_t at = first; at < end && at < list.size(); ++at) {
    if (extents[at].bounded && extents[at].reach.Within(area).Empty()) continue;
    std::visit([this](const auto& one) { Run(one); }, list[at]);
    // As the picture's own Run tests it against the clip.
    if (!extents[at].reach.Within(clip).Empty()) extents[at].reached = true;
  }
  const bool banded =
      bands != nullptr && banding && area.Width() * area.Height() >= leastBandedPixels;
  if (!banded) {
    const Clock::time_point start = Clock::now();
    strokes.PaintBand(frame, area.top, area.bottom);
    painting += Clock::now() - start;
    return;
  }
  std::atomic<Clock::rep> spent = 0;
  bands->Split(area, [&](int top, int bottom) {
    const Clock::time_point start = Clock::now();
    strokes.PaintBand(frame, top, bottom);
    spent += (Clock::now() - start).count();
  });
  painting += Clock::duration(spent);
}

// Each reach is the one that the command's own Run tests against its clip, which lies within the
// area, so a command passed over here would have painted nothing.
void Painter::FindExtents(const DrawList& list) {
  extents.resize(list.size());
  coverers.clear();
  // Wider than any frame, which each clip is cut to where it is used.
  constexpr int far = 1 << 30;
  std::vector<Area> clips{{-far, -far, far, far}};
  int depth = 0;
  for (std::size_t at = 0; at < list.size(); ++at) {
    Extent& extent = extents[at];
    const draw::Command& command = list[at];
    if (const auto* begin = std::get_if<draw::BeginClip>(&command)) {
      clips.push_back(Area::Nearest(begin->window).Within(clips.back()));
    } else if (std::holds_alternative<draw::EndClip>(command)) {
      if (clips.size() > 1) clips.pop_back();
    } else {
      depth = std::max(depth + (std::holds_alternative<draw::BeginMask>(command) ? 1 : 0) -
                           (std::holds_alternative<draw::EndMask>(command) ? 1 : 0),
                       0);
    }
    extent.clip = clips.back();
    extent.bounded = true;
    extent.reached = false;
    if (const auto* image = std::get_if<draw::Image>(&command)) {
      extent.bounds = image->transform.Bounds(image->box);
      if (depth == 0) coverers.push_back(at);
    } else if (const auto* fill = std::get_if<draw::Fill>(&command)) {
      extent.bounds = fill->transform.Bounds(fill->box);
      if (depth == 0) coverers.push_back(at);
    } else if (const auto* text = std::get_if<draw::Text>(&list[at])) {
      extent.bounds = LineBounds(*text, *fonts);
    } else {
      extent.bounded = false;
      continue;
    }
    extent.reach = Area::Around(extent.bounds);
  }
}

// What the changes did not reach is still in the window. Its pictures are counted as used, so that
// the store does not take them for what an animation passed through, nor for the longest unused.
// The many that a change reached have been counted already.
void Painter::KeepShown(const DrawList& list) {
  const Area window = frame.Whole();
  for (std::size_t at = 0; at < list.size(); ++at) {
    const draw::Command& command = list[at];
    if (const auto* mask = std::get_if<draw::BeginMask>(&command)) {
      pictures.KeepShown(mask->shape);
      continue;
    }
    const Extent& extent = extents[at];
    if (extent.reached || !extent.bounded ||
        extent.reach.Within(extent.clip).Within(window).Empty()) {
      continue;
    }
    if (const auto* image = std::get_if<draw::Image>(&command)) {
      if (image->tint.a != 0) pictures.KeepShown(*image);
    } else if (const auto* text = std::get_if<draw::Text>(&command)) {
      pictures.KeepShown(*text);
    }
  }
}

bool Painter::Rewritten(const draw::Command& command) const {
  if (const auto* image = std::get_if<draw::Image>(&command)) return pictures.StoodIn(*image);
  if (const auto* mask = std::get_if<draw::BeginMask>(&command)) {
    return pictures.StoodIn(mask->shape);
  }
  const auto* pixels = std::get_if<draw::Pixels>(&command);
  if (pixels == nullptr || pixels->buffer == nullptr) return false;
  const auto upload = uploads.find(pixels->buffer.get());
  return upload == uploads.end() || upload->second.buffer.expired() ||
         upload->second.version != pixels->buffer->version;
}

// A turned picture's bitmap has a clear margin, often as wide again as its paint: a limb that
// moves repaints only where its paint was and is.
std::optional<Rect> Painter::PaintReach(const draw::Command& command) const {
  const auto* image = std::get_if<draw::Image>(&command);
  if (image == nullptr || image->picture == nullptr ||
      (!image->glides && Upright(image->transform))) {
    return std::nullopt;
  }
  const Bitmap* bitmap = pictures.LooseKept(*image);
  if (bitmap == nullptr) return std::nullopt;
  const Area paint = bitmap->Content();
  if (paint.Empty()) return Rect{};
  // As far as a sample between pixels reaches, as the brush's own reach does.
  const Rect within = Rect{{static_cast<float>(paint.left), static_cast<float>(paint.top)},
                           {static_cast<float>(paint.Width()), static_cast<float>(paint.Height())}}
                          .Grown(0.5f);
  return (image->transform * Over(*bitmap, image->box)).Bounds(within);
}

// An upright picture laid pixel for pixel, where its bitmap is kept, or a plain fill: a picture
// that is tinted, stretched, mirrored or sampled is left out.
std::optional<Area> Painter::Opaque(const draw::Command& command) const {
  if (const auto* fill = std::get_if<draw::Fill>(&command)) {
    if (fill->color.a != 255 || !Upright(fill->transform)) return std::nullopt;
    const Rect bounds = fill->transform.Bounds(fill->box);
    if (std::min(bounds.size.x, bounds.size.y) < 1) return std::nullopt;
    return Area::Nearest(bounds);
  }
  const auto* image = std::get_if<draw::Image>(&command);
  if (image == nullptr || image->picture == nullptr || image->glides ||
      image->tint != palette::white || !Upright(image->transform) ||
      FlipOf(image->transform) != Vec2{1, 1}) {
    return std::nullopt;
  }
  const Area area = Snap(image->transform.Bounds(image->box));
  const Bitmap* bitmap = pictures.SnappedKept(*image, area.Width(), area.Height());
  if (bitmap == nullptr || bitmap->Width() != area.Width() || bitmap->Height() != area.Height()) {
    return std::nullopt;
  }
  const Area opaque = bitmap->Opaque();
  if (opaque.Empty()) return std::nullopt;
  return Area{area.left + opaque.left, area.top + opaque.top, area.left + opaque.right,
              area.top + opaque.bottom};
}

bool Painter::FindChanges(const DrawList& list, Found& found) const {
  if (pictures.Sharpening()) return false;
  return desktop::FindChanges(
      {list, painted, [this](const draw::Command& command) { return Rewritten(command); }, *fonts,
       frame.Whole(), backdropEnd,
       [this](const draw::Command& command) { return PaintReach(command); }, true,
       [this](const draw::Command& command) { return Opaque(command); }},
      found);
}

bool Painter::UpToDate(const DrawList& list, Vec2 window) const {
  const auto rewritten = [](const auto& entry) {
    const auto buffer = entry.second.buffer.lock();
    return buffer != nullptr && buffer->version != entry.second.version;
  };
  return frame.Size() == window && !frameLost && !Provisional() && list == painted &&
         std::ranges::none_of(uploads, rewritten);
}

}  // namespace craterwind::desktop
