#include "desktop/render/card_painter.h"

#include <limits>
#include <optional>

#include "desktop/paint/changes.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr Rect wholeTexture{{0, 0}, {1, 1}};
constexpr int longestTile = 1024;  // pixels
// A gliding or turned picture this many pixels long or less is drawn from a larger size of it.
constexpr int tinyLoose = 32;
// What is foreseen is made on threads of its own, beside the picture worker's of a painter that
// may share the processor.
constexpr int foreseeingThreads = 2;

std::array<Vec2, 4> Corners(const Affine& transform, Rect box) {
  const Vec2 far = box.Max();
  return {transform * box.min, transform * Vec2{far.x, box.min.y}, transform * far,
          transform * Vec2{box.min.x, far.y}};
}

// The border of a sliced picture shown over `area`, in pixels, as the picture store has it.
int BorderOf(const draw::Image& image, Area area) {
  const int border = RoundToInt(image.picture->slice * image.transform.yAxis.Length());
  return std::max(std::min({border, area.Width() / 2, area.Height() / 2}), 1);
}

// The tile that a sliced picture's parts are stretched from: the whole picture, at the scale of
// its border.
PictureSize TileOf(const Picture& picture, int border) {
  const Vec2 size = picture.size * (static_cast<float>(border) / picture.slice);
  return {&picture, std::max(RoundToInt(size.x), 1), std::max(RoundToInt(size.y), 1)};
}

// The pixels that a gliding or turned picture covers, along its own sides: whether it rests.
std::pair<int, int> ShownSize(const draw::Image& image) {
  return {RoundToInt(image.box.size.x * image.transform.xAxis.Length()),
          RoundToInt(image.box.size.y * image.transform.yAxis.Length())};
}

// The size of an upright picture, or of a sliced one's tile, which the size steps choose for.
std::optional<PictureSize> Stepped(const draw::Image& image) {
  if (image.picture == nullptr || image.glides || !Upright(image.transform)) return std::nullopt;
  const Area area = Snap(image.transform.Bounds(image.box));
  if (image.picture->slice > 0) return TileOf(*image.picture, BorderOf(image, area));
  return PictureSize{image.picture, area.Width(), area.Height()};
}

}  // namespace

bool CardPainter::Paint(const DrawList& list, Vec2 window) {
  UploadForeseen();
  const Area size{0, 0, RoundToInt(window.x), RoundToInt(window.y)};
  const Changes changes{list, painted,
                        [this](const draw::Command& command) { return Rewritten(command); }, *fonts,
                        size};
  const bool resized = frame == nullptr || size.right != whole.right || size.bottom != whole.bottom;
  if (!resized && !Provisional() && Unchanged(changes)) return false;
  repainted.clear();
  if (resized || Provisional() || !FindChanges(changes, repainted)) {
    if (resized) {
      whole = size;
      frame = card.Make(whole.Width(), whole.Height(), true);
      layers.clear();
      stencils.clear();
    }
    repainted.assign({whole});
  }
  PrepareGlyphs(list);
  for (const Area area : repainted) DrawWithin(list, area);
  painted = list;
  const std::size_t frameBytes = std::size_t{4} * whole.Width() * whole.Height();
  pictures.EndFrame(frameBytes * framesOfPictures);
  const std::size_t textBytes = frameBytes * framesOfText;
  lines.EndFrame(textBytes);
  pictureTextures.EndFrame(frameBytes * framesOfPictures);
  steps.EndFrame();
  typeSteps.EndFrame();
  looseRests.EndFrame();
  lineTextures.EndFrame(textBytes);
  std::erase_if(lineSizes, [this](const LineKey& key) { return lines.Peek(key) == nullptr; });
  // Text has three shares: the lines' bitmaps, their textures and the glyph pages. Most lines
  // are drawn from the pages, which take what the other two leave: a battle's numbers, at the
  // sizes that they pop through and rest at, fill more than one share, and with less the pages
  // would give up glyphs and draw them again every few frames.
  const std::size_t lineBytes = std::min(lines.Bytes() + lineTextures.Bytes(), 2 * textBytes);
  glyphs.EndFrame(3 * textBytes - lineBytes);
  std::erase_if(uploads, [](const auto& entry) { return entry.second.buffer.expired(); });
  return true;
}

