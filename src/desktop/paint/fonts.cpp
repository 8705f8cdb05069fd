#include "desktop/paint/fonts.h"

#include <map>
#include <vector>

#include <hb.h>

#include "desktop/paint/typeface.h"
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/ui/line_editor.h"

namespace craterwind::desktop {
namespace {

constexpr float baseline = 0.975f;  // sizes below the top of the line box; centres the capitals
constexpr std::size_t mostRememberedWidths = 4096;
constexpr float widestLine = 8192;  // pixels

// The script of a letter; none for a blank, a digit, a sign or a mark.
hb_script_t ScriptOf(std::string_view text, std::size_t at) {
  const hb_script_t script =
      hb_unicode_script(hb_unicode_funcs_get_default(), NextCharacter(text, at));
  const bool none =
      script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
  return none ? HB_SCRIPT_INVALID : script;
}

// Where the word that starts at `start` ends: a run of letters of one script, which one face
// draws. A blank, digit or sign stands alone.
std::size_t WordEnd(std::string_view line, std::size_t start) {
  std::size_t end = ui::NextLetter(line, start);
  const hb_script_t script = ScriptOf(line, start);
  if (script == HB_SCRIPT_INVALID) return end;
  while (end < line.size() && ScriptOf(line, end) == script) end = ui::NextLetter(line, end);
  return end;
}

}  // namespace

// One weight: a typeface and its fallback, which stands in for all of it when it is missing.
class Fonts::Family {
 public:
  Family(const std::string& folder, std::string_view firstFile, std::string_view secondFile,
         std::vector<std::string>& missing)
      : second(folder + std::string(secondFile)) {
    try {
      first = std::make_unique<Typeface>(folder + std::string(firstFile));
    } catch (const Error&) {
      missing.emplace_back(firstFile);
    }
  }

  // Fills `glyphs` and returns the line's width, all in sizes.
  float Shape(std::string_view line, std::vector<Glyph>& glyphs) {
    float pen = 0;
    for (std::size_t start = 0; start < line.size();) {
      std::size_t end = WordEnd(line, start);
      Typeface& face = FaceFor(line.substr(start, end - start));
      for (std::size_t next = end; end < line.size(); end = next) {
        next = WordEnd(line, end);
        if (&FaceFor(line.substr(end, next - end)) != &face) break;
      }
      pen = face.Shape(line.substr(start, end - start), pen, glyphs);
      start = end;
    }
    return pen;
  }

  // Layout asks for the same few lines in every frame.
  float Width(std::string_view line) {
    if (const auto known = widths.find(line); known != widths.end()) return known->second;
    if (widths.size() >= mostRememberedWidths) widths.clear();
    std::vector<Glyph> glyphs;
    return widths[std::string(line)] = Shape(line, glyphs);
  }

 private:
  // A word takes one face, and with it each letter its accents, which that face places on their
  // letter: an acute that Quicksand has, on a Cyrillic capital that only DejaVu has, was set at
  // the height of a Latin small letter, into the capital's top, and the one Greek letter that
  // Quicksand has, π, stood thin among DejaVu's bold Greek in Σπύρος.
  Typeface& FaceFor(std::string_view word) {
    if (first == nullptr) return second;
    for (std::size_t at = 0; at < word.size();) {
      if (!first->Draws(NextCharacter(word, at))) return second;
    }
    return *first;
  }

  std::unique_ptr<Typeface> first;
  Typeface second;
  std::map<std::string, float, std::less<>> widths;
};

Fonts::Fonts(const std::string& folder)
    : regular(std::make_unique<Family>(folder, "quicksand/Quicksand-Medium.ttf",
                                       "dejavu/DejaVuSans.ttf", missing)),
      bold(std::make_unique<Family>(folder, "quicksand/Quicksand-Bold.ttf",
                                    "dejavu/DejaVuSans-Bold.ttf", missing)) {}

Fonts::~Fonts() = default;

float Fonts::Width(std::string_view line, Font font) {
  return (font.bold ? bold : regular)->Width(line) * font.size;
}

Area Fonts::Lay(std::string_view line, Font font, std::vector<LaidGlyph>& glyphs) {
  std::vector<Glyph> shaped;
  const float width =
      std::min((font.bold ? bold : regular)->Shape(line, shaped) * font.size, widestLine);
  const int padding = Padding(font.size);
  const Area box{0, 0, RoundToInt(width) + 2 * padding,
                 RoundToInt(font.size * lineHeight) + 2 * padding};
  const Vec2 origin{static_cast<float>(padding),
                    static_cast<float>(padding) + std::round(font.size * baseline)};
  glyphs.clear();
  for (const Glyph& glyph : shaped) {
    const Vec2 at = origin + glyph.at * font.size;
    if (at.x > static_cast<float>(box.right)) break;
    glyphs.push_back({glyph.face, glyph.index, at});
  }
  return box;
}

Bitmap Fonts::Render(std::string_view line, Font font, Color color, Color outline) {
  std::vector<LaidGlyph> glyphs;
  const Area box = Lay(line, font, glyphs);
  Bitmap bitmap(box.Width(), box.Height());
  // All outlines go under all letters, or one would bite into its neighbour.
  for (const auto& [paint, swell] : {std::pair{outline, OutlineWidth(font.size)}, {color, 0.0f}}) {
    if (paint.a == 0) continue;
    for (const LaidGlyph& glyph : glyphs) {
      glyph.face->Paint(bitmap, {glyph.index, glyph.at, font.size, swell, paint});
    }
  }
  return bitmap;
}

int Fonts::Padding(float size) { return RoundToInt(OutlineWidth(size) + size * 0.1f) + 1; }

float Fonts::OutlineWidth(float size) { return std::max(size * 0.09f, 1.3f); }

}  // namespace craterwind::desktop
