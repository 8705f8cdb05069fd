#include "engine/ui/text.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/draw/foreshow.h"
#include "engine/scene/element.h"
#include "engine/ui/desk.h"
#include "engine/ui/line_editor.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr float slack = 0.5f;  // for rounding in the layout
constexpr float smallestShrink = 0.55f;
// A folding text keeps to one line down to this share of its size, and takes two below it: a
// fourteen-letter name kept to one line shrank to 11 px on a podium.
constexpr float smallestOnOneLine = 0.75f;

// Whether a line that began here would begin with a mark that closes what stands before it.
bool BeginsWithAClosingMark(std::string_view rest) {
  constexpr std::string_view marks = "!?.,;:)]}";
  return (!rest.empty() && marks.find(rest.front()) != std::string_view::npos) ||
         rest.starts_with("…");
}

// Where a word too long for its line is broken: before the last letter that the marks closing it
// follow, rather than before the marks, which would stand alone at the head of the next line, as
// the "!" after a long name in a greeting did. A word of nothing else but a letter and its marks
// is broken where it fits.
std::size_t BreakInsideWord(std::string_view paragraph, std::size_t fits) {
  std::size_t at = fits;
  while (at > 0 && BeginsWithAClosingMark(paragraph.substr(at))) {
    at = PreviousLetter(paragraph, at);
  }
  return at == 0 ? fits : at;
}

}  // namespace

std::uint64_t Packed(Font font, int choice) {
  return std::uint64_t{std::bit_cast<std::uint32_t>(font.size)} | std::uint64_t{font.bold} << 32 |
         static_cast<std::uint64_t>(choice) << 33;
}

void Lettering::Read(Attributes& xml) {
  xml.Read("fontSize", font.size);
  xml.Read("bold", font.bold);
  xml.Read("color", color);
  xml.Read("outline", outline);
}

void Lettering::Draw(const Paint& paint, std::string line, Vec2 at) const {
  if (line.empty()) return;
  paint.list.emplace_back(draw::Text{std::move(line), font, at, paint.toWindow,
                                     color.Faded(paint.alpha), outline.Faded(paint.alpha)});
}

void Text::Read(Attributes& xml) {
  Widget::Read(xml);
  text = xml.Text();
}

void Text::ReadLook(Attributes& xml) {
  Widget::ReadLook(xml);
  lettering.Read(xml);
  ReadAlign(xml, "textAlign", textAlign);
  xml.Read("minFontSize", minFontSize);
  xml.ReadChoice("overflow", overflow,
                 {{"wrap", Overflow::Wrap},
                  {"shrink", Overflow::Shrink},
                  {"ellipsis", Overflow::Ellipsis},
                  {"fold", Overflow::Fold}});
  Forget();
}

void Text::SetText(std::string newText) {
  if (newText == text) return;
  text = std::move(newText);
  Forget();
}

void Text::Forget() {
  setting = {};
  earlier = {};
  ++edits;
}

// A least size of its own stands in for the 55 %, below it as well as above: a name of 22 told to
// go as far as 12 for a row of wide letters stopped at 13 and was cut.
float Text::Smallest() const {
  return minFontSize > 0 ? minFontSize : setting.askedSize * smallestShrink;
}

float Text::WidthOf(std::string_view line) const {
  return GetDesk().Metrics().Width(line, {setting.fontSize, lettering.font.bold});
}

bool Text::Serves(const Setting& kept, float room) const {
  const bool stillFits = room >= kept.extent.x && (kept.whole || room <= kept.room);
  return kept.askedSize == lettering.font.size && (room == kept.room || stillFits);
}