PictureSize CardPainter::RestingSize(const draw::Image& image) const {
  if (image.glides || !Upright(image.transform)) {
    const auto [width, height] = PictureStore::LooseSize(image);
    return {image.picture, width, height};
  }
  const Area area = Snap(image.transform.Bounds(image.box));
  return {image.picture, area.Width(), area.Height()};
}

void CardPainter::Foresee(const draw::Image& image) {
  // A sliced picture is stretched from a tile that depends on the area it covers.
  if (image.picture == nullptr || image.picture->slice > 0) return;
  const PictureSize size = RestingSize(image);
  if (pictureTextures.Find(size) != nullptr) return;
  // What is tiny and loose is drawn from a larger size of it that the card holds. One that has
  // none, as a mouth that a face shows small, is drawn at its own size, which is made now.
  const bool loose = image.glides || !Upright(image.transform);
  if (loose && std::max(size.width, size.height) <= tinyLoose) {
    const auto [larger, held] = pictureTextures.FindBetween(
        size, PictureSize{image.picture, std::numeric_limits<int>::max(), 0},
        [&](const PictureTexture& key) {
          const auto* other = std::get_if<PictureSize>(&key);
          return other != nullptr && other->height >= size.height;
        });
    if (held != nullptr) return;
  }
  pictures.MakeInBackground(foreseeingThreads);
  if (const Bitmap* bitmap = pictures.Foresee(image)) {
    TextureOf(*image.picture, *bitmap);
  } else {
    foreseen.push_back(image);
  }
}

void CardPainter::UploadForeseen() {
  std::erase_if(foreseen, [this](const draw::Image& image) {
    if (pictureTextures.Find(RestingSize(image)) != nullptr) return true;
    const Bitmap* bitmap = pictures.Foresee(image);
    if (bitmap != nullptr) TextureOf(*image.picture, *bitmap);
    return bitmap != nullptr;
  });
}

void CardPainter::Show() {
  if (frame == nullptr) return;
  card.Target(nullptr);
  card.Clip(whole);
  card.Copy(frame.get(), whole, whole, palette::white, {1, 1}, Blend::Replace);
  card.Present();
}

const Bitmap& CardPainter::ReadChanges() {
  if (frame == nullptr) return shown;
  if (shown.Width() != whole.Width() || shown.Height() != whole.Height()) {
    shown = Bitmap(whole.Width(), whole.Height());
    readAll = true;
  }
  card.Target(frame.get());
  if (std::exchange(readAll, false)) {
    card.Read(whole, shown);
  } else {
    for (const Area area : repainted) card.Read(area, shown);
  }
  return shown;
}

const Bitmap& CardPainter::Read() {
  readAll = true;
  return ReadChanges();
}

bool CardPainter::Rewritten(const draw::Command& command) const {
  // What stood in for its size in the last frame is drawn again, until it rests and is exact.
  if (const auto* image = std::get_if<draw::Image>(&command)) {
    if (image->picture == nullptr) return false;
    if (image->glides || !Upright(image->transform)) {
      return looseRests.AnyStoodIn() && image->picture->slice == 0 &&
             looseRests.StoodIn(image->picture, ShownSize(*image));
    }
    const std::optional<PictureSize> size = steps.AnyStoodIn() ? Stepped(*image) : std::nullopt;
    return size && steps.StoodIn(*size);
  }
  if (const auto* text = std::get_if<draw::Text>(&command)) {
    LinePlan plan;
    return typeSteps.AnyStoodIn() && PlanLine(*text, *fonts, whole, plan) &&
           typeSteps.StoodIn(plan);
  }
  const auto* pixels = std::get_if<draw::Pixels>(&command);
  if (pixels == nullptr || pixels->buffer == nullptr) return false;
  const auto upload = uploads.find(pixels->buffer.get());
  return upload == uploads.end() || upload->second.buffer.expired() ||
         upload->second.version != pixels->buffer->version;
}

void CardPainter::DrawWithin(const DrawList& list, Area area) {
  scopes.clear();
  card.Target(frame.get());
  SetClip(area);
  card.Fill(area, palette::night, Blend::Replace);
  for (const draw::Command& command : list) {
    std::visit([this](const auto& one) { Run(one); }, command);
  }
}

void CardPainter::SetClip(Area area) {
  clip = area;
  card.Clip(area);
}

SDL_Texture* CardPainter::TargetNow() {
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    if (scope->layer >= 0) return layers[static_cast<std::size_t>(scope->layer)].get();
  }
  return frame.get();
}

