// Paints draw lists on the CPU, so the game looks the same with a graphics card, without one and
// in a screenshot.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/paint/band_workers.h"
#include "desktop/paint/changes.h"
#include "desktop/paint/fonts.h"
#include "desktop/paint/picture_store.h"
#include "desktop/paint/placement.h"
#include "desktop/paint/strokes.h"

namespace craterwind::desktop {

// It keeps bitmaps by the address of their picture, so the assets must outlive it.
class Painter {
 public:
  explicit Painter(std::shared_ptr<Fonts> fonts) : fonts(std::move(fonts)) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Returns whether the frame changed; the same list as last time is not painted again. Where only
  // some commands differ from the last list, only the areas that they cover, before or after, are,
  // and where those commands lie in front of a backdrop that it keeps, only from there up.
  bool Paint(const DrawList& list, Vec2 window);
  // Orders from the picture worker what painting the list would lack, and paints nothing; returns
  // whether it lacked something. A frame that lacks pictures is held, and painting it whole would
  // be for nobody: a new scene's first frame, at 2560x1440, costs 40 ms or more. Such a frame is
  // held anyway, so what passes counts too, and the frame shows whole.
  bool OrderLacking(const DrawList& list, Vec2 window);
  // Makes ready on the picture worker, behind what frames lack, the bitmap that an image named
  // ahead will take (Foreshow), so that the frame that first shows it finds it made.
  void Foresee(const draw::Image& image) { pictures.Foresee(image); }
  // From now on paints into `target`, pixels that another keeps as a window does, so that they
  // need no copy there; with none, into a frame of its own. `kept` is whether they still hold what
  // was painted into them last: if not, or if they are other pixels, the next frame is painted
  // whole. They must stay until the next call.
  void PaintInto(const Bitmap* target, bool kept);
  const Bitmap& Frame() const { return frame; }
  // What the last Paint that changed the frame painted anew.
  const std::vector<Area>& Repainted() const { return repainted; }
  // Whether the last frame was painted in bands.
  bool Banded() const { return banding; }
  // Whether painting the same list a few more times will sharpen it.
  bool Provisional() const { return pictures.Provisional(); }
  std::size_t CachedBytes() const { return pictures.Bytes(); }
  PictureStore& Pictures() { return pictures; }
  // Bands on several threads took a fifth or more beyond what one thread takes for the same pixels,
  // so they are kept for the frames that would otherwise be late. A battle at 1920x1080 took 14 ms
  // on one thread for a frame painted whole and 10 to 12 ms for one whose changes covered half the
  // window, and its frame spends 2 to 3 ms more on other work: those are banded, while the few
  // small areas of the title and the quiet town are not.
  static constexpr std::chrono::milliseconds longPainting{10};
  // What a pixel costs is a running mean over frames of its kind that falls over about this many,
  // so that one long frame, such as a scene's first, turns the bands on for a few frames only...
  static constexpr int framesOfUsualPainting = 8;
  // ...and rises over about this many, so that a screen that has become busy, as a battle after its
  // loading cover, is late for only the first few.
  static constexpr int framesOfRisingPainting = 2;
  // Once a kind of frame is banded, it stays so until it would take less than this share of the
  // threshold: a battle at 1920x1080 sits near it, and one that goes without them there is late.
  static constexpr double bandsEndBelow = 0.75;

  // From now on large areas are cut into bands, painted on the workers' threads, in a frame whose
  // pixels would take longer than `after` to paint, on all threads together; with none, always.
  // The workers must outlive the painter.
  void PaintOnThreads(BandWorkers& workers, std::chrono::nanoseconds after = longPainting) {
    bands = &workers;
    bandsAfter = after;
  }

 private:
  // What painting a pixel usually took, by all threads, in frames of one kind: those painted whole,
  // or those painted in the areas that changed, whose pixels cost less as they are often copied
  // from the backdrop. A frame of the one comes now and then amid frames of the other, as when
  // a battle's camera starts to move, and is judged by its own kind.
  struct PaintingCost {
    double nanosAPixel = 0;
    bool known = false;
    bool banded = false;  // the last frame of the kind
    // The commands that a frame painted whole ran, from the last that hides all before it: a cost
    // learnt from far fewer does not hold.
    std::size_t layers = 0;
  };

  struct Upload {
    std::weak_ptr<const PixelBuffer> buffer;
    std::uint64_t version = 0;
    Bitmap bitmap;
  };
  // A clip or a mask that has begun.
  struct Scope {
    Area outerClip;
    std::optional<int> mask;  // of the strokes
  };

