/*
 * Looks a glyph up by face, index, size, swell and pen phase, and draws a missing one on a shelf
 * of the open page's copy in memory. Get makes the key with KeyOf and, on a miss, calls Make,
 * which has Room find the place; the texture shows the new pixels only after Upload. Entries name
 * pages by index, so Remove has to renumber them. Pages stamped with the current `frame` are not
 * given up, and EndFrame advances it as its last step.
 */
#include "desktop/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "desktop/paint/typeface.h"

namespace craterwind::desktop {
namespace {

// A shelf this much taller than a glyph would waste what lies above it.
constexpr float tallestShelf = 1.3f;

// In phases of GlyphAtlas::phasesAPixel, the nearest of `phases` a pixel.
int PhaseOf(float pixels, int phases) {
  // With 4 phases, 2.3 pixels round to 9 quarters; with 1 they round to 2 pixels, which are
  // returned as 8 quarters, so that both are in one unit.
  return RoundToInt(pixels * static_cast<float>(phases)) * (GlyphAtlas::phasesAPixel / phases);
}

int FloorOf(int value, int divisor) {
  // Integer division rounds toward zero, which would leave a negative phase: -1 over 4 gives -1
  // here, not 0, and so phase 3 of the pixel before.
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

Area Joined(Area one, Area other) {
  if (one.Empty()) return other;
  return {std::min(one.left, other.left), std::min(one.top, other.top),
          std::max(one.right, other.right), std::max(one.bottom, other.bottom)};
}

}  // namespace

GlyphAtlas::Key GlyphAtlas::KeyOf(const LaidGlyph& glyph, float size, float swell, int phases,
                                  int& wholeX, int& wholeY) {
  // The pen's whole pixel, and the phase past it that the glyph is drawn for.
  const int phaseX = PhaseOf(glyph.at.x, phases);
  const int phaseY = PhaseOf(glyph.at.y, phases);
  wholeX = FloorOf(phaseX, phasesAPixel);
  wholeY = FloorOf(phaseY, phasesAPixel);
  return {glyph.face,
          glyph.index,
          size,
          swell,
          phaseX - wholeX * phasesAPixel,
          phaseY - wholeY * phasesAPixel};
}

// Also true of a glyph remembered as blank or too large. It stamps no page, so asking does not
// keep one from being given up.
bool GlyphAtlas::Holds(const LaidGlyph& glyph, float size, float swell, bool scaled) const {
  int wholeX = 0;
  int wholeY = 0;
  return entries.contains(KeyOf(glyph, size, swell, scaled ? 1 : phasesAPixel, wholeX, wholeY));
}

bool GlyphAtlas::Get(Card& card, const LaidGlyph& glyph, float size, float swell, Placed& placed,
                     bool scaled) {
  const int phases = scaled ? 1 : phasesAPixel;
  int wholeX = 0;
  int wholeY = 0;
  const Key key = KeyOf(glyph, size, swell, phases, wholeX, wholeY);
  auto found = entries.find(key);
  if (found == entries.end()) {
    found = entries.emplace(key, Make(card, key)).first;
    if (found->second.page >= 0 && Numeral(key.face, key.index)) {
      const auto [seen, fresh] = sizesSeen.try_emplace({key.face, key.size, key.swell}, frame);
      if (!fresh && seen->second < frame) Warm(card, key, phases);
    }
  }
  const Entry& entry = found->second;
  if (entry.page == noPage) return false;
  placed = {};
  if (entry.page == blank) return true;
  // Taken only now, since Make and Warm may add to `pages` and so move its elements.
  Page& page = pages[static_cast<std::size_t>(entry.page)];
  page.lastFrame = frame;
  // Where the pen of the stored drawing stands: a pen at 2.3 is drawn for 2.25, and the other 0.05
  // goes into the shift.
  const Vec2 phase = Vec2{static_cast<float>(wholeX * phasesAPixel + key.phaseX),
                          static_cast<float>(wholeY * phasesAPixel + key.phaseY)} /
                     phasesAPixel;
  placed = {page.texture.get(),
            entry.part,
            {entry.onto.left + wholeX, entry.onto.top + wholeY, entry.onto.right + wholeX,
             entry.onto.bottom + wholeY},
            glyph.at - phase};
  return true;
}

void GlyphAtlas::Upload(Card& card) {
  for (std::size_t at = 0; at < pages.size(); ++at) {
    Page& page = pages[at];
    if (!page.drawn.Empty()) {
      card.Load(page.texture.get(), page.drawn, page.pixels.Row(page.drawn.top) + page.drawn.left,
                page.pixels.Stride(), Upload::Line);
      page.drawn = {};
    }
    // No glyph goes to a page that is not open until it is cleared for new ones.
    if (static_cast<int>(at) != open) page.pixels = Bitmap();
  }
}

std::size_t GlyphAtlas::Bytes() const {
  std::size_t bytes = pages.size() * pageBytes;
  for (const Page& page : pages) bytes += page.pixels.Bytes();
  return bytes;
}

GlyphAtlas::Entry GlyphAtlas::Make(Card& card, const Key& key) {
  const Vec2 phase{static_cast<float>(key.phaseX) / phasesAPixel,
                   static_cast<float>(key.phaseY) / phasesAPixel};
  Imprint imprint{key.index, phase, key.size, key.swell, palette::white};
  const Area reach = key.face->Reach(imprint);
  if (reach.Empty()) return {blank};
  // With a clear pixel all around, which sampling between pixels reads.
  int at = noPage;
  Area room;
  if (!Room(card, reach.Width() + 2, reach.Height() + 2, at, room)) return {noPage};
  Page& page = pages[static_cast<std::size_t>(at)];
  // The room may hold what a glyph given up before left there.
  for (int y = room.top; y < room.bottom; ++y) {
    std::fill_n(page.pixels.Row(y) + room.left, room.Width(), Pixel{0});
  }
  const Area part{room.left + 1, room.top + 1, room.right - 1, room.bottom - 1};
  // Moves the pen so that the ink lands on `part`: with `reach.left` at -1 and `part.left` at 11
  // it goes 12 pixels right, plus its phase.
  imprint.at = phase + Vec2{static_cast<float>(part.left - reach.left),
                            static_cast<float>(part.top - reach.top)};
  key.face->Paint(page.pixels, imprint);
  page.lastFrame = frame;
  // The joined area may take in glyphs sent before. The copy still holds them, so sending them
  // again changes nothing.
  page.drawn = Joined(page.drawn, room);
  return {at, part, reach};
}

bool GlyphAtlas::Numeral(Typeface* face, unsigned index) {
  auto found = numeralsOf.find(face);
  if (found == numeralsOf.end()) {
    std::vector<Glyph> shaped;
    face->Shape(numerals, 0, shaped);
    std::vector<unsigned> indices;
    for (const Glyph& glyph : shaped) {
      // Shaping may take a character from another face, and index 0 stands for a missing glyph:
      // neither counts as a numeral of this face.
      if (glyph.face == face && glyph.index != 0) indices.push_back(glyph.index);
    }
    std::ranges::sort(indices);
    found = numeralsOf.emplace(face, std::move(indices)).first;
  }
  return std::ranges::binary_search(found->second, index);
}

void GlyphAtlas::Warm(Card& card, const Key& key, int phases) {
  // Numeral must have listed the face before, or `at` throws. Only `phaseX` varies, through 0 to 3
  // for four phases and 0 alone for one; `phaseY` stays the key's.
  for (const unsigned index : numeralsOf.at(key.face)) {
    for (int phase = 0; phase < phasesAPixel; phase += phasesAPixel / phases) {
      Key other = key;
      other.index = index;
      other.phaseX = phase;
      if (!entries.contains(other)) entries.emplace(other, Make(card, other));
    }
  }
}

bool GlyphAtlas::Room(Card& card, int width, int height, int& page, Area& at) {
  if (width > pageSide || height > pageSide) return false;
  // New glyphs go to one page until it is full, and not into the gaps of others, so that those
  // of a line go up in one upload.
  if (open >= 0 && RoomOn(pages[static_cast<std::size_t>(open)], width, height, at)) {
    page = open;
    return true;
  }
  // A full atlas takes back its page least recently used, unless this frame used them all.
  const auto oldest = std::ranges::min_element(pages, {}, &Page::lastFrame);
  // `oldest` is past the end when there are no pages, so that is tested before it is read.
  // Otherwise a page is added even beyond the budget, which EndFrame then enforces.
  if (Bytes() + pageBytes > budget && oldest != pages.end() && oldest->lastFrame != frame) {
    page = static_cast<int>(oldest - pages.begin());
    Clear(page);
    // New glyphs are drawn on a clear copy of it.
    oldest->pixels = Bitmap(pageSide, pageSide);
  } else {
    page = static_cast<int>(pages.size());
    pages.push_back({.texture = card.Make(pageSide, pageSide, false), .lastFrame = frame});
  }
  open = page;
  return RoomOn(pages[static_cast<std::size_t>(page)], width, height, at);
}

bool GlyphAtlas::RoomOn(Page& page, int width, int height, Area& at) {
  for (Shelf& shelf : page.shelves) {
    // A glyph 20 pixels high goes on a shelf of 25, but not on one of 27, which is past 1.3 times
    // its height, nor on one of 19.
    const bool fits = shelf.height >= height &&
                      static_cast<float>(shelf.height) <= static_cast<float>(height) * tallestShelf;
    if (fits && shelf.filled + width <= pageSide) {
      at = {shelf.filled, shelf.top, shelf.filled + width, shelf.top + height};
      shelf.filled += width;
      return true;
    }
  }
  const int top = page.shelves.empty() ? 0 : page.shelves.back().top + page.shelves.back().height;
  if (top + height > pageSide) return false;
  page.shelves.push_back({top, height, width});
  at = {0, top, width, top + height};
  return true;
}

void GlyphAtlas::Clear(int page) {
  // Entries left behind would name parts that new glyphs overwrite. Blank and too large glyphs
  // have negative pages, so they stay remembered.
  std::erase_if(entries, [page](const auto& entry) { return entry.second.page == page; });
  pages[static_cast<std::size_t>(page)].shelves.clear();
}

void GlyphAtlas::Remove(int page) {
  Clear(page);
  pages.erase(pages.begin() + page);
  // Later pages move down by one: with page 3 open, removing page 1 makes it 2.
  if (open >= page) open = open == page ? -1 : open - 1;
  for (auto& [key, entry] : entries) {
    if (entry.page > page) --entry.page;
  }
}

void GlyphAtlas::EndFrame(std::size_t bound) {
  budget = std::max(bound, pageBytes);
  std::erase_if(sizesSeen, [&](const auto& seen) { return seen.second + framesOfSizes < frame; });
  // Without pages Bytes is 0, so the loop ends before `oldest` could be past the end.
  while (Bytes() > budget) {
    const auto oldest = std::ranges::min_element(pages, {}, &Page::lastFrame);
    if (oldest->lastFrame == frame) break;
    Remove(static_cast<int>(oldest - pages.begin()));
  }
  ++frame;
}

}  // namespace craterwind::desktop