SDL_Texture* CardPainter::Layer(std::vector<Texture>& kept, int depth) {
  const auto at = static_cast<std::size_t>(depth);
  if (kept.size() <= at) kept.resize(at + 1);
  if (kept[at] == nullptr) kept[at] = card.Make(whole.Width(), whole.Height(), true);
  return kept[at].get();
}

void CardPainter::Lay(SDL_Texture* texture, Vec2 shown, const Affine& transform, Color tint,
                      std::optional<Vec2> textureSize) {
  // Half a pixel of the clear margin on each side gives the soft edge.
  const Rect reach = Rect{{}, shown}.Grown(0.5f);
  const Vec2 size = textureSize.value_or(shown + Vec2{2, 2});
  const Vec2 corner = reach.min + Vec2{1, 1};
  const Rect uv{{corner.x / size.x, corner.y / size.y},
                {reach.size.x / size.x, reach.size.y / size.y}};
  card.Quad(texture, Corners(transform, reach), uv, tint);
}

void CardPainter::DrawImage(const draw::Image& image) {
  if (image.picture == nullptr || image.tint.a == 0 || clip.Empty()) return;
  const Rect bounds = image.transform.Bounds(image.box);
  if (bounds.Empty() || Area::Around(bounds).Within(clip).Empty()) return;
  const Picture& picture = *image.picture;
  if (image.glides || !Upright(image.transform)) {
    DrawLoose(image);
    return;
  }
  const Area area = Snap(bounds);
  if (area.Empty()) return;
  if (picture.slice > 0) {
    DrawSliced(image, area);
    return;
  }
  const PictureSize exact{&picture, area.Width(), area.Height()};
  SDL_Texture* texture = pictureTextures.Find(exact);
  PictureSize size = steps.For(exact, texture != nullptr);
  if (size != exact) {
    texture = pictureTextures.Find(size);
  } else if (texture == nullptr && image.passing) {
    // What passes, as a blast's flash, changes size from its first frame: the step of its size,
    // which was made ahead with the others that it passes through, serves that frame too.
    if (SDL_Texture* step = pictureTextures.Find(StepOf(exact))) {
      size = StepOf(exact);
      texture = step;
    }
  }
  if (texture != nullptr) {
    card.Copy(texture, {1, 1, size.width + 1, size.height + 1}, area, image.tint,
              FlipOf(image.transform));
    return;
  }
  // The picture store may give a stand-in of another size until it has this one.
  const Bitmap& bitmap = pictures.Snapped(image, size.width, size.height);
  card.Copy(TextureOf(picture, bitmap), Inside(bitmap), area, image.tint, FlipOf(image.transform));
}

void CardPainter::DrawLoose(const draw::Image& image) {
  const Picture& picture = *image.picture;
  if (picture.slice > 0) {
    const Bitmap& bitmap = pictures.Loose(image);
    Lay(TextureOf(picture, bitmap), bitmap.Size(), image.transform * Over(bitmap, image.box),
        image.tint);
    return;
  }
  const auto [width, height] = PictureStore::LooseSize(image);
  PictureSize size{&picture, width, height};
  SDL_Texture* texture = pictureTextures.Find(size);
  // One that shrinks, as a puff of smoke, is drawn from a finer size of it that the card holds,
  // up to an octave finer, until it rests.
  if (!looseRests.Exact(&picture, ShownSize(image), texture != nullptr)) {
    const auto [finer, held] = pictureTextures.FindBetween(
        size, PictureSize{&picture, 2 * width + 1, 0}, [&](const PictureTexture& key) {
          const auto* other = std::get_if<PictureSize>(&key);
          return other != nullptr && other->height >= height && other->height <= 2 * height;
        });
    if (held != nullptr) {
      size = std::get<PictureSize>(*finer);
      texture = held;
    }
  }
  // What passes is judged by the size at which it is shown, as the minimap's copy of a blast,
  // whose own bitmap is larger by the picture store's steps and the fineness of gliding.
  const auto [shownWidth, shownHeight] = ShownSize(image);
  const int longest = image.passing ? std::max(shownWidth, shownHeight) : std::max(width, height);
  if (texture == nullptr && longest <= tinyLoose) {
    // An effect that the minimap shows beside the battle's own, a few pixels large, is drawn from
    // the smallest larger size of it that the card holds: at so few pixels the card's sampling
    // loses little, and each tiny size would be an upload of its own.
    const auto [larger, held] =
        pictureTextures.FindBetween(size, PictureSize{&picture, std::numeric_limits<int>::max(), 0},
                                    [&](const PictureTexture& key) {
                                      const auto* other = std::get_if<PictureSize>(&key);
                                      return other != nullptr && other->height >= height;
                                    });
    if (held != nullptr) {
      size = std::get<PictureSize>(*larger);
      texture = held;
    }
  }
  if (texture == nullptr) texture = TextureOf(picture, pictures.Loose(image));
  const Vec2 shown{static_cast<float>(size.width), static_cast<float>(size.height)};
  const Affine over{
      {image.box.size.x / shown.x, 0}, {0, image.box.size.y / shown.y}, image.box.min};
  Lay(texture, shown, image.transform * over, image.tint);
}

