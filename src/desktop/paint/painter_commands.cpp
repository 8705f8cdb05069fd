// How the painter runs each command of a list within its clip: a picture, a buffer of pixels, a
// fill or a line of text becomes a stroke, and a clip or a mask opens a scope that its end closes.
#include <algorithm>
#include <memory>
#include <optional>

#include "desktop/paint/changes.h"
#include "desktop/paint/painter.h"
#include "desktop/paint/placement.h"

namespace craterwind::desktop {
namespace {

// A bitmap that fits is copied, which is several times cheaper.
Stroke Cover(const Bitmap& bitmap, Area area, Color tint, Vec2 flip) {
  if (bitmap.Width() == area.Width() && bitmap.Height() == area.Height() && flip == Vec2{1, 1}) {
    return stroke::Copy{&bitmap, area.left, area.top, tint};
  }
  return stroke::Stretch{&bitmap, bitmap.Whole(), area, tint, flip};
}

}  // namespace

std::optional<Stroke> Painter::ImageStroke(const draw::Image& image, Area within) {
  if (image.picture == nullptr || image.tint.a == 0) return std::nullopt;
  const Rect bounds = image.transform.Bounds(image.box);
  if (bounds.Empty() || Area::Around(bounds).Within(within).Empty()) return std::nullopt;
  if (image.glides || !Upright(image.transform)) {
    const Bitmap* bitmap = pictures.LooseOrLater(image);
    if (bitmap == nullptr) return std::nullopt;
    return stroke::Place{bitmap, image.transform * Over(*bitmap, image.box), image.tint};
  }
  const Area area = Snap(bounds);
  if (area.Empty()) return std::nullopt;
  // Missing only while the worker makes it; the window then goes on showing the frame before.
  const Bitmap* bitmap = pictures.SnappedOrLater(image, area.Width(), area.Height());
  if (bitmap == nullptr) return std::nullopt;
  return Cover(*bitmap, area, image.tint, FlipOf(image.transform));
}

void Painter::Run(const draw::Image& image) {
  if (const std::optional<Stroke> stroke = ImageStroke(image, clip)) strokes.Add(clip, *stroke);
}

const Bitmap& Painter::Uploaded(const std::shared_ptr<const PixelBuffer>& buffer) {
  Upload& upload = uploads[buffer.get()];
  // A new buffer may have the address of one that is gone.
  const bool held = !upload.buffer.expired() && upload.bitmap.Width() == buffer->width &&
                    upload.bitmap.Height() == buffer->height;
  if (!held) upload = {buffer, buffer->version, Bitmap(buffer->width, buffer->height)};
  const PixelBuffer::Part part = held ? ToReadAgain(*buffer, upload.version)
                                      : PixelBuffer::Part{0, 0, buffer->width, buffer->height};
  if (part.width <= 0 || part.height <= 0) return upload.bitmap;
  upload.version = buffer->version;
  for (int y = part.y; y < part.y + part.height; ++y) {
    const Color* from = buffer->pixels.data() + std::ptrdiff_t{y} * buffer->width + part.x;
    std::transform(from, from + part.width, upload.bitmap.Row(buffer->height - 1 - y) + part.x,
                   Premultiplied);
  }
  upload.bitmap.Survey();
  return upload.bitmap;
}

const Bitmap* Painter::UploadedOf(const draw::Pixels& pixels) {
  const PixelBuffer* buffer = pixels.buffer.get();
  if (buffer == nullptr || buffer->width <= 0 || buffer->height <= 0) return nullptr;
  if (std::ssize(buffer->pixels) < std::ptrdiff_t{buffer->width} * buffer->height) return nullptr;
  return &Uploaded(pixels.buffer);
}

void Painter::Run(const draw::Pixels& pixels) {
  const Bitmap* uploaded = UploadedOf(pixels);
  if (uploaded == nullptr) return;
  const Bitmap& bitmap = *uploaded;
  if (Upright(pixels.transform)) {
    strokes.Add(clip, Cover(bitmap, Area::Nearest(pixels.transform.Bounds(pixels.box)), pixels.tint,
                            FlipOf(pixels.transform)));
  } else {
    strokes.Add(clip,
                stroke::Place{&bitmap, pixels.transform * Over(bitmap, pixels.box), pixels.tint});
  }
}

void Painter::Run(const draw::Fill& fill) {
  if (fill.color.a == 0 || fill.box.Empty()) return;
  const Rect bounds = fill.transform.Bounds(fill.box);
  // Rounding could make a hairline vanish.
  if (Upright(fill.transform) && std::min(bounds.size.x, bounds.size.y) >= 1) {
    strokes.Add(clip, stroke::Fill{Area::Nearest(bounds), fill.color});
  } else {
    strokes.Add(clip, stroke::FillTurned{fill.box, fill.transform, fill.color});
  }
}

void Painter::Run(const draw::Text& text) {
  LinePlan plan;
  if (!PlanLine(text, *fonts, clip, plan)) return;
  // Missing only while the worker makes it, as a picture may be.
  const Bitmap* bitmap = pictures.LineOrLater(text.line, plan, *fonts);
  if (bitmap == nullptr) return;
  if (plan.plain) {
    strokes.Add(clip, stroke::Copy{bitmap, plan.left, plan.top, plan.fade});
  } else {
    strokes.Add(clip, stroke::Place{bitmap, plan.Placed(text, *bitmap), plan.fade});
  }
}

void Painter::Run(const draw::BeginClip& begin) {
  scopes.push_back({.outerClip = clip});
  clip = Area::Nearest(begin.window).Within(clip);
}

// What follows is painted as usual; at the end the frame is put back where the mask forbids it.
void Painter::Run(const draw::BeginMask& mask) {
  const Area area = Area::Around(mask.shape.transform.Bounds(mask.shape.box)).Within(clip);
  Scope& scope = scopes.emplace_back(Scope{.outerClip = clip});
  if (mask.inside) clip = area;
  if (area.Empty()) return;
  draw::Image shape = mask.shape;
  shape.tint = palette::white;
  shape.transform.origin -= {static_cast<float>(area.left), static_cast<float>(area.top)};
  scope.mask =
      strokes.BeginMask(area, mask.inside, ImageStroke(shape, {0, 0, area.Width(), area.Height()}));
}

void Painter::EndScope() {
  if (scopes.empty()) return;
  const Scope& scope = scopes.back();
  if (scope.mask) strokes.EndMask(*scope.mask);
  clip = scope.outerClip;
  scopes.pop_back();
}

}  // namespace craterwind::desktop
