#include "engine/ui/line_editor.h"

#include "engine/core/text.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr int longestText = 1000;  // so that a stray paste cannot stall the game
constexpr char32_t zeroWidthJoiner = 0x200D;

// Whether it belongs to the letter before it rather than standing as one of its own.
bool Extends(char32_t c) {
  constexpr std::pair<char32_t, char32_t> marks[] = {
      {0x0300, 0x036F},    // combining accents
      {0x1AB0, 0x1AFF},    // and their extensions
      {0x1DC0, 0x1DFF},    //
      {0x20D0, 0x20FF},    // combining marks for symbols
      {0xFE00, 0xFE0F},    // variation selectors: text or emoji look
      {0xFE20, 0xFE2F},    // combining half marks
      {0x1F3FB, 0x1F3FF},  // skin tones
      {0xE0020, 0xE007F},  // the tags of a regional flag
      {0xE0100, 0xE01EF},  // more variation selectors
  };
  return c == zeroWidthJoiner || std::ranges::any_of(marks, [c](auto range) {
           return c >= range.first && c <= range.second;
         });
}

char32_t CharacterAt(std::string_view text, std::size_t offset) {
  return NextCharacter(text, offset);
}

// Two of them make a flag.
bool IsRegional(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

bool IsBlank(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000; }

// The parts of a Hangul syllable: its leading consonants, its vowels, its trailing consonants, and
// the syllables made whole already, which either end in a vowel or bear a trailing consonant too.
enum class Jamo { None, Leading, Vowel, Trailing, SyllableWithVowelLast, SyllableWithTrailing };

Jamo JamoOf(char32_t c) {
  constexpr char32_t firstSyllable = 0xAC00;
  constexpr char32_t lastSyllable = 0xD7A3;
  constexpr char32_t syllablesAVowel = 28;  // one bare, and one with each trailing consonant
  if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Jamo::Leading;
  if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Jamo::Vowel;
  if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Jamo::Trailing;
  if (c < firstSyllable || c > lastSyllable) return Jamo::None;
  return (c - firstSyllable) % syllablesAVowel == 0 ? Jamo::SyllableWithVowelLast
                                                    : Jamo::SyllableWithTrailing;
}

// Whether `next` goes on building the syllable that `last` is part of.
bool BuildsSyllable(char32_t last, char32_t next) {
  const Jamo before = JamoOf(last);
  const Jamo after = JamoOf(next);
  switch (before) {
    case Jamo::Leading:
      return after != Jamo::None && after != Jamo::Trailing;
    case Jamo::Vowel:
    case Jamo::SyllableWithVowelLast:
      return after == Jamo::Vowel || after == Jamo::Trailing;
    case Jamo::Trailing:
    case Jamo::SyllableWithTrailing:
      return after == Jamo::Trailing;
    case Jamo::None:
      return false;
  }
  return false;
}

}  // namespace

std::size_t NextLetter(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  char32_t last = NextCharacter(text, offset);
  if (std::size_t pair = offset;
      IsRegional(last) && pair < text.size() && IsRegional(NextCharacter(text, pair))) {
    offset = pair;
  }
  while (offset < text.size()) {
    std::size_t next = offset;
    const char32_t character = NextCharacter(text, next);
    if (!Extends(character) && last != zeroWidthJoiner && !BuildsSyllable(last, character)) break;
    last = character;
    offset = next;
  }
  return offset;
}

// Letters are only told apart reading forward, as a flag's halves pair from the front: this goes
// back to where one surely begins, a plain character that no joiner ties to the one before it, and
// reads forward from there, so that a step back always lands where a step forward would.
std::size_t PreviousLetter(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t from = offset;
  while (from > 0) {
    from = PreviousCharacter(text, from);
    constexpr unsigned char plain = 0x80;
    if (from > 0 && static_cast<unsigned char>(text[from]) < plain &&
        CharacterAt(text, PreviousCharacter(text, from)) != zeroWidthJoiner) {
      break;
    }
  }
  std::size_t start = from;
  for (std::size_t at = from; at < offset; at = NextLetter(text, at)) start = at;
  return start;
}

std::string_view LineEditor::Selection() const {
  return std::string_view(text).substr(SelectionStart(), std::max(caret, mark) - SelectionStart());
}

void LineEditor::SetText(std::string_view newText) {
  const std::string copy(newText);  // it may be a view of `text`
  text.clear();
  caret = mark = 0;
  Insert(copy);
}

bool LineEditor::Accepts(char32_t character) const {
  if (!integer) return character >= ' ' && character != 0x7F && character != 0xFFFD;
  return character >= '0' && character <= '9';
}

bool LineEditor::Insert(std::string_view typed) {
  // What lets nothing in, as a letter in a number or a digit too many, leaves the selection be.
  const std::string before = text;
  const std::size_t caretBefore = caret;
  const std::size_t markBefore = mark;
  EraseSelection();
  bool took = false;
  bool fitted = true;
  int room = (limit > 0 ? limit : longestText) - Utf16Length(text);
  // A letter goes in whole or not at all: cut at the limit, an "e" went in without its accent.
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t end = NextLetter(typed, at);
    std::string letter;
    while (at < end) {
      const std::size_t start = at;
      if (Accepts(NextCharacter(typed, at))) letter += typed.substr(start, at - start);
    }
    if (letter.empty()) continue;
    room -= Utf16Length(letter);
    fitted = room >= 0 && (!integer || ParseInt(std::string(text).insert(caret, letter)));
    if (!fitted) break;
    text.insert(caret, letter);
    mark = caret += letter.size();
    took = true;
  }
  if (took) return fitted;
  text = before;
  caret = caretBefore;
  mark = markBefore;
  return fitted;
}

void LineEditor::Erase(bool forward, bool word) {
  if (caret == mark) Step(forward, true, word);
  EraseSelection();
}

void LineEditor::EraseSelection() {
  text.erase(SelectionStart(), Selection().size());
  caret = mark = SelectionStart();
}

void LineEditor::Step(bool forward, bool select, bool word) {
  std::size_t to = caret;
  if (word) {
    to = WordEnd(caret, forward);
  } else if (!select && caret != mark) {
    to = forward ? std::max(caret, mark) : SelectionStart();
  } else {
    to = forward ? NextLetter(text, caret) : PreviousLetter(text, caret);
  }
  MoveTo(to, select);
}

// Forward, past the blanks and then the word after them; backward, to the start of the word before.
std::size_t LineEditor::WordEnd(std::size_t from, bool forward) const {
  if (secret) return forward ? text.size() : 0;
  const auto blankAt = [this](std::size_t at) { return IsBlank(CharacterAt(text, at)); };
  if (forward) {
    while (from < text.size() && blankAt(from)) from = NextLetter(text, from);
    while (from < text.size() && !blankAt(from)) from = NextLetter(text, from);
    return from;
  }
  while (from > 0 && blankAt(PreviousLetter(text, from))) from = PreviousLetter(text, from);
  while (from > 0 && !blankAt(PreviousLetter(text, from))) from = PreviousLetter(text, from);
  return from;
}

void LineEditor::MoveTo(std::size_t offset, bool select) {
  caret = std::min(offset, text.size());
  if (!select) mark = caret;
}

void LineEditor::SelectAll() {
  mark = 0;
  caret = text.size();
}

}  // namespace craterwind::inline engine::ui
