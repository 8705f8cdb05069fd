// The bitmaps of the picture store and of text as textures on the card: each uploaded once, and
// kept within a bound on their memory as the bitmaps are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>

#include "desktop/render/card.h"

namespace craterwind::desktop {

class TextureCache {
 public:
  explicit TextureCache(Upload kind) : kind(kind) {}

  // The texture of a bitmap that its keeper has stamped, uploaded the first time. It has the
  // bitmap's clear margin around it, so that the bitmap is at Inside(bitmap) and its edges are soft
  // where it is sampled between pixels, as on the processor.
  SDL_Texture* Of(Card& card, const Bitmap& bitmap) {
    auto found = entries.find(bitmap.stamp);
    if (found == entries.end()) {
      const int width = bitmap.Width() + 2;
      const int height = bitmap.Height() + 2;
      Texture texture = card.Make(width, height, false);
      card.Load(texture.get(), {0, 0, width, height}, bitmap.Row(-1) - 1, bitmap.Stride(), kind);
      found = entries.emplace(bitmap.stamp, Entry{std::move(texture), bitmap.Bytes()}).first;
      bytes += found->second.bytes;
    }
    found->second.lastFrame = frame;
    return found->second.texture.get();
  }

  // Drops the longest unused until the rest fits. What this frame used stays.
  void EndFrame(std::size_t budget) {
    while (bytes > budget) {
      const auto oldest = std::ranges::min_element(
          entries, {}, [](const auto& entry) { return entry.second.lastFrame; });
      if (oldest->second.lastFrame == frame) break;
      bytes -= oldest->second.bytes;
      entries.erase(oldest);
    }
    ++frame;
  }

  std::size_t Bytes() const { return bytes; }

  static Area Inside(const Bitmap& bitmap) {
    return {1, 1, bitmap.Width() + 1, bitmap.Height() + 1};
  }

 private:
  struct Entry {
    Texture texture;
    std::size_t bytes = 0;
    std::int64_t lastFrame = 0;
  };

  Upload kind;
  std::map<Bitmap::Stamp, Entry> entries;
  std::size_t bytes = 0;
  std::int64_t frame = 0;
};

}  // namespace craterwind::desktop
