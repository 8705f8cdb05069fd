// A label. Its text is drawn literally: there is no markup for a player to abuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace craterwind::inline engine::ui {

// The type of a widget that shows text.
struct Lettering {
  Font font;
  Color color = palette::ink;
  Color outline = palette::clear;

  void Read(Attributes& xml);
  void Draw(const Paint& paint, std::string line, Vec2 at) const;
};

// The font and a small choice in one number, for SizeInputs.
std::uint64_t Packed(Font font, int choice = 0);

// What a text does when it is wider than its box. A folding one shrinks too, and one that would
// have to shrink by more than a quarter takes two lines instead, as a long name under a small
// face; each of them shrinks as far as a shrinking text does. Where two blanks part the text, it
// breaks there.
enum class Overflow { Wrap, Shrink, Ellipsis, Fold };

class Text : public Widget {
 public:
  Lettering lettering;
  Align textAlign = Align::Start;
  Overflow overflow = Overflow::Wrap;
  // The least size that it shrinks to, in units: by default 55 % of its own. One that would have
  // to go smaller is cut short, as a name that has to stay readable in a narrow place.
  float minFontSize = 0;

  void SetText(std::string newText);
  const std::string& GetText() const { return text; }
  void SetColor(Color color) { lettering.color = color; }

  // Names ahead (Foreshow) its type at its size in the window, with `more` characters beside its
  // own: for one hidden until it shows a count, as a battle's round clock.
  void NameTypeAhead(std::string_view more);
  // Whether the last layout left some of it outside its box.
  bool Overflows() const;
  // What the last layout made of it: the size that its type was shrunk to, whether it was cut
  // short with an ellipsis, which the checks for clipped text let pass, and in how many lines.
  float ShownSize() const { return setting.fontSize; }
  bool IsCut() const { return setting.cut; }
  std::size_t ShownLines() const { return setting.lines.size(); }
  // The size in window pixels that its type was last drawn at: on a plate in the world, its
  // canvas and the camera scale the size that it was shrunk to.
  float DrawnSize() const { return drawnSize; }
  SizeInputs Sizing() const override {
    return {edits, Packed(lettering.font, static_cast<int>(overflow))};
  }

 private:
  void Read(Attributes& xml) override;
  void ReadLook(Attributes& xml) override;
  Vec2 MeasureInside(Vec2 room) override;
  void ArrangeInside(Rect inside) override;
  void DrawSelf(const Paint& paint) override;

  struct Line {
    std::string text;
    float width = 0;
  };
  struct Setting {
    float room = -1;
    float askedSize = 0;
    float fontSize = 0;
    bool whole = true;  // no line had to give way
    bool cut = false;
    Vec2 extent;
    std::vector<Line> lines;
  };
  // Breaks, shrinks or cuts the text to that width; the result is kept while it stays true.
  const Setting& Set(float room);
  bool Serves(const Setting& kept, float room) const;
  void Forget();
  void Wrap(std::string_view paragraph);
  // The paragraph whole, or its two halves if it fits whole at no size that a fold keeps to one
  // line.
  std::vector<std::string_view> Folded(std::string_view paragraph);
  void Cut(std::string_view line);
  void AddLine(std::string line);
  float WidthOf(std::string_view line) const;
  float Smallest() const;
  // On a screen that foresees, a line that shows a count names all the characters of a count at
  // the size where it rests, once: whichever digit it shows next is then on the card.
  void NameCount(const Paint& paint, float fontSize);
  void NameType(float pixels, std::string_view more);

  std::string text;
  // What NameTypeAhead named beside it, which a rehearsal of its looks names again (Paint).
  std::string ahead;
  // The latest setting, which the last layout left, and the one before. A row offers a text all
  // its room before it shares the room out, so a text is often measured at one width and laid out
  // at another in every frame; with one setting kept, a long line in a chat was broken anew twice
  // a frame, measuring each of its characters.
  Setting setting;
  Setting earlier;
  std::uint64_t edits = 0;  // of its words or look, each of which forgets both
  float drawnPixels = 0;    // its type's size in the window in the frame before
  float namedPixels = 0;    // and where its count was last named
  float drawnSize = 0;      // as drawnPixels, for any text, and only in a frame that is shown
};

}  // namespace craterwind::inline engine::ui
