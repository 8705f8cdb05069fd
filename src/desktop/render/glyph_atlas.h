// Glyphs on the card: each glyph of a size, with or without its outline, is drawn by FreeType once
// onto a page of glyphs that the card keeps, so that a line whose text changes, as a timer's, is
// drawn from what the card holds and uploads nothing.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "desktop/paint/fonts.h"
#include "desktop/render/card.h"

namespace craterwind::desktop {

class GlyphAtlas {
 public:
  // A pen stands at fractions of a pixel. A glyph is drawn for the nearest of this many a pixel,
  // and the card samples it the rest of the way, which is as good for so small a shift.
  static constexpr int phasesAPixel = 4;
  // The pages are this many pixels square. A glyph larger than a page has no place on one.
  static constexpr int pageSide = 512;
  // Type up to this many pixels goes on the pages: a battle's round clock, 72 pixels in a window
  // 1440 tall, counts every second, and each number would otherwise go to the card as a line of
  // its own. Larger type, as a banner's, changes little, and its glyphs would fill a page with a
  // few shelves of mostly nothing.
  static constexpr float largestType = 96;
  // Smaller type is drawn from the glyphs of this size, scaled down (CardPainter), as the minimap's
  // copies of a hit's numbers, 4 to 7 pixels. The screens' smallest type, 13 units, is 10 pixels in
  // a window of 1024x768, which scaled down from more would look softer than the painter's.
  static constexpr float smallestType = 8;
  // A page on the card. The page that new glyphs go to has a copy in memory as large, which they
  // are drawn on; a page that is full gives its copy up once it has gone to the card.
  static constexpr std::size_t pageBytes = sizeof(Pixel) * pageSide * pageSide;
  // The characters of a count. A size that shows them in one frame and lacks one in a later
  // frame, as a count that changes does, is likely to show the others at any phase of its pen, so
  // they are drawn then, together at every phase, in one upload. A size seen in one frame only,
  // as a number that pops up passes, draws only what it shows.
  static constexpr std::string_view numerals = "0123456789+-/.,:%°";
  // A size not seen for this many frames is new again.
  static constexpr std::int64_t framesOfSizes = 600;

  struct Placed {
    SDL_Texture* page = nullptr;  // none for a glyph that shows nothing
    Area part;                    // of the page, without the clear pixel around it
    Area onto;                    // in pixels of the line, for the nearest phase of its pen
    Vec2 shift;                   // from there to the pen, less than half a phase
  };

  // The glyph with its pen at `glyph.at` pixels from the line's corner; `swell` grows it for an
  // outline. Its coverage is white, for a tint to colour. False when it is too large for a page.
  // A glyph drawn for the first time goes to the card with the next Upload. Type that the card
  // scales, as a line that pops up, tells no phases apart: it is resampled anyway, and a size
  // that it passes costs a quarter of the glyphs.
  bool Get(Card& card, const LaidGlyph& glyph, float size, float swell, Placed& placed,
           bool scaled = false);
  // Whether the pages hold that glyph already, as Get would draw it.
  bool Holds(const LaidGlyph& glyph, float size, float swell, bool scaled = false) const;
  // Sends the glyphs drawn since the last time to the card, in one upload for each page.
  void Upload(Card& card);

  // Gives up the pages least recently used until the rest fit. A page that this frame used stays.
  void EndFrame(std::size_t budget);
  std::size_t Bytes() const;

 private:
  static constexpr int noPage = -1;  // for a glyph too large for a page
  static constexpr int blank = -2;   // for one that shows nothing, as a space

  struct Key {
    Typeface* face = nullptr;
    unsigned index = 0;
    float size = 0;
    float swell = 0;
    int phaseX = 0;  // of phasesAPixel, past the pen's whole pixel
    int phaseY = 0;
    auto operator<=>(const Key&) const = default;
  };
  // The glyphs of a face at a size, with or without an outline.
  struct Size {
    Typeface* face = nullptr;
    float size = 0;
    float swell = 0;
    auto operator<=>(const Size&) const = default;
  };
  struct Entry {
    int page = noPage;
    Area part;
    Area onto;  // from the pen's whole pixel
  };
  // Rows of glyphs of about one height, filled from left to right.
  struct Shelf {
    int top = 0;
    int height = 0;
    int filled = 0;
  };
  struct Page {
    Texture texture;
    Bitmap pixels{pageSide, pageSide};  // none once it is full and on the card
    std::vector<Shelf> shelves;
    Area drawn;  // since the last upload
    std::int64_t lastFrame = 0;
  };

  static Key KeyOf(const LaidGlyph& glyph, float size, float swell, int phases, int& wholeX,
                   int& wholeY);
  Entry Make(Card& card, const Key& key);
  // Whether the glyph is one of the face's numerals.
  bool Numeral(Typeface* face, unsigned index);
  // Draws the numerals of the key's face, size and swell at each of `phases` that is missing.
  void Warm(Card& card, const Key& key, int phases);
  // Where a glyph of that many pixels, its clear border included, goes: a page and its corner.
  bool Room(Card& card, int width, int height, int& page, Area& at);
  static bool RoomOn(Page& page, int width, int height, Area& at);
  void Clear(int page);
  void Remove(int page);

  std::map<Key, Entry> entries;
  std::map<Typeface*, std::vector<unsigned>> numeralsOf;  // glyph indices, sorted
  std::map<Size, std::int64_t> sizesSeen;                 // in the frame that first lacked one
  std::vector<Page> pages;
  int open = -1;                       // the page that new glyphs go to
  std::size_t budget = 4 * pageBytes;  // until the first frame tells
  std::int64_t frame = 0;
};

}  // namespace craterwind::desktop
