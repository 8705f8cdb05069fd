#include "desktop/paint/painter.h"

#include <optional>

#include "desktop/paint/blend.h"

namespace craterwind::desktop {
namespace {

// The caches may hold this many frames' worth of pixels: 25 MiB and 3.5 MiB at 1280x720.
constexpr std::size_t framesOfPictures = 7;
constexpr std::size_t framesOfText = 1;
constexpr float largestType = 600;  // pixels; larger text is magnified
// Areas this close are painted as one, and beyond this share of the frame it is painted whole.
constexpr int nearby = 16;
constexpr double mostOfTheFrame = 0.6;

Vec2 FlipOf(const Affine& transform) {
  return {std::copysign(1.0f, transform.xAxis.x), std::copysign(1.0f, transform.yAxis.y)};
}

// Maps a bitmap's pixels onto `box`.
Affine Over(const Bitmap& bitmap, Rect box) {
  return {{box.size.x / bitmap.Size().x, 0}, {0, box.size.y / bitmap.Size().y}, box.min};
}

// Its size does not depend on where it lies, so a picture that moves needs only one bitmap.
// Rounding up leaves no gap between neighbours.
Area Snap(Rect bounds) {
  const Area corner = Area::Nearest({bounds.min, {}});
  const Area size = Area::Nearest({{}, bounds.size + Vec2{0.45f, 0.45f}});
  return {corner.left, corner.top, corner.left + size.right, corner.top + size.bottom};
}

// A bitmap that fits is copied, which is several times cheaper.
void Cover(Brush& brush, const Bitmap& bitmap, Area area, Color tint, Vec2 flip) {
  if (bitmap.Width() == area.Width() && bitmap.Height() == area.Height() && flip == Vec2{1, 1}) {
    brush.Copy(bitmap, area.left, area.top, tint);
  } else {
    brush.Stretch(bitmap, bitmap.Whole(), area, tint, flip);
  }
}

// Where a command may leave paint, or none for one that changes how others paint.
std::optional<Rect> Reach(const draw::Command& command, Fonts& fonts) {
  if (const auto* image = std::get_if<draw::Image>(&command)) {
    return image->transform.Bounds(image->box);
  }
  if (const auto* pixels = std::get_if<draw::Pixels>(&command)) {
    return pixels->transform.Bounds(pixels->box);
  }
  if (const auto* fill = std::get_if<draw::Fill>(&command)) {
    return fill->transform.Bounds(fill->box);
  }
  if (const auto* text = std::get_if<draw::Text>(&command)) {
    const Vec2 extent{fonts.Width(text->line, text->font),
                      text->font.size * TextMetrics::lineHeight};
    // The outline and the bitmap's padding reach beyond the line box.
    return text->transform.Bounds(Rect{text->at, extent}.Grown(text->font.size / 2 + 2));
  }
  return std::nullopt;
}

Area Union(Area one, Area other) {
  return {std::min(one.left, other.left), std::min(one.top, other.top),
          std::max(one.right, other.right), std::max(one.bottom, other.bottom)};
}

bool Near(Area one, Area other) {
  return one.left <= other.right + nearby && other.left <= one.right + nearby &&
         one.top <= other.bottom + nearby && other.top <= one.bottom + nearby;
}

// Joins the areas that overlap or nearly do, until none do.
void Merge(std::vector<Area>& areas) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t one = 0; one < areas.size(); ++one) {
      for (std::size_t other = one + 1; other < areas.size(); ++other) {
        if (!Near(areas[one], areas[other])) continue;
        areas[one] = Union(areas[one], areas[other]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(other));
        joined = true;
        --other;
      }
    }
  }
}

}  // namespace

bool Painter::Paint(const DrawList& list, Vec2 window) {
  if (UpToDate(list, window)) return false;
  repainted.clear();
  if (frame.Size() != window || !FindChanges(list, repainted)) {
    if (frame.Size() != window) frame = Bitmap(RoundToInt(window.x), RoundToInt(window.y));
    repainted.assign({frame.Whole()});
  }
  for (const Area area : repainted) PaintWithin(list, area);
  brush.clip = frame.Whole();
  painted = list;
  pictures.EndFrame(frame.Bytes() * framesOfPictures);
  lines.EndFrame(frame.Bytes() * framesOfText);
  std::erase_if(uploads, [](const auto& entry) { return entry.second.buffer.expired(); });
  return true;
}

void Painter::PaintWithin(const DrawList& list, Area area) {
  scopes.clear();
  brush.clip = area;
  brush.Fill(area, palette::night);
  for (const draw::Command& command : list) {
    std::visit([this](const auto& one) { Run(one); }, command);
  }
}

