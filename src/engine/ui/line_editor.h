// The editing rules of a one-line text field, without any drawing.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace craterwind::inline engine::ui {

// Offsets are bytes, and always lie between two characters.
class LineEditor {
 public:
  int limit = 0;         // in UTF-16 units; 0 for none
  bool integer = false;  // digits only, and never more than an int holds

  const std::string& Text() const { return text; }
  std::size_t Caret() const { return caret; }
  std::size_t SelectionStart() const { return std::min(caret, mark); }
  std::string_view Selection() const;

  void SetText(std::string_view newText);
  // Replaces the selection with as much of `typed` as the rules let in.
  void Insert(std::string_view typed);
  // The selection, or else one character.
  void Erase(bool forward);
  void Step(bool forward, bool select);
  void MoveTo(std::size_t offset, bool select);
  void SelectAll();

 private:
  void EraseSelection();
  bool Accepts(char32_t character) const;

  std::string text;
  std::size_t caret = 0;
  std::size_t mark = 0;  // the other end of the selection
};

}  // namespace craterwind::inline engine::ui