void CardPainter::DrawSliced(const draw::Image& image, Area area) {
  // Its border keeps its size: the tile's corners go over as they are, its edges and middle are
  // stretched, as StretchSliced does on the processor. A panel that swells is the same tile
  // stretched further, and one whose border changes with its scale takes a few tiles, finer than
  // it is shown.
  const Picture& picture = *image.picture;
  const int border = BorderOf(image, area);
  const PictureSize exact = TileOf(picture, border);
  SDL_Texture* texture = pictureTextures.Find(exact);
  PictureSize tile = steps.For(exact, texture != nullptr);
  if (const int longer = std::max(tile.width, tile.height); longer > longestTile) {
    // A border absurdly large for its picture is stretched from a tile of a sensible size.
    const auto fitted = [&](int length) {
      return std::max(static_cast<int>(std::int64_t{length} * longestTile / longer), 1);
    };
    tile = {&picture, fitted(tile.width), fitted(tile.height)};
  }
  if (tile != exact || texture == nullptr) {
    texture = pictureTextures.Of(card, tile, pictures.Whole(picture, tile.width, tile.height));
  }
  // Where the parts are cut, in the exact tile's pixels; in the texture past its clear margin.
  const auto cuts = [border](int exactLength, int tileLength, int length, int at) {
    const int kept = std::min({border, (exactLength - 1) / 2, length / 2});
    const float scale = static_cast<float>(tileLength) / static_cast<float>(exactLength);
    const auto inTexture = [&](int pixel) { return static_cast<float>(pixel) * scale + 1; };
    return std::pair{std::array{inTexture(0), inTexture(kept), inTexture(exactLength - kept),
                                inTexture(exactLength)},
                     std::array{at, at + kept, at + length - kept, at + length}};
  };
  const auto [fromX, toX] = cuts(exact.width, tile.width, area.Width(), area.left);
  const auto [fromY, toY] = cuts(exact.height, tile.height, area.Height(), area.top);
  // Mirrored about the area's middle.
  const Vec2 flip = FlipOf(image.transform);
  const auto onto = [&](int x, int y) {
    return Vec2{static_cast<float>(flip.x < 0 ? area.left + area.right - x : x),
                static_cast<float>(flip.y < 0 ? area.top + area.bottom - y : y)};
  };
  const Vec2 side{static_cast<float>(tile.width + 2), static_cast<float>(tile.height + 2)};
  std::array<TexturedQuad, 9> parts;
  for (std::size_t y = 0; y < 3; ++y) {
    for (std::size_t x = 0; x < 3; ++x) {
      const Vec2 from{fromX[x] / side.x, fromY[y] / side.y};
      const Vec2 to{fromX[x + 1] / side.x, fromY[y + 1] / side.y};
      parts[3 * y + x] = {{onto(toX[x], toY[y]), onto(toX[x + 1], toY[y]),
                           onto(toX[x + 1], toY[y + 1]), onto(toX[x], toY[y + 1])},
                          {from, to - from},
                          image.tint};
    }
  }
  card.Quads(texture, parts);
}

SDL_Texture* CardPainter::TextureOf(const Picture& picture, const Bitmap& bitmap) {
  // A sliced picture's bitmap depends on its border too.
  if (picture.slice > 0) return pictureTextures.Of(card, bitmap.stamp, bitmap);
  return pictureTextures.Of(card, PictureSize{&picture, bitmap.Width(), bitmap.Height()}, bitmap);
}

