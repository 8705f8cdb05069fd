// The pictures as bitmaps, at the sizes at which they are shown.
#pragma once

#include <compare>
#include <map>
#include <memory>

#include "desktop/paint/bitmap_cache.h"
#include "desktop/paint/picture_worker.h"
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
  // For an image that glides or is turned: one of a few sizes, somewhat finer than it is shown.
  const Bitmap& Loose(const draw::Image& image);
  const Bitmap* LooseOrLater(const draw::Image& image);

  // From now on, on that many threads of its own.
  void MakeInBackground(int threads);
  // Whether this frame used a bitmap that a later frame will better, or lacked one.
  bool Provisional() const {
    return !waiting.empty() || !ordered.empty() || incomplete || arrivedSinceFrame;
  }
  // Whether the last frame lacked a picture: a window should go on showing the frame before.
  bool Incomplete() const { return incomplete; }
  // Whether bitmaps are being made in the background, and whether some of them are ready.
  bool Awaiting() const { return !ordered.empty(); }
  bool Arrived() const { return worker != nullptr && worker->AnyMade(); }
  // Waits for all that is being made, for a picture that must be whole at once.
  void Finish();
  void EndFrame(std::size_t budget);
  std::size_t Bytes() const { return cache.Bytes(); }

 private:
  struct Key {
    const Picture* picture = nullptr;
    int width = 0;
    int height = 0;
    int border = 0;  // of a sliced picture
    auto operator<=>(const Key&) const = default;
  };
  struct Wait {
    int frames = 0;
    bool askedAgain = false;
  };

  static Key KeyOf(const draw::Image& image, int width, int height);
  static Key LooseKey(const draw::Image& image);
  // The bitmap of a sliced picture that is stretched to its size.
  static Key TileOf(const Key& key);
  const Bitmap& Exact(const Key& key);
  const Bitmap* StandIn(const Key& key);
  const Bitmap* Later(const Key& key);
  const Bitmap* Sliced(const Key& key);
  bool Affordable(const Key& key);
  void Order(const Key& key);
  void TakeMade();

  BitmapCache<Key> cache;
  std::map<const Picture*, Key> latest;
  std::map<Key, Wait> waiting;
  std::unique_ptr<PictureWorker> worker;
  std::map<std::uint64_t, Key> ordered;  // by ticket
  std::uint64_t lastTicket = 0;
  bool takenThisFrame = false;
  bool lacking = false;     // this frame, so far
  bool incomplete = false;  // the last frame
  bool arrivedSinceFrame = false;
  int cheapPixelsLeft = 0;  // this frame
};

}  // namespace craterwind::desktop
