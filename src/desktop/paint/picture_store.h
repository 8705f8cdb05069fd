// The pictures as bitmaps, at the sizes at which they are shown.
#pragma once

#include <compare>
#include <map>

#include "desktop/paint/bitmap_cache.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

class PictureStore {
 public:
  // For an image that snaps to that many pixels. The bitmap has that size too, unless the image is
  // huge, or large and still changing size: a zoom must not rasterise the scenery every frame.
  const Bitmap& Snapped(const draw::Image& image, int width, int height);
  // For an image that glides or is turned: one of a few sizes, somewhat finer than it is shown.
  const Bitmap& Loose(const draw::Image& image);

  // Whether this frame used a bitmap that a later frame will better.
  bool Provisional() const { return !waiting.empty(); }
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
  const Bitmap& Exact(const Key& key);
  const Bitmap* StandIn(const Key& key);

  BitmapCache<Key> cache;
  std::map<const Picture*, Key> latest;
  std::map<Key, Wait> waiting;
};

}  // namespace craterwind::desktop
