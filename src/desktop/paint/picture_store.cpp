#include "desktop/paint/picture_store.h"

#include "desktop/paint/svg.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr float mostPixels = 3840 * 2160;
constexpr float longestSide = 8192;
constexpr int cheapPixels = 128 * 128;  // rasterised in about a millisecond
// Of the cheap ones that the worker could make, a frame makes this many pixels' worth itself: a
// puff that grows into a new size then costs no frame that waits or paints whole.
constexpr int cheapPixelsAFrame = 4 * cheapPixels;
// Of text, a frame makes about a line or two itself: a count or a timer that changes then shows on
// time, while a new screen full of text is made on the worker.
constexpr float cheapLinePixelsAFrame = 2 * cheapPixels;
constexpr int framesUntilSteady = 10;
constexpr float widestStandIn = 1.5f;  // as a ratio of sizes

// Upward, in that many steps an octave, but for a slack of a twentieth of a step.
float Bucket(float scale, float steps) {
  return std::exp2(std::ceil(steps * std::log2(scale) - 0.05f) / steps);
}
// A turned picture's samples cost more as its bitmap is finer than it is shown, its pixels taking
// more of the processor's caches: in half octaves its bitmap was up to 1.4 times as wide as shown,
// in quarters 1.2. A gliding one keeps half octaves, as Foreshow names them, and its effects' small
// debris then looks the same through the card, which draws it from a larger size that it holds.
constexpr float turnedSteps = 4;
constexpr float glidingSteps = 2;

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

const Bitmap* PictureStore::SnappedOrLater(const draw::Image& image, int width, int height) {
  if (worker == nullptr) return &Snapped(image, width, height);
  TakeMade();
  const Key key = KeyOf(image, width, height);
  if (const Bitmap* exact = cache.Find(key)) return exact;
  if (key.border > 0) return Sliced(key);
  // A zoom goes on with the size before until its size rests, as without the worker.
  if (const Bitmap* standIn = StandIn(key)) return standIn;
  return Later(key, image.passing);
}

bool PictureStore::StoodIn(const draw::Image& image) const {
  if (waiting.empty() || image.picture == nullptr || image.glides || !Upright(image.transform)) {
    return false;
  }
  const Area area = Snap(image.transform.Bounds(image.box));
  return !area.Empty() && waiting.contains(KeyOf(image, area.Width(), area.Height()));
}

const Bitmap* PictureStore::LooseOrLater(const draw::Image& image) {
  if (worker == nullptr) return &Loose(image);
  TakeMade();
  const Key key = LooseKey(image);
  if (const Bitmap* made = cache.Find(key)) return made;
  return key.border > 0 ? Sliced(key) : Later(key, image.passing);
}

// What passes leaves what a frame may make itself to what stays: it is made on the worker, and
// meanwhile another of its sizes, or nothing, stands in.
const Bitmap* PictureStore::Later(const Key& key, bool passing) {
  if (!passing && Affordable(key)) return &Exact(key);
  Order(key);
  const auto known = latest.find(key.picture);
  if (known != latest.end()) {
    if (const Bitmap* other = cache.Find(known->second)) return other;
  }
  // A blast's first smoke is better a frame late than the window standing still for it.
  if (!passing || waitForPassing) lacking = true;
  return nullptr;
}

// Stretching the tile costs a copy of the area, and the tile is made in the background. Until it
// is, the tile of another border stands in, scaled: a banner that swells needs a new tile in each
// frame, and the window would stand still for each.
const Bitmap* PictureStore::Sliced(const Key& key) {
  const Key tile = TileOf(key);
  if (cache.Find(tile) != nullptr || Affordable(tile)) {
    latestSliced[key.picture] = key;
    return &Exact(key);
  }
  Order(tile);
  orderedTiles.try_emplace(tile, key);
  const auto known = latestSliced.find(key.picture);
  if (known != latestSliced.end()) {
    if (const Bitmap* other = cache.Find(TileOf(known->second))) {
      Bitmap& standIn = standIns.emplace_back(
          StretchSliced(*other, known->second.border, key.border, key.width, key.height));
      standIn.Survey();
      return &standIn;
    }
  }
  lacking = true;
  return nullptr;
}

// Once a frame lacks a picture it is held anyway, and the worker makes the rest of it too.
bool PictureStore::Affordable(const Key& key) {
  const int pixels = key.width * key.height;
  if (lacking || pixels > cheapPixels || pixels > cheapPixelsLeft) return false;
  cheapPixelsLeft -= pixels;
  return true;
}

