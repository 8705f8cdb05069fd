// The pictures and the lines of text as bitmaps, at the sizes at which they are shown.
#pragma once

#include <chrono>
#include <compare>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "desktop/paint/bitmap_cache.h"
#include "desktop/paint/picture_worker.h"
#include "desktop/paint/placement.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

class PictureStore {
 public:
  // For an image that snaps to that many pixels. The bitmap has that size too, unless the image is
  // huge, or large and still changing size: a zoom must not rasterise the scenery every frame.
  const Bitmap& Snapped(const draw::Image& image, int width, int height);
  // The same, but once MakeInBackground has been called a large picture that is missing is made on
  // the worker's threads. Until it is, this gives another size of it, or none at all.
  const Bitmap* SnappedOrLater(const draw::Image& image, int width, int height);
  // The picture rasterised whole at that size; for a sliced picture, the tile that is stretched.
  const Bitmap& Whole(const Picture& picture, int width, int height) {
    return Exact({&picture, width, height});
  }
  // For an image that glides or is turned: one of a few sizes, somewhat finer than it is shown.
  const Bitmap& Loose(const draw::Image& image);
  // The width and height of the bitmap that Loose gives for the image.
  static std::pair<int, int> LooseSize(const draw::Image& image) {
    const Key key = LooseKey(image);
    return {key.width, key.height};
  }
  // The same for a graphics card, in half octaves whether it glides or turns: the card pays nothing
  // for sampling a finer bitmap, and an upload for every size that a zoom comes to rest on.
  static std::pair<int, int> LooseSizeOnCard(const draw::Image& image);
  const Bitmap* LooseOrLater(const draw::Image& image);
  // The bitmap that Snapped would give at exactly that size, if it is kept. Orders nothing.
  const Bitmap* SnappedKept(const draw::Image& image, int width, int height) const {
    return cache.Peek(KeyOf(image, width, height));
  }
  // The bitmap that Loose would give, if it is kept; none for a sliced picture. Orders nothing.
  const Bitmap* LooseKept(const draw::Image& image) const;
  // A line of text as its plan has it. Once MakeInBackground has been called, the lines beyond
  // what one frame can afford are made on the worker's threads, and until then this gives none.
  // While it is made, another size of the line may stand in, and `plan` then lays that one.
  const Bitmap* LineOrLater(std::string_view line, LinePlan& plan, Fonts& fonts);

  // Makes the bitmap that the image will take, named before it is shown, on the worker's threads
  // behind all that frames order (Foreshow). Until it is made it counts as neither lacking nor
  // awaited, so no frame waits for it or is painted again for it. Gives the bitmap once it is kept;
  // none for a sliced picture, whose tile depends on the area that it is stretched over.
  const Bitmap* Foresee(const draw::Image& image);

  // Counts the bitmap that the image is drawn from as used in this frame, if it is kept, as a frame
  // that painted it would: a panel that holds still is not painted again, and had it gone for want
  // of use, the next frame painted whole would lack it until the worker made it again.
  void KeepShown(const draw::Image& image);
  void KeepShown(const draw::Text& text);

