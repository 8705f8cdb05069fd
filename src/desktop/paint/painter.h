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
  // be for nobody: a new scene's first frame, at 2560x1440, costs 40 ms or more.
  bool OrderLacking(const DrawList& list, Vec2 window);
  const Bitmap& Frame() const { return frame; }
  // What the last Paint that changed the frame painted anew.
  const std::vector<Area>& Repainted() const { return repainted; }
  // Whether painting the same list a few more times will sharpen it.
  bool Provisional() const { return pictures.Provisional(); }
  std::size_t CachedBytes() const { return pictures.Bytes(); }
  PictureStore& Pictures() { return pictures; }
  // Bands on several threads took a tenth or more of a core beyond what one thread takes for the
  // same pixels, so they are kept for the frames that would otherwise be late. The title and the
  // quiet town took 9 to 12 ms on one thread on a busy machine, a battle at 1920x1080 14 ms and at
  // 2560x1440 30 ms.
  static constexpr std::chrono::milliseconds longPainting{12};
  // A mean over about this many frames, so that one long frame, such as a scene's first, does not
  // turn the bands on for a screen that is usually quick.
  static constexpr int framesOfUsualPainting = 8;

  // From now on large areas are cut into bands, painted on the workers' threads, while painting a
  // frame's pixels usually takes longer than `after`, on all threads together; with none, always.
  // The workers must outlive the painter.
  void PaintOnThreads(BandWorkers& workers, std::chrono::nanoseconds after = longPainting) {
    bands = &workers;
    bandsAfter = after;
  }

 private:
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

  bool UpToDate(const DrawList& list, Vec2 window) const;
  bool Rewritten(const draw::Command& command) const;
  // Returns false when the whole frame must be painted.
  bool FindChanges(const DrawList& list, Found& found) const;
  // Whether most of what changed lies in front of the backdrop.
  bool BackdropServes(const Found& found) const;
  bool BetterBackdrop(const Found& found, int frames) const;
  void PaintWhole(const DrawList& list, std::optional<std::size_t> backdropEnd);
  void PaintChanges(const DrawList& list, const Found& found);
  // The commands from `first` to `end`, within the area.
  void PaintWithin(const DrawList& list, Area area, std::size_t first, std::size_t end);
  // The commands of an area become strokes here, on the caller's thread, as the caches that
  // they read are not for several threads; then the strokes are painted.
  std::optional<Stroke> ImageStroke(const draw::Image& image, Area within);
  const Bitmap& Uploaded(const std::shared_ptr<const PixelBuffer>& buffer);
  void EndScope();

  void Run(const draw::Image& image);
  void Run(const draw::Pixels& pixels);
  void Run(const draw::Fill& fill);
  void Run(const draw::Text& text);
  void Run(const draw::BeginClip& begin);
  void Run(const draw::BeginMask& mask);
  void Run(const draw::EndClip&) { EndScope(); }
  void Run(const draw::EndMask&) { EndScope(); }

  std::shared_ptr<Fonts> fonts;
  Bitmap frame;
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
  Strokes strokes;
  BandWorkers* bands = nullptr;
  std::chrono::nanoseconds bandsAfter{};
  bool banding = false;                 // this frame
  std::chrono::nanoseconds painting{};  // this frame's pixels, by all threads
  // A running mean; the first frame is taken to be long.
  std::chrono::nanoseconds usualPainting = std::chrono::nanoseconds::max();
  std::vector<Area> repainted;
  PictureStore pictures;
  std::map<const PixelBuffer*, Upload> uploads;
};

}  // namespace craterwind::desktop
