// How the card draws lines of text: glyph by glyph from its pages, at a size's step while a line
// changes size, through a target of its own for a line that fades with an outline, and whole from
// bitmaps for type too large for the pages.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "desktop/render/card_painter.h"
#include "desktop/render/card_shapes.h"

namespace craterwind::desktop {

using card_shapes::Corners;

bool CardPainter::PlanText(const draw::Text& text, Area within, LinePlan& plan, bool& stepped,
                           float& exact) {
  if (within.Empty() || !PlanLine(text, *fonts, within, plan)) return false;
  exact = plan.font.size;
  // A line that grows or shrinks, as a number that pops up, is drawn at a few sizes, which the
  // card scales: each size's glyphs serve every number that passes it.
  stepped = !typeSteps.Exact(plan);
  // And so is one kept whole that comes into view at another size, as a banner that pops in.
  if (!stepped && typeSteps.CameIntoView(plan) &&
      WholeFor(plan, plan.font.size, false) == nullptr &&
      WholeFor(plan, plan.font.size, true) != nullptr) {
    typeSteps.Defer(plan);
    stepped = true;
  }
  // What comes into view while it pops, as a number on its first frame, at a size whose glyphs the
  // pages lack, is drawn at its size's step where they hold that one (named ahead), until it rests.
  if (!stepped && typeSteps.CameIntoView(plan) && plan.font.size >= GlyphAtlas::smallestType &&
      plan.font.size <= GlyphAtlas::largestType && !Holds(text.line, plan, plan.font.size, false) &&
      Holds(text.line, plan, StepOf(plan.font.size), true)) {
    typeSteps.Defer(plan);
    stepped = true;
  }
  // Type this small, as the minimap's copy of a number that pops up, is drawn from the glyphs of
  // the smallest size on the pages, which the card scales down: at so few pixels that looks the
  // same, and each tiny size would be glyphs of its own.
  if (plan.font.size < GlyphAtlas::smallestType) {
    LayAtSize(plan, GlyphAtlas::smallestType);
    stepped = true;
  } else if (stepped) {
    LayAtSize(plan, StepOf(plan.font.size));
  }
  return true;
}

bool CardPainter::Holds(std::string_view line, const LinePlan& plan, float size, bool scaled) {
  fonts->Lay(line, {size, plan.font.bold}, held);
  const bool outlined = plan.outline.a > 0;
  return std::ranges::all_of(held, [&](const LaidGlyph& glyph) {
    return (!outlined || glyphs.Holds(glyph, size, Fonts::OutlineWidth(size), scaled)) &&
           glyphs.Holds(glyph, size, 0, scaled);
  });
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
      if (plan.font.size <= GlyphAtlas::largestType && WholeFor(plan, exact, stepped) == nullptr) {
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

void CardPainter::ForeseeType(const Foreshow::Type& type) {
  const draw::Text& text = type.text;
  if (type.kept == Foreshow::Kept::Whole) {
    const float rest = std::round(text.font.size * 32) / 32;
    ForeseeWhole(text, rest);
    if (type.most > rest) ForeseeWhole(text, StepOf(type.most));
    return;
  }
  const bool outlined = text.outline.a > 0;
  const auto make = [&](float size, bool scaled) {
    if (!(size >= 1) || size > GlyphAtlas::largestType) return;
    fonts->Lay(text.line, {size, text.font.bold}, laid);
    // At rest its pens may stand at any phase of a pixel, as the characters before them change.
    const int phases = scaled ? 1 : GlyphAtlas::phasesAPixel;
    for (const float swell : {Fonts::OutlineWidth(size), 0.0f}) {
      if (swell > 0 && !outlined) continue;
      for (LaidGlyph glyph : laid) {
        const float whole = std::floor(glyph.at.x);
        for (int phase = 0; phase < phases; ++phase) {
          glyph.at.x = whole + static_cast<float>(phase) / GlyphAtlas::phasesAPixel;
          GlyphAtlas::Placed placed;
          glyphs.Get(card, glyph, size, swell, placed, scaled);
        }
      }
    }
  };
  // As a line's size is planned, in 32nds of a pixel.
  make(std::round(text.font.size * 32) / 32, false);
  // The smallest type on the pages, which stands in for all below it, as the minimap's copy, and
  // each step from there to the step of the largest size; half a step up from a step is past its
  // slack.
  make(GlyphAtlas::smallestType, true);
  const float last = StepOf(std::max(type.most, GlyphAtlas::smallestType));
  for (float size = StepOf(std::max(type.least, GlyphAtlas::smallestType));;) {
    make(size, true);
    const float next = StepOf(size * std::exp2(0.125f));
    if (size >= last || !(next > size)) break;
    size = next;
  }
  glyphs.Upload(card);
}

void CardPainter::ForeseeWhole(draw::Text text, float size) {
  // Its bitmap is the same wherever it shows: laid upright at the window's corner.
  text.font.size = size;
  text.at = {};
  text.transform = {};
  LinePlan plan;
  constexpr int anywhere = std::numeric_limits<int>::max() / 2;
  if (!PlanLine(text, *fonts, {0, 0, anywhere, anywhere}, plan) || wholeLines.contains(plan.key)) {
    return;
  }
  Bitmap bitmap = fonts->Render(text.line, plan.font, plan.color, plan.outline);
  // A few banners a battle, within a share of their own; those of an earlier window's size give
  // way all together.
  const std::size_t frameBytes = std::size_t{4} * whole.Width() * whole.Height();
  if (frameBytes > 0 && wholeBytes + bitmap.Bytes() > frameBytes * framesOfText) {
    wholeLines.clear();
    wholeBytes = 0;
    if (bitmap.Bytes() > frameBytes * framesOfText) return;
  }
  const int width = bitmap.Width() + 2;
  const int height = bitmap.Height() + 2;
  Texture texture = card.Make(width, height, false);
  card.Load(texture.get(), {0, 0, width, height}, bitmap.Row(-1) - 1, bitmap.Stride(),
            Upload::Line);
  wholeBytes += bitmap.Bytes();
  wholeLines.emplace(plan.key, WholeLine{std::move(bitmap), std::move(texture)});
}

const std::pair<const LineKey, CardPainter::WholeLine>* CardPainter::WholeFor(const LinePlan& plan,
                                                                              float exact,
                                                                              bool stepped) const {
  if (wholeLines.empty()) return nullptr;
  LineKey from = plan.key;
  std::get<1>(from) = exact;
  const auto sameLine = [&](const LineKey& key) {
    return std::get<0>(key) == std::get<0>(from) && std::get<2>(key) == std::get<2>(from) &&
           std::get<3>(key) == std::get<3>(from) && std::get<4>(key) == std::get<4>(from);
  };
  // Its sizes follow one another in the keys' order, among those of its other colours.
  for (auto at = wholeLines.lower_bound(from); at != wholeLines.end(); ++at) {
    if (std::get<0>(at->first) != std::get<0>(from)) break;
    if (!sameLine(at->first)) continue;
    if (!stepped && std::get<1>(at->first) != exact) break;
    return &*at;
  }
  return nullptr;
}

bool CardPainter::DrawWhole(const draw::Text& text, const LinePlan& plan, float exact,
                            bool stepped) {
  const auto* found = WholeFor(plan, exact, stepped);
  if (found == nullptr) return false;
  const WholeLine* line = &found->second;
  const float size = std::get<1>(found->first);
  LinePlan held = plan;
  if (size != exact || stepped) {
    LayAtSize(held, size);
  } else if (plan.plain) {
    const Area onto{plan.left, plan.top, plan.left + line->bitmap.Width(),
                    plan.top + line->bitmap.Height()};
    card.Copy(line->texture.get(), Inside(line->bitmap), onto, plan.fade);
    return true;
  }
  Lay(line->texture.get(), line->bitmap.Size(), held.Placed(text, line->bitmap), plan.fade);
  return true;
}

void CardPainter::Run(const draw::Text& text) {
  LinePlan plan;
  bool stepped = false;
  float exact = 0;
  if (!PlanText(text, clip, plan, stepped, exact)) return;
  if (DrawWhole(text, plan, exact, stepped)) return;
  if (DrawGlyphs(text, plan, stepped)) return;
  if (stepped && DrawFromFiner(text, plan, exact)) return;
  // At rest, a count's characters alone whose type was named ahead there, as a hit's number: its
  // glyphs, scaled, serve all its values. A countdown's digit, which nothing names, stays whole.
  const bool count = std::ranges::all_of(text.line, [](char character) {
    return Foreshow::countCharacters.find(character) != std::string_view::npos;
  });
  const float largest = StepAtMost(GlyphAtlas::largestType);
  const bool named =
      count && plan.font.size > GlyphAtlas::largestType && Holds(text.line, plan, largest, true);
  if ((stepped || named) && DrawFromPages(text, plan)) return;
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

bool CardPainter::DrawFromPages(const draw::Text& text, const LinePlan& plan) {
  // Half an octave: the two steps past the pages' largest.
  const float largest = StepAtMost(GlyphAtlas::largestType);
  if (plan.font.size <= GlyphAtlas::largestType ||
      plan.font.size > largest * std::numbers::sqrt2_v<float> + 0.5f) {
    return false;
  }
  LinePlan onPages = plan;
  LayAtSize(onPages, largest);
  return DrawGlyphs(text, onPages, true);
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

}  // namespace craterwind::desktop