const Text::Setting& Text::Set(float room) {
  room = std::max(room, 0.0f) + slack;
  if (Serves(setting, room)) return setting;
  std::swap(setting, earlier);
  if (Serves(setting, room)) return setting;

  setting = {.room = room, .askedSize = lettering.font.size, .fontSize = lettering.font.size};
  std::vector<std::string_view> paragraphs;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    paragraphs.push_back(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  if (overflow == Overflow::Fold) {
    std::vector<std::string_view> lines;
    for (const std::string_view paragraph : paragraphs)
      std::ranges::copy(Folded(paragraph), std::back_inserter(lines));
    if (lines.size() > paragraphs.size()) setting.whole = false;
    paragraphs = std::move(lines);
  }
  const bool shrinks = overflow == Overflow::Shrink || overflow == Overflow::Fold;
  for (const std::string_view paragraph : paragraphs) {
    while (shrinks && WidthOf(paragraph) > room && setting.fontSize - 1 >= Smallest()) {
      setting.fontSize -= 1;
      setting.whole = false;
    }
  }
  for (const std::string_view paragraph : paragraphs) {
    overflow == Overflow::Wrap ? Wrap(paragraph) : Cut(paragraph);
  }
  return setting;
}

std::vector<std::string_view> Text::Folded(std::string_view paragraph) {
  const float asked = setting.fontSize;
  const float oneLine = std::max(setting.askedSize * smallestOnOneLine, Smallest());
  while (setting.fontSize - 1 >= oneLine) setting.fontSize -= 1;
  const bool fitsWhole = WidthOf(paragraph) <= setting.room;
  // The halves fit where they do at the smallest size that shrinking allows.
  while (setting.fontSize - 1 >= Smallest()) setting.fontSize -= 1;
  std::vector<std::string_view> halves{paragraph};
  float best = unbounded;
  // Where the wider half is narrowest: at a blank if there is one and the halves then fit, else
  // between any two letters, as in "vs" and a long guild's name. Each place is measured, which
  // suits the short labels that fold.
  const auto halve = [&](bool atBlanks) {
    for (std::size_t end = 0; end < paragraph.size();) {
      end = NextLetter(paragraph, end);
      if (end == paragraph.size() || (atBlanks && paragraph[end] != ' ')) continue;
      const std::string_view first = paragraph.substr(0, end);
      const std::string_view second = paragraph.substr(end + (atBlanks ? 1 : 0));
      const float wider = std::max(WidthOf(first), WidthOf(second));
      if (wider >= best) continue;
      best = wider;
      halves = {first, second};
    }
  };
  // Two blanks part two things, as a guild and its rank: they break there only, and one too wide
  // for its line ends in an ellipsis. Broken inside the first, its last letters sat on the
  // second's line, and read as a part of it.
  const std::size_t parting = paragraph.find("  ");
  if (!fitsWhole && parting != std::string_view::npos) {
    halves = {paragraph.substr(0, parting), paragraph.substr(parting + 2)};
    const std::size_t rest = halves[1].find_first_not_of(' ');
    halves[1].remove_prefix(rest == std::string_view::npos ? halves[1].size() : rest);
    setting.fontSize = asked;
    return halves;
  }
  // Measured at each place, a long paragraph cost the square of its length, minutes for a name of
  // a few thousand letters from a peer; halves of one wider than this cannot both fit.
  constexpr float halvesFitUpTo = 2.5f;  // times the room
  if (!fitsWhole && WidthOf(paragraph) <= halvesFitUpTo * setting.room) {
    if (paragraph.find(' ') != std::string_view::npos) halve(true);
    if (best > setting.room) halve(false);
  }
  // Too long for two lines at that size: the first holds all that it can, and only the second
  // ends in an ellipsis, rather than each half.
  if (!fitsWhole && best > setting.room) {
    std::size_t fits = 0;
    for (std::size_t end = 0; end < paragraph.size();) {
      end = NextLetter(paragraph, end);
      if (WidthOf(paragraph.substr(0, end)) > setting.room) break;
      fits = end;
    }
    if (fits > 0) halves = {paragraph.substr(0, fits), paragraph.substr(fits)};
  }
  setting.fontSize = asked;
  return halves;
}

void Text::Wrap(std::string_view paragraph) {
  // What is left after a line is measured whole only while it is short: measured whole after each
  // line, a long paragraph cost the square of its length, most of a second for a few thousand
  // characters. Otherwise the search for where the next line ends finds whether all the rest fits.
  constexpr std::size_t measuredWholeUpTo = 4;  // times the last line's length
  for (std::size_t lastLine = 0; !paragraph.empty();) {
    const bool measuredWhole = lastLine == 0 || paragraph.size() <= measuredWholeUpTo * lastLine;
    if (measuredWhole && WidthOf(paragraph) <= setting.room) break;
    std::size_t fits = NextLetter(paragraph, 0);
    for (std::size_t end = fits; end < paragraph.size(); fits = end) {
      end = NextLetter(paragraph, end);
      if (WidthOf(paragraph.substr(0, end)) > setting.room) break;
    }
    if (!measuredWhole && fits == paragraph.size()) break;
    setting.whole = false;
    // At a blank where there is one, else inside the word.
    const std::size_t blank = paragraph.rfind(' ', fits);
    const bool atBlank = blank != std::string_view::npos && blank > 0;
    if (!atBlank) fits = BreakInsideWord(paragraph, fits);
    AddLine(std::string(paragraph.substr(0, atBlank ? blank : fits)));
    lastLine = atBlank ? blank + 1 : fits;
    paragraph.remove_prefix(lastLine);
    if (paragraph.empty()) return;
  }
  AddLine(std::string(paragraph));
}

void Text::Cut(std::string_view line) {
  if (WidthOf(line) <= setting.room) {
    AddLine(std::string(line));
    return;
  }
  setting.whole = false;
  setting.cut = true;
  // The most letters that fit before the ellipsis, found by halves, as a start grows no narrower
  // with each letter: measuring each length in turn shaped a long line once for each of its
  // letters. If none fit, the ellipsis stands alone. A letter goes whole, with its accents, or not
  // at all: parted from it, an accent began the next line or was lost, and the e before it read
  // as a plain e.
  std::vector<std::size_t> ends{0};
  for (std::size_t end = 0; end < line.size();) {
    end = NextLetter(line, end);
    ends.push_back(end);
  }
  const auto shownWith = [&](std::size_t letters) {
    return std::string(line.substr(0, ends[letters])) + "…";
  };
  std::size_t fit = 0;
  std::size_t tooMany = ends.size() - 1;
  while (tooMany - fit > 1) {
    const std::size_t middle = fit + (tooMany - fit) / 2;
    (WidthOf(shownWith(middle)) <= setting.room ? fit : tooMany) = middle;
  }
  AddLine(shownWith(fit));
}

void Text::AddLine(std::string line) {
  const float width = WidthOf(line);
  setting.lines.push_back({std::move(line), width});
  setting.extent = {std::max(setting.extent.x, width),
                    setting.extent.y + setting.fontSize * TextMetrics::lineHeight};
}

Vec2 Text::MeasureInside(Vec2 room) { return Set(room.x).extent; }

void Text::ArrangeInside(Rect inside) {
  Set(inside.size.x);
  Widget::ArrangeInside(inside);
}

bool Text::Overflows() const {
  if (text.empty()) return false;
  // The line box has air above and below the letters, which may stick out.
  const float air = setting.fontSize * (TextMetrics::lineHeight - 1);
  // A cut is meant where it ends in an ellipsis by choice, or short of a least size.
  const bool meant = overflow == Overflow::Ellipsis || minFontSize > 0;
  return (setting.cut && !meant) || setting.extent.y > Box().size.y + air + slack;
}

void Text::DrawSelf(const Paint& paint) {
  Widget::DrawSelf(paint);
  const Rect inside = Inside();
  Set(inside.size.x);
  Lettering fitted = lettering;
  fitted.font.size = setting.fontSize;
  if (!paint.rehearses) drawnSize = setting.fontSize * paint.toWindow.yAxis.Length();
  if (paint.foresees) NameCount(paint, setting.fontSize);
  if (paint.rehearses) {
    const bool count = std::ranges::any_of(
        text, [](char character) { return character >= '0' && character <= '9'; });
    const std::string more = ahead + std::string(count ? Foreshow::countCharacters : "");
    if (!more.empty()) fitted.Draw(paint, more, inside.min);
  }
  float y = inside.Centre().y - setting.extent.y / 2;
  for (const Line& line : setting.lines) {
    fitted.Draw(paint, line.text, {inside.min.x + Lead(textAlign, inside.size.x - line.width), y});
    y += setting.fontSize * TextMetrics::lineHeight;
  }
}

void Text::NameCount(const Paint& paint, float fontSize) {
  if (std::ranges::none_of(text,
                           [](char character) { return character >= '0' && character <= '9'; })) {
    return;
  }
  // One that pops in is named where it comes to rest, not at each size on the way.
  const float pixels = fontSize * paint.toWindow.yAxis.Length();
  if (std::exchange(drawnPixels, pixels) != pixels || pixels == namedPixels) return;
  namedPixels = pixels;
  NameType(pixels, Foreshow::countCharacters);
}

void Text::NameTypeAhead(std::string_view more) {
  ahead = more;
  NameType(lettering.font.size * GetDesk().ToWindow().yAxis.Length(), more);
}

void Text::NameType(float pixels, std::string_view more) {
  auto* foreshow = GetRuntime().FindService<Foreshow>();
  if (foreshow == nullptr) return;
  // A line that changes size is drawn at its size's step for a few frames, which naming it from
  // its size to its size takes in.
  foreshow->AddType(draw::Text{.line = text + std::string(more),
                               .font = {pixels, lettering.font.bold},
                               .outline = lettering.outline},
                    pixels, pixels);
}

}  // namespace craterwind::inline engine::ui