bool Painter::Rewritten(const draw::Command& command) const {
  const auto* pixels = std::get_if<draw::Pixels>(&command);
  if (pixels == nullptr || pixels->buffer == nullptr) return false;
  const auto upload = uploads.find(pixels->buffer.get());
  return upload == uploads.end() || upload->second.buffer.expired() ||
         upload->second.version != pixels->buffer->version;
}

bool Painter::FindChanges(const DrawList& list, std::vector<Area>& areas) const {
  if (pictures.Provisional()) return false;
  const auto same = [&](std::size_t now, std::size_t before) {
    return now < list.size() && before < painted.size() && list[now] == painted[before] &&
           !Rewritten(list[now]);
  };
  const auto add = [&](const draw::Command& command) {
    const std::optional<Rect> reach = Reach(command, *fonts);
    if (!reach) return false;
    const Area area = Area::Around(*reach).Within(frame.Whole());
    if (!area.Empty()) areas.push_back(area);
    return true;
  };
  // The commands that both lists share, in the same order, paint a pixel that none of the others
  // cover, before or after, as they did, as long as no clip or mask is among the others. A command
  // that differs is followed by a short look ahead for the next that both share.
  constexpr std::size_t lookAhead = 8;
  std::size_t now = 0;
  std::size_t before = 0;
  while (now < list.size() || before < painted.size()) {
    if (same(now, before)) {
      ++now;
      ++before;
      continue;
    }
    std::size_t skip = 1;
    while (skip <= lookAhead && !same(now + skip, before) && !same(now, before + skip)) ++skip;
    const bool added = skip <= lookAhead && same(now + skip, before);
    const bool dropped = skip <= lookAhead && !added;
    for (std::size_t count = added ? skip : 1; !dropped && count > 0 && now < list.size();
         --count) {
      if (!add(list[now++])) return false;
    }
    for (std::size_t count = dropped ? skip : 1; !added && count > 0 && before < painted.size();
         --count) {
      if (!add(painted[before++])) return false;
    }
  }
  Merge(areas);
  double covered = 0;
  for (const Area area : areas) covered += double{1} * area.Width() * area.Height();
  return covered <= mostOfTheFrame * frame.Width() * frame.Height();
}

bool Painter::UpToDate(const DrawList& list, Vec2 window) const {
  const auto rewritten = [](const auto& entry) {
    const auto buffer = entry.second.buffer.lock();
    return buffer != nullptr && buffer->version != entry.second.version;
  };
  return frame.Size() == window && !Provisional() && list == painted &&
         std::ranges::none_of(uploads, rewritten);
}

void Painter::PaintImage(Brush& onto, const draw::Image& image) {
  if (image.picture == nullptr || image.tint.a == 0) return;
  const Rect bounds = image.transform.Bounds(image.box);
  if (bounds.Empty() || Area::Around(bounds).Within(onto.clip).Empty()) return;
  if (image.glides || !Upright(image.transform)) {
    const Bitmap* bitmap = pictures.LooseOrLater(image);
    if (bitmap != nullptr)
      onto.Place(*bitmap, image.transform * Over(*bitmap, image.box), image.tint);
    return;
  }
  const Area area = Snap(bounds);
  if (area.Empty()) return;
  // Missing only while the worker makes it; the window then goes on showing the frame before.
  const Bitmap* bitmap = pictures.SnappedOrLater(image, area.Width(), area.Height());
  if (bitmap != nullptr) Cover(onto, *bitmap, area, image.tint, FlipOf(image.transform));
}

const Bitmap& Painter::Uploaded(const std::shared_ptr<const PixelBuffer>& buffer) {
  Upload& upload = uploads[buffer.get()];
  // A new buffer may have the address of one that is gone.
  if (!upload.buffer.expired() && upload.version == buffer->version) return upload.bitmap;
  upload = {buffer, buffer->version, Bitmap(buffer->width, buffer->height)};
  const Color* from = buffer->pixels.data();
  for (int y = buffer->height - 1; y >= 0; --y, from += buffer->width) {
    std::transform(from, from + buffer->width, upload.bitmap.Row(y), Premultiplied);
  }
  upload.bitmap.Survey();
  return upload.bitmap;
}

void Painter::Run(const draw::Pixels& pixels) {
  const PixelBuffer* buffer = pixels.buffer.get();
  if (buffer == nullptr || buffer->width <= 0 || buffer->height <= 0) return;
  if (std::ssize(buffer->pixels) < std::ptrdiff_t{buffer->width} * buffer->height) return;
  const Bitmap& bitmap = Uploaded(pixels.buffer);
  if (Upright(pixels.transform)) {
    Cover(brush, bitmap, Area::Nearest(pixels.transform.Bounds(pixels.box)), pixels.tint,
          FlipOf(pixels.transform));
  } else {
    brush.Place(bitmap, pixels.transform * Over(bitmap, pixels.box), pixels.tint);
  }
}