SDL_Texture* CardPainter::Uploaded(const std::shared_ptr<const PixelBuffer>& buffer) {
  Held& upload = uploads[buffer.get()];
  const int width = buffer->width;
  const int height = buffer->height;
  // A new buffer may have the address of one that is gone.
  const bool held = !upload.buffer.expired() && upload.width == width && upload.height == height;
  if (!held) upload = {buffer, buffer->version, width, height, card.Make(width, height, false)};
  const PixelBuffer::Part part =
      held ? ToReadAgain(*buffer, upload.version) : PixelBuffer::Part{0, 0, width, height};
  if (part.width <= 0 || part.height <= 0) return upload.texture.get();
  upload.version = buffer->version;
  // The buffer's rows go up, the texture's down.
  staging.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
  Pixel* to = staging.data();
  for (int y = part.y + part.height - 1; y >= part.y; --y, to += part.width) {
    const Color* from = buffer->pixels.data() + std::ptrdiff_t{y} * width + part.x;
    std::transform(from, from + part.width, to, Premultiplied);
  }
  const Area area{part.x, height - part.y - part.height, part.x + part.width, height - part.y};
  const bool all = part.width == width && part.height == height;
  card.Load(upload.texture.get(), area, staging.data(), part.width,
            all ? Upload::Buffer : Upload::BufferPart);
  return upload.texture.get();
}

void CardPainter::Run(const draw::Pixels& pixels) {
  const PixelBuffer* buffer = pixels.buffer.get();
  if (buffer == nullptr || buffer->width <= 0 || buffer->height <= 0 || clip.Empty()) return;
  if (std::ssize(buffer->pixels) < std::ptrdiff_t{buffer->width} * buffer->height) return;
  const Rect bounds = pixels.transform.Bounds(pixels.box);
  if (Area::Around(bounds).Within(clip).Empty()) return;
  SDL_Texture* texture = Uploaded(pixels.buffer);
  if (Upright(pixels.transform)) {
    card.Copy(texture, {0, 0, buffer->width, buffer->height}, Area::Nearest(bounds), pixels.tint,
              FlipOf(pixels.transform));
  } else {
    card.Quad(texture, Corners(pixels.transform, pixels.box), wholeTexture, pixels.tint);
  }
}

void CardPainter::Run(const draw::Fill& fill) {
  if (fill.color.a == 0 || fill.box.Empty() || clip.Empty()) return;
  const Rect bounds = fill.transform.Bounds(fill.box);
  // Rounding could make a hairline vanish.
  if (Upright(fill.transform) && std::min(bounds.size.x, bounds.size.y) >= 1) {
    card.Fill(Area::Nearest(bounds).Within(clip), fill.color);
  } else {
    card.FillTurned(fill.box, fill.transform, fill.color);
  }
}

bool CardPainter::PlanText(const draw::Text& text, Area within, LinePlan& plan, bool& stepped,
                           float& exact) {
  if (within.Empty() || !PlanLine(text, *fonts, within, plan)) return false;
  exact = plan.font.size;
  // A line that grows or shrinks, as a number that pops up, is drawn at a few sizes, which the
  // card scales: each size's glyphs serve every number that passes it.
  stepped = !typeSteps.Exact(plan);
  if (stepped) LayAtSize(plan, StepOf(plan.font.size));
  return true;
}

void CardPainter::PrepareGlyphs(const DrawList& list) {
  // The glyphs that the frame's lines lack are drawn before any line, so that they go to the card
  // together: a screen that first shows many lines, or a number that a second camera shows too,
  // uploads once for each page rather than once for each line.
  for (const draw::Command& command : list) {
    const auto* text = std::get_if<draw::Text>(&command);
    if (text == nullptr) continue;
    // Planned once, within the first area that shows it.
    for (const Area area : repainted) {
      LinePlan plan;
      bool stepped = false;
      float exact = 0;
      if (!PlanText(*text, area, plan, stepped, exact)) continue;
      if (plan.font.size <= GlyphAtlas::largestType) {
        fonts->Lay(text->line, plan.font, laid);
        const bool outlined = plan.outline.a > 0;
        for (const float swell : {Fonts::OutlineWidth(plan.font.size), 0.0f}) {
          if (swell > 0 && !outlined) continue;
          for (const LaidGlyph& glyph : laid) {
            GlyphAtlas::Placed placed;
            glyphs.Get(card, glyph, plan.font.size, swell, placed, stepped);
          }
        }
      }
      break;
    }
  }
  glyphs.Upload(card);
}