  // Where a command of the list being painted may leave paint, found once a frame: each area
  // that changed walks the whole list, and most commands lie outside it. In the town, whose chat
  // and name plates are some two hundred lines, the walks took a fifth of a standing frame.
  struct Extent {
    Rect bounds;           // of a picture or a fill, as LastCovering compares it
    Area reach;            // outside which its brush paints nothing
    bool bounded = false;  // false for a command that must always run: a clip, a mask, a buffer
    // The clips open at it, as one area, before they are cut to the frame.
    Area clip;
    // Whether a picture's bitmap was asked for in this frame, where an area that changed reached
    // it.
    bool reached = false;
  };

  void FindExtents(const DrawList& list);
  bool UpToDate(const DrawList& list, Vec2 window) const;
  bool Rewritten(const draw::Command& command) const;
  // Where a command leaves paint, more closely than its box, if its bitmap tells.
  std::optional<Rect> PaintReach(const draw::Command& command) const;
  // Where a command surely paints every pixel opaque, if its bitmap is kept and tells.
  std::optional<Area> Opaque(const draw::Command& command) const;
  // Returns false when the whole frame must be painted.
  bool FindChanges(const DrawList& list, Found& found) const;
  // Whether most of what changed lies in front of the backdrop.
  bool BackdropServes(const Found& found) const;
  bool BetterBackdrop(const Found& found, int frames) const;
  // Decides whether this frame, of the kind that `cost` follows, is painted in bands.
  void DecideBanding(PaintingCost& cost, std::int64_t pixels, std::size_t layers = 0);
  // The commands that painting the whole frame runs.
  std::size_t LayersOfWhole(const DrawList& list);
  void PaintWhole(const DrawList& list, std::optional<std::size_t> backdropEnd);
  void PaintChanges(const DrawList& list, const Found& found);
  void KeepShown(const DrawList& list);
  // Columns of an area, from `left` up to `right`.
  struct Columns {
    int left = 0;
    int right = 0;
    std::size_t at = 0;  // the command that leaves them opaque
  };
  // Also finds the columns that a command after `first` leaves opaque all the way down the area.
  std::size_t LastCovering(const DrawList& list, Area area, std::size_t first, std::size_t end,
                           std::vector<Columns>& opaqueColumns) const;
  void FillUncovered(Area area, std::vector<Columns>& opaqueColumns);
  // The commands from `first` to `end`, within the area.
  void PaintWithin(const DrawList& list, Area area, std::size_t first, std::size_t end);
  // The commands of an area become strokes here, on the caller's thread, as the caches that
  // they read are not for several threads; then the strokes are painted.
  std::optional<Stroke> ImageStroke(const draw::Image& image, Area within);
  const Bitmap& Uploaded(const std::shared_ptr<const PixelBuffer>& buffer);
  // None for a buffer that holds too few pixels for its size.
  const Bitmap* UploadedOf(const draw::Pixels& pixels);
  void EndScope();

  void Run(const draw::Image& image);
  void Run(const draw::Pixels& pixels);
  void Run(const draw::Fill& fill);
  void Run(const draw::Text& text);
  void Run(const draw::BeginClip& begin);
  void Run(const draw::BeginMask& mask);
  void Run(const draw::EndClip&) { EndScope(); }
  void Run(const draw::EndMask&) { EndScope(); }

  // The picture store's bounds are counted in frames of this size, whether or not the frame is
  // borrowed.
  std::size_t FrameBytes() const {
    return static_cast<std::size_t>(frame.Width() + 2) *
           static_cast<std::size_t>(frame.Height() + 2) * sizeof(Pixel);
  }

  std::shared_ptr<Fonts> fonts;
  Bitmap frame;
  bool frameLost = false;  // it no longer holds the last frame painted
  DrawList painted;
  Area clip;  // of the command that becomes strokes
  // The frame as it was after the first `backdropEnd` commands of `painted`, those behind what
  // moves: an area that changes only after them is copied from it and painted from there. 0 when
  // there is none.
  Bitmap backdrop;
  std::size_t backdropEnd = 0;
  int framesSinceBackdrop = 0;
  bool paintedWhole = false;  // the last frame
  std::optional<std::size_t> lastWanted;
  std::vector<Scope> scopes;
  std::vector<Extent> extents;  // of the list being painted
  // The pictures and fills of the list outside every mask, in order: those that may cover an area.
  // Each area looked for them through the whole list, its clips and masks, once for each area.
  std::vector<std::size_t> coverers;
  std::vector<Columns> opaqueColumns;
  Strokes strokes;
  BandWorkers* bands = nullptr;
  std::chrono::nanoseconds bandsAfter{};
  bool banding = false;                 // this frame
  std::chrono::nanoseconds painting{};  // this frame's pixels, by all threads
  PaintingCost wholeCost;
  PaintingCost partsCost;
  std::vector<Area> repainted;
  PictureStore pictures;
  std::map<const PixelBuffer*, Upload> uploads;
};

}  // namespace craterwind::desktop
