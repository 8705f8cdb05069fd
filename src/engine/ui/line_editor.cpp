#include "engine/ui/line_editor.h"

#include "engine/core/text.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr int longestText = 1000;  // so that a stray paste cannot stall the game

}  // namespace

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

void LineEditor::Insert(std::string_view typed) {
  // What lets nothing in, as a letter in a number or a digit too many, leaves the selection be.
  const std::string before = text;
  const std::size_t caretBefore = caret;
  const std::size_t markBefore = mark;
  EraseSelection();
  bool took = false;
  int room = (limit > 0 ? limit : longestText) - Utf16Length(text);
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t start = at;
    if (!Accepts(NextCharacter(typed, at))) continue;
    const std::string_view character = typed.substr(start, at - start);
    room -= Utf16Length(character);
    if (room < 0) break;
    if (integer && !ParseInt(std::string(text).insert(caret, character))) break;  // too large
    text.insert(caret, character);
    mark = caret += character.size();
    took = true;
  }
  if (took) return;
  text = before;
  caret = caretBefore;
  mark = markBefore;
}

void LineEditor::Erase(bool forward) {
  if (caret == mark) Step(forward, true);
  EraseSelection();
}

void LineEditor::EraseSelection() {
  text.erase(SelectionStart(), Selection().size());
  caret = mark = SelectionStart();
}

void LineEditor::Step(bool forward, bool select) {
  std::size_t to = caret;
  if (!select && caret != mark) {
    to = forward ? std::max(caret, mark) : SelectionStart();
  } else if (!forward) {
    to = PreviousCharacter(text, caret);
  } else if (to < text.size()) {
    NextCharacter(text, to);
  }
  MoveTo(to, select);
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
