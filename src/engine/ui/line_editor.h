// The editing rules of a one-line text field, without any drawing.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace craterwind::inline engine::ui {

// A letter as the player sees it: a character with the accents, variation selectors and skin tones
// that follow it, and the characters that a zero-width joiner ties to it. An "e" and its combining
// acute are one letter, as is a family emoji of five characters.
std::size_t NextLetter(std::string_view text, std::size_t offset);
std::size_t PreviousLetter(std::string_view text, std::size_t offset);

// Offsets are bytes, and always lie between two letters.
class LineEditor {
 public:
  int limit = 0;         // in UTF-16 units; 0 for none
  bool integer = false;  // digits only, and never more than an int holds
  // A secret's words are not told apart: a step by word goes to its end.
  bool secret = false;

  const std::string& Text() const { return text; }
  std::size_t Caret() const { return caret; }
  std::size_t SelectionStart() const { return std::min(caret, mark); }
  std::string_view Selection() const;

  void SetText(std::string_view newText);
  // Replaces the selection with as much of `typed` as the rules let in. False when the limit, or
  // what an int holds, kept out some of what would have gone in.
  bool Insert(std::string_view typed);
  // The selection, or else one letter, or with `word` up to the next end of a word.
  void Erase(bool forward, bool word = false);
  void Step(bool forward, bool select, bool word = false);
  void MoveTo(std::size_t offset, bool select);
  void SelectAll();

 private:
  void EraseSelection();
  bool Accepts(char32_t character) const;
  std::size_t WordEnd(std::size_t from, bool forward) const;

  std::string text;
  std::size_t caret = 0;
  std::size_t mark = 0;  // the other end of the selection
};

}  // namespace craterwind::inline engine::ui