void Painter::Run(const draw::Fill& fill) {
  if (fill.color.a == 0 || fill.box.Empty()) return;
  const Rect bounds = fill.transform.Bounds(fill.box);
  // Rounding could make a hairline vanish.
  if (Upright(fill.transform) && std::min(bounds.size.x, bounds.size.y) >= 1) {
    brush.Fill(Area::Nearest(bounds), fill.color);
  } else {
    brush.FillTurned(fill.box, fill.transform, fill.color);
  }
}

void Painter::Run(const draw::Text& text) {
  const Vec2 scale{text.transform.xAxis.Length(), text.transform.yAxis.Length()};
  const Font font{std::min(std::round(text.font.size * scale.y * 32) / 32, largestType),
                  text.font.bold};
  if (text.line.empty() || text.color.a == 0 || !(font.size >= 1)) return;
  const Vec2 extent{fonts->Width(text.line, text.font), text.font.size * TextMetrics::lineHeight};
  const Rect bounds = text.transform.Bounds(Rect{text.at, extent}.Grown(text.font.size / 4));
  if (Area::Around(bounds).Within(brush.clip).Empty()) return;

  // The bitmap is made solid and faded as a whole, so one serves for every step of a fade.
  const Color fade{255, 255, 255, text.color.a};
  Color color = text.color;
  Color outline = text.outline;
  color.a = 255;
  outline.a = static_cast<std::uint8_t>(std::min(outline.a * 255 / fade.a, 255));
  const Bitmap& bitmap =
      lines.Get({text.line, font.size, font.bold, Premultiplied(color), Premultiplied(outline)},
                [&] { return fonts->Render(text.line, font, color, outline); });

  const int padding = Fonts::Padding(font.size);
  const bool plain = Upright(text.transform) && FlipOf(text.transform) == Vec2{1, 1} &&
                     std::abs(scale.x - scale.y) < scale.y * 0.002f && font.size < largestType;
  if (plain) {
    const Area corner = Area::Nearest({text.transform * text.at, {}});
    brush.Copy(bitmap, corner.left - padding, corner.top - padding, fade);
    return;
  }
  const float unitsPerPixel = text.font.size / font.size;
  const Vec2 corner = text.at - Vec2{unitsPerPixel, unitsPerPixel} * static_cast<float>(padding);
  brush.Place(bitmap, text.transform * Over(bitmap, {corner, bitmap.Size() * unitsPerPixel}), fade);
}

void Painter::Run(const draw::BeginClip& clip) {
  scopes.push_back({.outerClip = brush.clip});
  brush.clip = Area::Nearest(clip.window).Within(brush.clip);
}

// What follows is painted as usual; at the end the frame is put back where the mask forbids it.
void Painter::Run(const draw::BeginMask& mask) {
  const Area area = Area::Around(mask.shape.transform.Bounds(mask.shape.box)).Within(brush.clip);
  Scope& scope = scopes.emplace_back(Scope{.outerClip = brush.clip, .inside = mask.inside});
  if (mask.inside) brush.clip = area;
  if (area.Empty()) return;
  scope.masked = area;
  scope.shape = scope.before = Bitmap(area.Width(), area.Height());
  for (int y = area.top; y < area.bottom; ++y) {
    std::copy_n(frame.Row(y) + area.left, area.Width(), scope.before.Row(y - area.top));
  }
  draw::Image shape = mask.shape;
  shape.tint = palette::white;
  shape.transform.origin -= {static_cast<float>(area.left), static_cast<float>(area.top)};
  Brush stencil(scope.shape);
  PaintImage(stencil, shape);
}

void Painter::EndScope() {
  if (scopes.empty()) return;
  const Scope& scope = scopes.back();
  for (int y = 0; y < scope.masked.Height(); ++y) {
    Pixel* row = frame.Row(scope.masked.top + y) + scope.masked.left;
    for (int x = 0; x < scope.masked.Width(); ++x) {
      const unsigned covered = scope.shape.Row(y)[x] >> 24;
      const unsigned forbidden = scope.inside ? 255 - covered : covered;
      if (forbidden > 0) row[x] = Mixed(row[x], scope.before.Row(y)[x], forbidden);
    }
  }
  brush.clip = scope.outerClip;
  scopes.pop_back();
}

}  // namespace craterwind::desktop