void CardPainter::Run(const draw::Text& text) {
  LinePlan plan;
  bool stepped = false;
  float exact = 0;
  if (!PlanText(text, clip, plan, stepped, exact)) return;
  if (DrawGlyphs(text, plan, stepped)) return;
  if (stepped && DrawFromFiner(text, plan, exact)) return;
  const Bitmap& bitmap = lines.Get(
      plan.key, [&] { return fonts->Render(text.line, plan.font, plan.color, plan.outline); });
  SDL_Texture* texture = lineTextures.Of(card, bitmap.stamp, bitmap);
  lineSizes.insert(plan.key);
  if (plan.plain) {
    const Area onto{plan.left, plan.top, plan.left + bitmap.Width(), plan.top + bitmap.Height()};
    card.Copy(texture, Inside(bitmap), onto, plan.fade);
  } else {
    Lay(texture, bitmap.Size(), plan.Placed(text, bitmap), plan.fade);
  }
}

bool CardPainter::DrawFromFiner(const draw::Text& text, const LinePlan& plan, float exact) {
  // The sizes of a line follow one another in the keys' order, among those of its other colours
  // and weights.
  LineKey from = plan.key;
  std::get<1>(from) = exact;
  for (auto at = lineSizes.lower_bound(from); at != lineSizes.end(); ++at) {
    const float size = std::get<1>(*at);
    if (std::get<0>(*at) != std::get<0>(from) || size > 2 * exact) break;
    LineKey atExact = *at;
    std::get<1>(atExact) = exact;
    if (atExact != from) continue;
    const Bitmap* bitmap = lines.Find(*at);
    SDL_Texture* texture = bitmap != nullptr ? lineTextures.Find(bitmap->stamp) : nullptr;
    if (texture == nullptr) continue;
    LinePlan held = plan;
    LayAtSize(held, size);
    Lay(texture, bitmap->Size(), held.Placed(text, *bitmap), plan.fade);
    return true;
  }
  return false;
}

bool CardPainter::DrawGlyphs(const draw::Text& text, const LinePlan& plan, bool scaled) {
  if (plan.font.size > GlyphAtlas::largestType) return false;
  // Glyph by glyph, a faded outline would show through the letters that lie on it: such a line's
  // glyphs are drawn solid on a texture of the line's own, which is faded as a whole, as the
  // painter fades its bitmap.
  const bool outlined = plan.outline.a > 0;
  const bool fadedWhole = outlined && plan.fade.a < 255;
  const Area box = fonts->Lay(text.line, plan.font, laid);
  // From the pixels of the line's bitmap, as the painter would paint it, to the window's.
  const Affine toWindow =
      plan.plain
          ? Affine{{1, 0}, {0, 1}, {static_cast<float>(plan.left), static_cast<float>(plan.top)}}
          : text.transform * Affine{{plan.unitsPerPixel, 0}, {0, plan.unitsPerPixel}, plan.corner};
  // Past the texture's clear margin.
  const Affine toTexture{{1, 0}, {0, 1}, {1, 1}};
  const Affine& toTarget = fadedWhole ? toTexture : toWindow;
  onPages.clear();
  const auto add = [&](float swell, Color tint) {
    const std::size_t pass = onPages.size();
    for (const LaidGlyph& glyph : laid) {
      GlyphAtlas::Placed placed;
      if (!glyphs.Get(card, glyph, plan.font.size, swell, placed, scaled)) return false;
      // The bitmap would cut off what lies outside it.
      const Area shown = placed.onto.Within(box);
      if (placed.page == nullptr || shown.Empty()) continue;
      const Vec2 from{static_cast<float>(placed.part.left + shown.left - placed.onto.left),
                      static_cast<float>(placed.part.top + shown.top - placed.onto.top)};
      const Vec2 size{static_cast<float>(shown.Width()), static_cast<float>(shown.Height())};
      // Half a pixel of the clear border on each side takes in all that a glyph shifted or placed
      // between pixels samples.
      const Rect shape =
          Rect{Vec2{static_cast<float>(shown.left), static_cast<float>(shown.top)} + placed.shift,
               size}
              .Grown(0.5f);
      const Rect part = Rect{from, size}.Grown(0.5f);
      constexpr float side = GlyphAtlas::pageSide;
      onPages.push_back(
          {placed.page, {Corners(toTarget, shape), {part.min / side, part.size / side}, tint}});
    }
    // Glyphs of one colour overlap alike in any order, so a pass goes page by page.
    std::stable_sort(onPages.begin() + static_cast<std::ptrdiff_t>(pass), onPages.end(),
                     [](const auto& one, const auto& other) { return one.first < other.first; });
    return true;
  };
  Color fill = plan.color;
  fill.a = fadedWhole ? 255 : plan.fade.a;
  if (outlined && !add(Fonts::OutlineWidth(plan.font.size), plan.outline)) return false;
  if (!add(0, fill)) return false;
  glyphs.Upload(card);
  const Area onLine{0, 0, box.Width() + 2, box.Height() + 2};
  if (fadedWhole) {
    card.Target(LineTarget(onLine));
    card.Clip(onLine);
    card.Fill(onLine, palette::clear, Blend::Replace);
  }
  // One draw for each run of glyphs on the same page; all outlines go under all letters.
  for (std::size_t first = 0; first < onPages.size();) {
    SDL_Texture* page = onPages[first].first;
    quads.clear();
    for (; first < onPages.size() && onPages[first].first == page; ++first) {
      quads.push_back(onPages[first].second);
    }
    card.Quads(page, quads);
  }
  if (fadedWhole) {
    card.Target(TargetNow());
    card.Clip(clip);
    const Vec2 shown{static_cast<float>(box.Width()), static_cast<float>(box.Height())};
    Lay(lineTarget.get(), shown, toWindow, plan.fade, lineTargetSize);
  }
  return true;
}

