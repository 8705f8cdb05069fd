// The game's type: measures lines of text and turns them into pixels.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/paint/bitmap.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

class Typeface;

// One glyph of a line, as Render paints it.
struct LaidGlyph {
  Typeface* face = nullptr;
  unsigned index = 0;
  Vec2 at;  // its pen, in pixels from the top left of the line's bitmap
};

// Quicksand, and DejaVu for the words and signs that it cannot draw whole. Nothing is fitted to the
// pixel grid, so a line's width is in exact proportion to its size and a layout holds at every
// window size.
class Fonts : public TextMetrics {
 public:
  static constexpr std::string_view systemFolder = "/usr/share/fonts/truetype/";

  // `folder` holds the font files, each in its family's folder. Without Quicksand, DejaVu draws all
  // text; throws without DejaVu.
  explicit Fonts(const std::string& folder = std::string(systemFolder));
  ~Fonts() override;

  float Width(std::string_view line, Font font) override;

  // `font.size` is in pixels. The line box starts Padding() pixels from the bitmap's left and top.
  Bitmap Render(std::string_view line, Font font, Color color, Color outline);
  // Fills `glyphs` with the glyphs that Render paints, and returns its bitmap's area: for a line
  // that is drawn glyph by glyph.
  Area Lay(std::string_view line, Font font, std::vector<LaidGlyph>& glyphs);
  static int Padding(float size);
  // How far an outline reaches beyond its glyph, in pixels.
  static float OutlineWidth(float size);
  // The files of Quicksand that could not be read, below the folder.
  const std::vector<std::string>& Missing() const { return missing; }

 private:
  class Family;
  std::vector<std::string> missing;
  std::unique_ptr<Family> regular, bold;
};

}  // namespace craterwind::desktop
