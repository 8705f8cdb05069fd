// Bitmaps as textures on the card: each uploaded once, and kept within a bound on their memory as
// the bitmaps are.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <map>
#include <variant>

#include "desktop/render/card.h"

namespace craterwind::inline engine {
struct Picture;
}

namespace craterwind::desktop {

// A picture rasterised at that many pixels: every bitmap of it at that size is the same, however
// the picture store came by it, so its texture outlives the bitmap.
struct PictureSize {
  const Picture* picture = nullptr;
  int width = 0;
  int height = 0;
  auto operator<=>(const PictureSize&) const = default;
};

// A sliced picture's bitmap depends on its border too, so it goes by its bitmap's stamp.
using PictureTexture = std::variant<PictureSize, Bitmap::Stamp>;

// `Key` names what a bitmap shows: a picture at a size, or the stamp of a bitmap that its keeper
// made (Bitmap::Stamp), for one that nothing else names.
template <class Key>
class TextureCache {
 public:
  explicit TextureCache(Upload kind) : kind(kind) {}

  // The texture kept for `key`, if there is one.
  SDL_Texture* Find(const Key& key) {
    const auto found = entries.find(key);
    if (found == entries.end()) return nullptr;
    found->second.lastFrame = frame;
    return found->second.texture.get();
  }

  // Keeps the texture for `key` for that many frames to come as if they used it, as one made ahead
  // for what a scene will show, though the budget may still take it: what was drawn since and is
  // not drawn now, as the sizes that a zoom passed, gives way first.
  void KeepFor(const Key& key, std::int64_t frames) {
    const auto found = entries.find(key);
    if (found != entries.end()) found->second.keptUntil = frame + frames;
  }

  // Whether the texture kept for `key` was made ahead and is still kept so (KeepFor).
  bool MadeAhead(const Key& key) const {
    const auto found = entries.find(key);
    return found != entries.end() && found->second.keptUntil > frame;
  }

  // The first texture kept for a key from `from` up to `to`, in their order, that `fits`.
  template <class Fits>
  std::pair<const Key*, SDL_Texture*> FindBetween(const Key& from, const Key& to, Fits fits) {
    for (auto at = entries.lower_bound(from); at != entries.end() && at->first < to; ++at) {
      if (!fits(at->first)) continue;
      at->second.lastFrame = frame;
      return {&at->first, at->second.texture.get()};
    }
    return {nullptr, nullptr};
  }

  // The texture of `bitmap`, uploaded the first time that `key` is asked for. It has the bitmap's
  // clear margin around it, so that the bitmap is at Inside(bitmap) and its edges are soft where
  // it is sampled between pixels, as on the processor.
  SDL_Texture* Of(Card& card, const Key& key, const Bitmap& bitmap) {
    if (SDL_Texture* kept = Find(key)) return kept;
    const int width = bitmap.Width() + 2;
    const int height = bitmap.Height() + 2;
    Texture texture = card.Make(width, height, false);
    card.Load(texture.get(), {0, 0, width, height}, bitmap.Row(-1) - 1, bitmap.Stride(), kind);
    const auto added = entries.emplace(key, Entry{std::move(texture), bitmap.Bytes(), frame}).first;
    bytes += added->second.bytes;
    return added->second.texture.get();
  }

  // Drops the longest unused until the rest fits, counting what is kept as used until then. What
  // this frame used stays.
  void EndFrame(std::size_t budget) {
    while (bytes > budget) {
      auto oldest = entries.end();
      std::int64_t oldestFrame = 0;
      for (auto at = entries.begin(); at != entries.end(); ++at) {
        const std::int64_t last = std::max(at->second.lastFrame, at->second.keptUntil);
        if (at->second.lastFrame == frame || (oldest != entries.end() && last >= oldestFrame)) {
          continue;
        }
        oldest = at;
        oldestFrame = last;
      }
      if (oldest == entries.end()) break;
      bytes -= oldest->second.bytes;
      entries.erase(oldest);
    }
    ++frame;
  }

  std::size_t Bytes() const { return bytes; }

 private:
  struct Entry {
    Texture texture;
    std::size_t bytes = 0;
    std::int64_t lastFrame = 0;
    std::int64_t keptUntil = 0;
  };

  Upload kind;
  std::map<Key, Entry> entries;
  std::size_t bytes = 0;
  std::int64_t frame = 0;
};

// Where a bitmap lies in its texture.
inline Area Inside(const Bitmap& bitmap) { return {1, 1, bitmap.Width() + 1, bitmap.Height() + 1}; }

}  // namespace craterwind::desktop
