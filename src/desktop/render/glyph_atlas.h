// Glyphs on the card: each glyph of a size, with or without its outline, is drawn by FreeType once
// onto a page of glyphs that the card keeps, so that a line whose text changes, as a timer's, is
// drawn from what the card holds and uploads nothing.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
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
  // Type up to this many pixels goes on the pages. Larger type, as a banner's, changes little, and
  // its glyphs would fill a page with a few shelves of mostly nothing.
  static constexpr float largestType = 64;
  // A page on the card, and its copy in memory that new glyphs are drawn on.
  static constexpr std::size_t pageBytes = std::size_t{2} * sizeof(Pixel) * pageSide * pageSide;

  struct Placed {
    SDL_Texture* page = nullptr;  // none for a glyph that shows nothing
    Area part;                    // of the page, without the clear pixel around it
    Area onto;                    // in pixels of the line, for the nearest phase of its pen
    Vec2 shift;                   // from there to the pen, less than half a phase
  };

  // The glyph with its pen at `glyph.at` pixels from the line's corner; `swell` grows it for an
  // outline. Its coverage is white, for a tint to colour. False when it is too large for a page.
  // A glyph drawn for the first time goes to the card with the next Upload.
  bool Get(Card& card, const LaidGlyph& glyph, float size, float swell, Placed& placed);
  // Sends the glyphs drawn since the last time to the card, in one upload for each page.
  void Upload(Card& card);

  // Gives up the pages least recently used until the rest fit. A page that this frame used stays.
  void EndFrame(std::size_t budget);
  std::size_t Bytes() const { return pages.size() * pageBytes; }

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
    Bitmap pixels{pageSide, pageSide};
    std::vector<Shelf> shelves;
    Area drawn;  // since the last upload
    std::int64_t lastFrame = 0;
  };

  Entry Make(Card& card, const Key& key);
  // Where a glyph of that many pixels, its clear border included, goes: a page and its corner.
  bool Room(Card& card, int width, int height, int& page, Area& at);
  static bool RoomOn(Page& page, int width, int height, Area& at);
  void Clear(int page);
  void Remove(int page);

  std::map<Key, Entry> entries;
  std::vector<Page> pages;
  std::size_t budget = 4 * pageBytes;  // until the first frame tells
  std::int64_t frame = 0;
};

}  // namespace craterwind::desktop