const Bitmap* PictureStore::LineOrLater(std::string_view line, LinePlan& plan, Fonts& fonts) {
  const auto render = [&] { return fonts.Render(line, plan.font, plan.color, plan.outline); };
  if (worker == nullptr) return &lines.Get(plan.key, render);
  TakeMade();
  if (const Bitmap* made = lines.Find(plan.key)) return made;
  if (Affordable(line, plan, fonts)) {
    latestLines[AnySize(plan.key)] = plan.font.size;
    return &lines.Get(plan.key, render);
  }
  Order(line, plan);
  // A line that swells, as a banner does, is a new line in each frame: until its own is made, the
  // last of its sizes is scaled to it.
  const auto known = latestLines.find(AnySize(plan.key));
  if (known != latestLines.end()) {
    LineKey other = plan.key;
    std::get<1>(other) = known->second;
    if (const Bitmap* made = lines.Find(other)) {
      LayAtSize(plan, known->second);
      return made;
    }
  }
  lacking = true;
  return nullptr;
}

bool PictureStore::Affordable(std::string_view line, const LinePlan& plan, Fonts& fonts) {
  const float pixels = fonts.Width(line, plan.font) * plan.font.size * TextMetrics::lineHeight;
  if (lacking || pixels > linePixelsLeft) return false;
  linePixelsLeft -= pixels;
  return true;
}

const Bitmap& PictureStore::Loose(const draw::Image& image) { return Exact(LooseKey(image)); }

const Bitmap* PictureStore::LooseKept(const draw::Image& image) const {
  const Key key = LooseKey(image);
  return key.border > 0 ? nullptr : cache.Peek(key);
}

std::pair<int, int> PictureStore::LooseSizeOnCard(const draw::Image& image) {
  const Key key = LooseKey(image, glidingSteps);
  return {key.width, key.height};
}

PictureStore::Key PictureStore::LooseKey(const draw::Image& image, float steps) {
  const Vec2 natural = image.picture->size;
  const Vec2 shown =
      image.box.size * Vec2{image.transform.xAxis.Length(), image.transform.yAxis.Length()};
  if (image.picture->slice > 0) return KeyOf(image, RoundToInt(shown.x), RoundToInt(shown.y));
  // Sampling between pixels blurs; starting from finer ones makes up for it.
  const float fineness = image.glides ? 1.3f : 1;
  if (steps <= 0) steps = image.glides ? glidingSteps : turnedSteps;
  const Vec2 scale{Bucket(shown.x / natural.x * fineness, steps),
                   Bucket(shown.y / natural.y * fineness, steps)};
  // Strokes keep their width only in a bitmap of the picture's own proportions.
  const float larger = std::max(scale.x, scale.y);
  const bool even = larger <= std::min(scale.x, scale.y) * 1.5f;
  const Vec2 size = even ? natural * larger : natural * scale;
  return KeyOf(image, RoundToInt(size.x), RoundToInt(size.y));
}

PictureStore::Key PictureStore::DrawnKey(const draw::Image& image) {
  if (image.glides || !Upright(image.transform)) return LooseKey(image);
  const Area area = Snap(image.transform.Bounds(image.box));
  return KeyOf(image, area.Width(), area.Height());
}

const Bitmap* PictureStore::Foresee(const draw::Image& image) {
  if (image.picture == nullptr || image.picture->slice > 0) return nullptr;
  const Key key = DrawnKey(image);
  if (key.width <= 0 || key.height <= 0) return nullptr;
  // Peeking leaves it as it was used: one that the frames use is kept, one that is only foreseen
  // is the first to go when the bound is reached.
  if (const Bitmap* kept = cache.Peek(key)) return kept;
  if (worker == nullptr) return &Exact(key);
  TakeMade();
  if (const Bitmap* kept = cache.Peek(key)) return kept;
  // What a frame has ordered comes all the same.
  if (foreseenKeys.contains(key) ||
      std::ranges::any_of(ordered, [&](const auto& entry) { return entry.second == key; })) {
    return nullptr;
  }
  const Picture& picture = *key.picture;
  foreseen.emplace(++lastTicket, key);
  foreseenKeys.insert(key);
  worker->Add({lastTicket,
               PictureWorker::Drawing{picture.Svg(), picture.size, key.width, key.height},
               /*ahead=*/true});
  return nullptr;
}

void PictureStore::KeepShown(const draw::Image& image) {
  if (image.picture == nullptr) return;
  const Key key = DrawnKey(image);
  if (key.width <= 0 || key.height <= 0) return;
  cache.Keep(key);
}