  // From now on, on that many threads of its own.
  void MakeInBackground(int threads);
  // While set, a picture that passes and is missing counts as lacking, as any other does: for a
  // frame that is to be held anyway.
  void WaitForPassing(bool wait) { waitForPassing = wait; }
  // Whether this frame used a bitmap that a later frame will better, or lacked one.
  bool Provisional() const {
    return !waiting.empty() || Awaiting() || incomplete || arrivedSinceFrame;
  }
  // Whether the next frame must be painted whole: bitmaps are on their way, or the last frame
  // lacked some. A stand-in that rests is painted again by its area instead (StoodIn), so that a
  // picture that throbs, a new size each frame, costs its area and not the window.
  bool Sharpening() const { return Awaiting() || incomplete || arrivedSinceFrame; }
  // Whether another size of the image stood in for it in the last frame, until its size rests.
  bool StoodIn(const draw::Image& image) const;
  // Whether the last frame lacked a picture or a line: a window should go on showing the frame
  // before.
  bool Incomplete() const { return incomplete; }
  // Whether this frame, so far, lacked a picture or a line.
  bool Lacking() const { return lacking; }
  // Whether bitmaps have been ordered from the worker and not yet taken, and whether the worker is
  // still making some of them.
  bool Awaiting() const { return !ordered.empty() || !orderedLines.empty(); }
  bool Making() const { return worker != nullptr && worker->Busy(); }
  // Waits for all that is being made, for a picture that must be whole at once.
  void Finish();
  // Waits for all that is being made, but for no later than that, and returns whether it is made:
  // a frame that lacked some may be painted again in time for its turn. The next paint takes it.
  bool MadeBy(std::chrono::steady_clock::time_point time) {
    return worker == nullptr || worker->WaitUntil(time);
  }
  // The budgets are the bytes that the pictures and the lines may keep; a store that is asked for
  // no lines needs no budget for them.
  void EndFrame(std::size_t budget, std::size_t linesBudget = 0);
  std::size_t Bytes() const { return cache.Bytes() + lines.Bytes(); }

 private:
  struct Key {
    const Picture* picture = nullptr;
    int width = 0;
    int height = 0;
    int border = 0;  // of a sliced picture
    auto operator<=>(const Key&) const = default;
  };
  static constexpr std::size_t leastLinesToForget = 256;

  struct Wait {
    int frames = 0;
    bool askedAgain = false;
  };

  static Key KeyOf(const draw::Image& image, int width, int height);
  // Sizes of a turned or gliding picture are taken in that many steps an octave; by default a
  // gliding one's in half octaves and a turned one's in quarters.
  static Key LooseKey(const draw::Image& image, float steps = 0);
  // The bitmap that drawing the image takes, as Snapped or Loose would ask for it.
  static Key DrawnKey(const draw::Image& image);
  // The bitmap of a sliced picture that is stretched to its size.
  static Key TileOf(const Key& key);
  const Bitmap& Exact(const Key& key);
  const Bitmap* StandIn(const Key& key);
  const Bitmap* Later(const Key& key, bool passing);
  const Bitmap* Sliced(const Key& key);
  bool Affordable(const Key& key);
  bool Affordable(std::string_view line, const LinePlan& plan, Fonts& fonts);
  void Order(const Key& key);
  void Order(std::string_view line, const LinePlan& plan);
  void TakeMade();
  void ForgetDroppedLines();

  BitmapCache<Key> cache;
  BitmapCache<LineKey> lines;
  std::map<const Picture*, Key> latest;
  // Of each sliced picture, the key whose tile was made or used last, which may stand in for its
  // other borders; the tiles on order, with the key that ordered each.
  std::map<const Picture*, Key> latestSliced;
  std::map<Key, Key> orderedTiles;
  // The size in pixels of each line's last bitmap, by its key without the size, and how many of
  // them there may be before those no longer kept are forgotten.
  std::map<LineKey, float> latestLines;
  std::size_t linesToForgetAt = leastLinesToForget;
  // Stretched from another tile, for this frame only.
  std::deque<Bitmap> standIns;
  std::map<Key, Wait> waiting;
  std::unique_ptr<PictureWorker> worker;
  std::map<std::uint64_t, Key> ordered;  // by ticket
  std::map<std::uint64_t, LineKey> orderedLines;
  std::map<std::uint64_t, Key> foreseen;  // by ticket
  std::set<Key> foreseenKeys;
  std::set<LineKey> orderedLineKeys;
  std::uint64_t lastTicket = 0;
  bool takenThisFrame = false;
  bool lacking = false;     // this frame, so far
  bool incomplete = false;  // the last frame
  bool arrivedSinceFrame = false;
  bool waitForPassing = false;
  int cheapPixelsLeft = 0;   // this frame
  float linePixelsLeft = 0;  // this frame
};

}  // namespace craterwind::desktop