SDL_Texture* CardPainter::LineTarget(Area area) {
  // Kept and grown in steps, so that a few lines that fade share one.
  constexpr int step = 64;
  const auto fits = [](int length, float kept) { return static_cast<float>(length) <= kept; };
  if (lineTarget == nullptr || !fits(area.Width(), lineTargetSize.x) ||
      !fits(area.Height(), lineTargetSize.y)) {
    const auto grown = [&](int length, float kept) {
      return std::max((length + step - 1) / step * step, static_cast<int>(kept));
    };
    const int width = grown(area.Width(), lineTarget ? lineTargetSize.x : 0);
    const int height = grown(area.Height(), lineTarget ? lineTargetSize.y : 0);
    lineTarget = card.Make(width, height, true);
    lineTargetSize = {static_cast<float>(width), static_cast<float>(height)};
  }
  return lineTarget.get();
}

void CardPainter::Run(const draw::BeginClip& begin) {
  scopes.push_back({.outerClip = clip});
  SetClip(Area::Nearest(begin.window).Within(clip));
}

void CardPainter::Run(const draw::BeginMask& mask) {
  const Area area = Area::Around(mask.shape.transform.Bounds(mask.shape.box)).Within(clip);
  Scope scope{.outerClip = clip, .inside = mask.inside};
  if (area.Empty()) {
    scopes.push_back(scope);
    if (mask.inside) SetClip(area);
    return;
  }
  scope.masked = area;
  scope.layered = mask.inside ? area : clip;
  scope.layer = static_cast<int>(
      std::ranges::count_if(scopes, [](const Scope& one) { return one.layer >= 0; }));
  // The shape's coverage, in the alpha of a stencil.
  card.Target(Layer(stencils, scope.layer));
  SetClip(area);
  card.Fill(area, palette::clear, Blend::Replace);
  draw::Image shape = mask.shape;
  shape.tint = palette::white;
  DrawImage(shape);
  card.Target(Layer(layers, scope.layer));
  SetClip(scope.layered);
  card.Fill(scope.layered, palette::clear, Blend::Replace);
  scopes.push_back(scope);
}

void CardPainter::EndScope() {
  if (scopes.empty()) return;
  const Scope scope = scopes.back();
  scopes.pop_back();
  if (scope.layer >= 0) {
    SDL_Texture* layer = layers[static_cast<std::size_t>(scope.layer)].get();
    card.Target(layer);
    SetClip(scope.masked);
    card.Copy(stencils[static_cast<std::size_t>(scope.layer)].get(), scope.masked, scope.masked,
              palette::white, {1, 1}, scope.inside ? Blend::KeepIn : Blend::KeepOut);
    card.Target(TargetNow());
    SetClip(scope.layered);
    card.Copy(layer, scope.layered, scope.layered, palette::white);
  }
  SetClip(scope.outerClip);
}

}  // namespace craterwind::desktop
