// Where the pixels of a picture or a line of text go: the rules that every way of drawing shares,
// so that they all show the same.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "desktop/paint/brush.h"
#include "desktop/paint/fonts.h"

namespace craterwind::desktop {

inline constexpr float largestType = 600;  // pixels; larger text is magnified

inline Vec2 FlipOf(const Affine& transform) {
  return {std::copysign(1.0f, transform.xAxis.x), std::copysign(1.0f, transform.yAxis.y)};
}

// Maps a bitmap's pixels onto `box`.
inline Affine Over(const Bitmap& bitmap, Rect box) {
  return {{box.size.x / bitmap.Size().x, 0}, {0, box.size.y / bitmap.Size().y}, box.min};
}

// Its size does not depend on where it lies, so a picture that moves needs only one bitmap.
// Rounding up leaves no gap between neighbours.
inline Area Snap(Rect bounds) {
  const Area corner = Area::Nearest({bounds.min, {}});
  const Area size = Area::Nearest({{}, bounds.size + Vec2{0.45f, 0.45f}});
  return {corner.left, corner.top, corner.left + size.right, corner.top + size.bottom};
}

// The line, its size in pixels, bold, colour and outline.
using LineKey = std::tuple<std::string, float, bool, Pixel, Pixel>;

// A line of text as a bitmap made solid, and faded as a whole when it is laid, so that one bitmap
// serves for every step of a fade.
struct LinePlan {
  LineKey key;
  Font font;  // in pixels
  Color color;
  Color outline;
  Color fade;
  // Laid pixel for pixel with its corner there, or else placed by `placed`.
  bool plain = false;
  int left = 0;
  int top = 0;
  Vec2 corner;  // of the bitmap, in the text's units
  float unitsPerPixel = 1;

  Affine Placed(const draw::Text& text, const Bitmap& bitmap) const {
    return text.transform * Over(bitmap, {corner, bitmap.Size() * unitsPerPixel});
  }
};

// The line whatever its size.
inline LineKey AnySize(LineKey key) {
  std::get<1>(key) = 0;
  return key;
}

// Lays the line of `plan` from its bitmap at another size, scaled to its own: a stand-in until
// that is made, or a size step that the card scales.
inline void LayAtSize(LinePlan& plan, float fontSize) {
  const float textSize = plan.font.size * plan.unitsPerPixel;  // in the text's units
  const Vec2 at = plan.corner + Vec2{plan.unitsPerPixel, plan.unitsPerPixel} *
                                    static_cast<float>(Fonts::Padding(plan.font.size));
  plan.font.size = fontSize;
  std::get<1>(plan.key) = fontSize;
  plan.unitsPerPixel = textSize / fontSize;
  plan.corner = at - Vec2{plan.unitsPerPixel, plan.unitsPerPixel} *
                         static_cast<float>(Fonts::Padding(fontSize));
  plan.plain = false;
}

// In window pixels, as far as its outline reaches and a little beyond.
inline Rect LineBounds(const draw::Text& text, Fonts& fonts) {
  const Vec2 extent{fonts.Width(text.line, text.font), text.font.size * TextMetrics::lineHeight};
  return text.transform.Bounds(Rect{text.at, extent}.Grown(text.font.size / 4));
}

// The size in pixels at which the line is made.
inline Font LineFont(const draw::Text& text) {
  return {
      std::min(std::round(text.font.size * text.transform.yAxis.Length() * 32) / 32, largestType),
      text.font.bold};
}

// Made solid: the line's alpha fades its bitmap as a whole, and its outline keeps its share.
inline std::pair<Color, Color> SolidColors(const draw::Text& text) {
  Color color = text.color;
  Color outline = text.outline;
  color.a = 255;
  outline.a =
      static_cast<std::uint8_t>(std::min(outline.a * 255 / std::max<int>(text.color.a, 1), 255));
  return {color, outline};
}

// The key of the line's bitmap as PlanLine makes it, borrowing the line; none for a line that
// shows nothing.
using LineKeyView = std::tuple<std::string_view, float, bool, Pixel, Pixel>;
inline std::optional<LineKeyView> ShownLineKey(const draw::Text& text) {
  const Font font = LineFont(text);
  if (text.line.empty() || text.color.a == 0 || !(font.size >= 1)) return std::nullopt;
  const auto [color, outline] = SolidColors(text);
  return LineKeyView{text.line, font.size, font.bold, Premultiplied(color), Premultiplied(outline)};
}

// False for a line that shows nothing inside `clip`.
inline bool PlanLine(const draw::Text& text, Fonts& fonts, Area clip, LinePlan& plan) {
  const Vec2 scale{text.transform.xAxis.Length(), text.transform.yAxis.Length()};
  const Font font = LineFont(text);
  if (text.line.empty() || text.color.a == 0 || !(font.size >= 1)) return false;
  if (Area::Around(LineBounds(text, fonts)).Within(clip).Empty()) return false;

  plan.font = font;
  plan.fade = {255, 255, 255, text.color.a};
  std::tie(plan.color, plan.outline) = SolidColors(text);
  plan.key = {text.line, font.size, font.bold, Premultiplied(plan.color),
              Premultiplied(plan.outline)};

  const int padding = Fonts::Padding(font.size);
  plan.plain = Upright(text.transform) && FlipOf(text.transform) == Vec2{1, 1} &&
               std::abs(scale.x - scale.y) < scale.y * 0.002f && font.size < largestType;
  const Area corner = Area::Nearest({text.transform * text.at, {}});
  plan.left = corner.left - padding;
  plan.top = corner.top - padding;
  plan.unitsPerPixel = text.font.size / font.size;
  plan.corner =
      text.at - Vec2{plan.unitsPerPixel, plan.unitsPerPixel} * static_cast<float>(padding);
  return true;
}

}  // namespace craterwind::desktop
