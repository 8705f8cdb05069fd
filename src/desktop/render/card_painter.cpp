// The card's painter: a frame's draw list drawn through SDL's renderer into a kept texture, only
// where it changed, with its clips, masks, pixel buffers and fills; its pictures are drawn in
// card_pictures.cpp and its lines of text in card_text.cpp.
#include "desktop/render/card_painter.h"

#include <optional>

#include "desktop/paint/changes.h"
#include "desktop/render/card_shapes.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr Rect wholeTexture{{0, 0}, {1, 1}};
// All the type that the card keeps, its lines and its glyph pages, in frames' worth of bytes.
constexpr std::size_t framesOfGlyphs = 7;

}  // namespace

using card_shapes::Corners;
using card_shapes::ShownSize;
using card_shapes::Stepped;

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
  // Text has three parts: the lines' bitmaps, their textures and the glyph pages. Most lines are
  // drawn from the pages, which take what the other two leave of seven frames' worth. What a
  // battle names ahead for them, its numbers at every size that they pop through and rest at and
  // every character of its notices and controls, does not shrink with the window as a frame does:
  // in one of 1280x720 it took six frames' worth, and with less the pages gave up glyphs named
  // ahead before they showed, and drew them again then.
  const std::size_t lineBytes = std::min(lines.Bytes() + lineTextures.Bytes(), 2 * textBytes);
  glyphs.EndFrame(framesOfGlyphs * textBytes - lineBytes);
  std::erase_if(uploads, [](const auto& entry) { return entry.second.buffer.expired(); });
  return true;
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
