// One font file: which glyphs spell a text, and their shapes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

class Typeface;

struct Glyph {
  Typeface* face = nullptr;
  unsigned index = 0;
  Vec2 at;  // in sizes from the start of the baseline, y down
};

// A glyph on a bitmap; all lengths are pixels.
struct Imprint {
  unsigned index = 0;
  Vec2 at;
  float size = 0;
  float swell = 0;  // how far it is grown on all sides, for an outline
  Color color;
};

class Typeface {
 public:
  // Throws when the file cannot be read.
  explicit Typeface(const std::string& path);
  ~Typeface();

  bool Has(char32_t character) const;
  // Whether it has the character, or the letter and the accents that it is made of, which the
  // shaper puts together where the face lacks the whole: Quicksand has no ǚ, but has ü and a caron.
  bool Draws(char32_t character) const;
  // Appends the glyphs of `text` from `pen` on, kerned, and returns where the pen is then.
  float Shape(std::string_view text, float pen, std::vector<Glyph>& glyphs);
  void Paint(Bitmap& bitmap, const Imprint& imprint);
  // The pixels that Paint may cover; empty for a glyph that shows nothing.
  Area Reach(const Imprint& imprint);

 private:
  struct Handles;
  struct Contour;
  // The glyph's outline in pixels, y up, grown for an outline; none for one without.
  Contour Outline(const Imprint& imprint);
  std::unique_ptr<Handles> handles;
};

}  // namespace craterwind::desktop
