#include "desktop/paint/picture_store.h"

#include "desktop/paint/svg.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr float mostPixels = 3840 * 2160;
constexpr float longestSide = 8192;
constexpr int cheapPixels = 128 * 128;  // rasterised in about a millisecond
constexpr int framesUntilSteady = 10;
constexpr float widestStandIn = 1.5f;  // as a ratio of sizes

// Upward, in steps of half an octave.
float Bucket(float scale) { return std::exp2(std::ceil(2 * std::log2(scale) - 0.05f) / 2); }

bool Near(int a, int b) {
  return static_cast<float>(std::max(a, b)) <= static_cast<float>(std::min(a, b)) * widestStandIn;
}

}  // namespace

const Bitmap& PictureStore::Snapped(const draw::Image& image, int width, int height) {
  const Key key = KeyOf(image, width, height);
  if (const Bitmap* exact = cache.Find(key)) return *exact;
  if (key.border > 0 || key.width * key.height <= cheapPixels) return Exact(key);
  if (const Bitmap* standIn = StandIn(key)) return *standIn;
  latest[key.picture] = key;
  return Exact(key);
}

const Bitmap& PictureStore::Loose(const draw::Image& image) {
  const Vec2 natural = image.picture->size;
  const Vec2 shown =
      image.box.size * Vec2{image.transform.xAxis.Length(), image.transform.yAxis.Length()};
  if (image.picture->slice > 0)
    return Exact(KeyOf(image, RoundToInt(shown.x), RoundToInt(shown.y)));
  // Sampling between pixels blurs; starting from finer ones makes up for it.
  const float fineness = image.glides ? 1.3f : 1;
  const Vec2 scale{Bucket(shown.x / natural.x * fineness), Bucket(shown.y / natural.y * fineness)};
  // Strokes keep their width only in a bitmap of the picture's own proportions.
  const float larger = std::max(scale.x, scale.y);
  const bool even = larger <= std::min(scale.x, scale.y) * 1.5f;
  const Vec2 size = even ? natural * larger : natural * scale;
  return Exact(KeyOf(image, RoundToInt(size.x), RoundToInt(size.y)));
}

void PictureStore::EndFrame(std::size_t budget) {
  std::erase_if(waiting, [](const auto& entry) { return !entry.second.askedAgain; });
  for (auto& [key, wait] : waiting) wait = {wait.frames + 1, false};
  cache.EndFrame(budget);
}

PictureStore::Key PictureStore::KeyOf(const draw::Image& image, int width, int height) {
  const auto wide = static_cast<float>(std::max(width, 1));
  const auto tall = static_cast<float>(std::max(height, 1));
  const float fit =
      std::min({1.0f, std::sqrt(mostPixels / (wide * tall)), longestSide / std::max(wide, tall)});
  Key key{image.picture, std::max(RoundToInt(wide * fit), 1), std::max(RoundToInt(tall * fit), 1)};
  if (image.picture->slice > 0) {
    const int border = RoundToInt(image.picture->slice * image.transform.yAxis.Length() * fit);
    key.border = std::max(std::min({border, key.width / 2, key.height / 2}), 1);
  }
  return key;
}

const Bitmap& PictureStore::Exact(const Key& key) {
  return cache.Get(key, [&] {
    const Picture& picture = *key.picture;
    if (key.border == 0) return Rasterise(picture, key.width, key.height);
    const Vec2 size = picture.size * (static_cast<float>(key.border) / picture.slice);
    const Bitmap& tile =
        Exact({&picture, std::max(RoundToInt(size.x), 1), std::max(RoundToInt(size.y), 1)});
    return StretchSliced(tile, key.border, key.width, key.height);
  });
}

const Bitmap* PictureStore::StandIn(const Key& key) {
  const auto known = latest.find(key.picture);
  if (known == latest.end()) return nullptr;
  const Key& other = known->second;
  if (!Near(other.width, key.width) || !Near(other.height, key.height)) return nullptr;
  Wait& wait = waiting[key];
  wait.askedAgain = true;
  return wait.frames < framesUntilSteady ? cache.Find(other) : nullptr;
}

}  // namespace craterwind::desktop