void PictureStore::KeepShown(const draw::Text& text) {
  if (const std::optional<LineKeyView> key = ShownLineKey(text)) lines.Keep(*key);
}

void PictureStore::MakeInBackground(int threads) {
  if (worker == nullptr) worker = std::make_unique<PictureWorker>(threads);
}

void PictureStore::Finish() {
  if (worker == nullptr) return;
  worker->Wait();
  takenThisFrame = false;
  TakeMade();
}

void PictureStore::Order(const Key& key) {
  if (std::ranges::any_of(ordered, [&](const auto& entry) { return entry.second == key; })) return;
  const Picture& picture = *key.picture;
  ordered.emplace(++lastTicket, key);
  worker->Add(
      {lastTicket, PictureWorker::Drawing{picture.Svg(), picture.size, key.width, key.height}});
}

void PictureStore::Order(std::string_view line, const LinePlan& plan) {
  if (!orderedLineKeys.insert(plan.key).second) return;
  orderedLines.emplace(++lastTicket, plan.key);
  worker->Add(
      {lastTicket, PictureWorker::Line{std::string(line), plan.font, plan.color, plan.outline}});
}

// Once a frame, before its first picture, so that all of the frame sees the same.
void PictureStore::TakeMade() {
  if (std::exchange(takenThisFrame, true)) return;
  for (PictureWorker::Made& made : worker->TakeMade()) {
    if (const auto line = orderedLines.find(made.ticket); line != orderedLines.end()) {
      lines.Put(line->second, std::move(made.bitmap));
      latestLines[AnySize(line->second)] = std::get<1>(line->second);
      arrivedSinceFrame = true;
      orderedLineKeys.erase(line->second);
      orderedLines.erase(line);
      continue;
    }
    if (const auto ahead = foreseen.find(made.ticket); ahead != foreseen.end()) {
      // It changes nothing that a frame showed, so no frame is painted again for it.
      cache.PutAhead(ahead->second, std::move(made.bitmap));
      // It may stand in for a size near it, as one that a frame ordered would.
      latest.try_emplace(ahead->second.picture, ahead->second);
      foreseenKeys.erase(ahead->second);
      foreseen.erase(ahead);
      continue;
    }
    const auto order = ordered.find(made.ticket);
    if (order == ordered.end()) continue;
    cache.Put(order->second, std::move(made.bitmap));
    arrivedSinceFrame = true;
    latest[order->second.picture] = order->second;
    if (const auto tile = orderedTiles.find(order->second); tile != orderedTiles.end()) {
      latestSliced[tile->first.picture] = tile->second;
      orderedTiles.erase(tile);
    }
    waiting.erase(order->second);
    ordered.erase(order);
  }
}

void PictureStore::EndFrame(std::size_t budget, std::size_t linesBudget) {
  incomplete = std::exchange(lacking, false);
  cheapPixelsLeft = cheapPixelsAFrame;
  linePixelsLeft = cheapLinePixelsAFrame;
  takenThisFrame = false;
  arrivedSinceFrame = false;
  std::erase_if(waiting, [](const auto& entry) { return !entry.second.askedAgain; });
  for (auto& [key, wait] : waiting) wait = {wait.frames + 1, false};
  standIns.clear();
  cache.EndFrame(budget);
  lines.EndFrame(linesBudget);
  ForgetDroppedLines();
}

// The lines that are no longer kept are forgotten once there are twice as many as there were
// kept the last time, which costs a frame next to nothing.
void PictureStore::ForgetDroppedLines() {
  if (latestLines.size() < linesToForgetAt) return;
  std::erase_if(latestLines, [this](const auto& entry) {
    LineKey kept = entry.first;
    std::get<1>(kept) = entry.second;
    return lines.Peek(kept) == nullptr;
  });
  linesToForgetAt = std::max(2 * latestLines.size(), leastLinesToForget);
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

PictureStore::Key PictureStore::TileOf(const Key& key) {
  const Picture& picture = *key.picture;
  const Vec2 size = picture.size * (static_cast<float>(key.border) / picture.slice);
  return {&picture, std::max(RoundToInt(size.x), 1), std::max(RoundToInt(size.y), 1)};
}

const Bitmap& PictureStore::Exact(const Key& key) {
  return cache.Get(key, [&] {
    if (key.border == 0) return Rasterise(*key.picture, key.width, key.height);
    return StretchSliced(Exact(TileOf(key)), key.border, key.width, key.height);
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
