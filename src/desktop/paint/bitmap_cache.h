// Keeps the bitmaps that were dear to make, within a bound on their memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

// The caches may hold this many frames' worth of pixels: 25 MiB and 3.5 MiB at 1280x720.
inline constexpr std::size_t framesOfPictures = 7;
inline constexpr std::size_t framesOfText = 1;

// A bitmap stays where it is until the end of the frame.
template <class Key>
class BitmapCache {
 public:
  const Bitmap* Find(const Key& key) {
    const auto found = entries.find(key);
    if (found == entries.end()) return nullptr;
    Use(found->second);
    return &found->second.bitmap;
  }

  // Counts it as used in this frame, if it is kept: it is still shown where nothing repainted it.
  // The key may be any that compares with the cache's own, so that a line is not copied for it.
  template <class Like>
  void Keep(const Like& key) {
    if (const auto found = entries.find(key); found != entries.end()) Use(found->second);
  }

  // The same as Find, without counting it as used.
  const Bitmap* Peek(const Key& key) const {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second.bitmap;
  }

  template <class Make>
  const Bitmap& Get(const Key& key, Make make) {
    if (const Bitmap* kept = Find(key)) return *kept;
    Bitmap made = make();
    made.Survey();
    return Put(key, std::move(made));
  }

  // Keeps a bitmap that has been made and surveyed elsewhere, unless one is kept already. Each kept
  // bitmap has a stamp of its own, so that a texture made of it is not taken for a later one's.
  const Bitmap& Put(const Key& key, Bitmap made) {
    const auto [at, added] = entries.try_emplace(key, Entry{std::move(made), frame});
    if (added) {
      at->second.bitmap.stamp = {this, ++serial};
      bytes += at->second.bitmap.Bytes();
    }
    return at->second.bitmap;
  }

  // The same for a bitmap made before it is shown: it is not taken for one that an animation
  // passed through until it has been used, though the bound may still drop it first.
  void PutAhead(const Key& key, Bitmap made) {
    const auto [at, added] = entries.try_emplace(key, Entry{std::move(made), frame});
    if (!added) return;
    at->second.bitmap.stamp = {this, ++serial};
    at->second.ahead = true;
    bytes += at->second.bitmap.Bytes();
  }

  // Drops what an animation only passed through, and then the longest unused until the rest fits.
  // What this frame used always stays.
  void EndFrame(std::size_t budget) {
    for (auto at = entries.begin(); at != entries.end();) {
      const Entry& entry = at->second;
      const bool fleeting =
          !entry.ahead && entry.framesUsed < 3 && frame - entry.lastFrame > framesOfGrace;
      at = fleeting ? Drop(at) : std::next(at);
    }
    while (bytes > budget) {
      const auto oldest = std::ranges::min_element(
          entries, {}, [](const auto& entry) { return entry.second.lastFrame; });
      if (oldest->second.lastFrame == frame) break;
      Drop(oldest);
    }
    ++frame;
  }

  std::size_t Bytes() const { return bytes; }

 private:
  static constexpr int framesOfGrace = 120;

  struct Entry {
    Bitmap bitmap;
    std::int64_t lastFrame = 0;
    std::int64_t framesUsed = 1;
    bool ahead = false;  // made before it was shown, and not used since
  };
  using Entries = std::map<Key, Entry, std::less<>>;

  void Use(Entry& entry) {
    entry.ahead = false;
    if (std::exchange(entry.lastFrame, frame) != frame) ++entry.framesUsed;
  }

  typename Entries::iterator Drop(typename Entries::iterator at) {
    bytes -= at->second.bitmap.Bytes();
    return entries.erase(at);
  }

  Entries entries;
  std::size_t bytes = 0;
  std::int64_t frame = 0;
  std::uint64_t serial = 0;
};

}  // namespace craterwind::desktop
