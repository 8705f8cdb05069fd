/*
 * Runs a one-line text field: it turns pointer, key and text events into calls on a LineEditor,
 * which holds the text, caret and selection, and draws the result. An edit copies the text
 * beforehand, changes the editor, may set `overflowed`, and ends in NotifyIfChanged, which
 * compares the texts and emits the signals. Text still being composed stays outside the editor and
 * is mixed in only for showing. Offsets are bytes into the real text, while widths are measured on
 * what is shown, dots for a secret.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <utility>

#include "engine/core/text.h"
#include "engine/device/device.h"
#include "engine/scene/element.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr float caretWidth = 2;
// Before the first character the caret stands this far left of the text, in the field's padding:
// drawn from the text's start, it lay over the first letter of the hint or of the text.
constexpr float caretLead = caretWidth + 1;
constexpr float hintAlpha = 0.45f;

// Pasted lines and columns become words apart: each run of line breaks and tabs is one space.
std::string OnOneLine(std::string_view pasted) {
  std::string line;
  line.reserve(pasted.size());
  for (std::size_t at = 0; at < pasted.size(); ++at) {
    const bool breaks = pasted[at] == '\n' || pasted[at] == '\r' || pasted[at] == '\t';
    if (!breaks) {
      line += pasted[at];
    } else if (at == 0 ||
               (pasted[at - 1] != '\n' && pasted[at - 1] != '\r' && pasted[at - 1] != '\t')) {
      // Only the first of a run adds the space, as the character before it in `pasted` tells:
      // "a\r\n\tb" becomes "a b".
      line += ' ';
    }
  }
  return line;
}

// Digits, with commas between groups of three and blanks around: "1500", "1,500".
bool IsWholeNumber(std::string_view text) {
  text = Trim(text);
  int digits = 0;
  bool grouped = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == ',' && digits > 0 && (grouped ? digits == 3 : digits <= 3)) {
      // `digits` counts the group under way, so it starts over at a comma: "1,500" ends on 3 and
      // passes, "1500,000" fails at its comma and "1,50" at the end.
      grouped = true;
      digits = 0;
    } else {
      return false;
    }
  }
  return digits > 0 && (!grouped || digits == 3);
}

}  // namespace

void InputField::ReadLook(Attributes& xml) {
  Control::ReadLook(xml);
  lettering.Read(xml);
  xml.Read("hint", hint);
  xml.Read("secret", secret);
  // The two flags must agree: the field's own draws the dots, and the editor's makes a step by
  // words cross the whole text.
  editor.secret = secret;
  xml.Read("integer", editor.integer);
  xml.Read("limit", editor.limit);
  ReadPicture(xml, "focusBackground", focusBackground);
  ++edits;
}

void InputField::SetText(std::string_view text) {
  // A copy, since the editor changes its text in place and a reference would then be compared with
  // itself.
  const std::string before = editor.Text();
  editor.SetText(text);
  NotifyIfChanged(before);
}

void InputField::NotifyIfChanged(const std::string& before) {
  if (const std::string now = editor.Text(); now != before) changed.Emit(now);
  // The flag is cleared before the signal goes out, so an edit made by a listener does not emit it
  // a second time.
  if (std::exchange(overflowed, false)) full.Emit();
}

void InputField::Focus() { GetDesk().SetFocus(this); }
bool InputField::Focused() const { return GetDesk().Focus() == this; }

std::string InputField::Masked(std::string_view text) const {
  if (!secret) return std::string(text);
  std::string dots;
  // One dot for a letter, not for a byte: an "e" with a combining accent gives one.
  for (std::size_t at = 0; at < text.size(); at = NextLetter(text, at)) dots += "•";
  return dots;
}

std::string InputField::ShownText() const {
  std::string text = editor.Text();
  text.insert(editor.Caret(), composition);
  // Tested with the composition already in, so the hint goes as soon as composing starts.
  return text.empty() ? hint : Masked(text);
}

float InputField::WidthUpTo(std::size_t offset) const {
  // Masked before it is measured, to match the dots on screen. The composition is not counted;
  // DrawSelf adds it.
  return GetDesk().Metrics().Width(Masked(editor.Text().substr(0, offset)), lettering.font);
}

Vec2 InputField::MeasureInside(Vec2 /*room*/) {
  // The hint's width and not the text's, so typing leaves the wanted size alone. Sizing relies on
  // this: it counts edits of the hint and look only.
  return {GetDesk().Metrics().Width(hint, lettering.font),
          lettering.font.size * TextMetrics::lineHeight};
}

void InputField::OnPointer(PointerEvent::Kind kind, Vec2 at) {
  if (!Interactable() || kind == PointerEvent::Kind::Up || kind == PointerEvent::Kind::Cancel)
    return;
  Focus();
  // From the window's measure to the text's: with the inside starting at 10 and the text slid by
  // 30, a pointer at 50 is at 70 in the text.
  const float x = at.x - Inside().min.x + slid;
  std::size_t nearest = 0;
  // Walks the gaps between letters and stops once the pointer is left of a letter's middle. With
  // gaps at 0, 10 and 18, x = 13 passes 5 but not 14, so the caret goes to 10. Beyond the last
  // middle it goes to the end.
  for (std::size_t next = 0; next < editor.Text().size(); nearest = next) {
    next = NextLetter(editor.Text(), next);
    if (x < (WidthUpTo(nearest) + WidthUpTo(next)) / 2) break;
  }
  // A drag leaves the mark where the press put it, which is what makes the selection.
  editor.MoveTo(nearest, kind == PointerEvent::Kind::Move);
}

void InputField::OnKey(const KeyEvent& event) {
  const std::string before = editor.Text();
  // Longer key names, such as "Left", go to Edit even with Control held.
  const bool shortcut = event.control && event.key.size() == 1;
  shortcut ? Shortcut(event.key) : Edit(event);
  NotifyIfChanged(before);
}

void InputField::Edit(const KeyEvent& event) {
  // With Control held, the arrows and the erasing keys go by words.
  const std::string& key = event.key;
  if (key == "Backspace" || key == "Delete") editor.Erase(key == "Delete", event.control);
  if (key == "Left" || key == "Right") editor.Step(key == "Right", event.shift, event.control);
  if (key == "Home" || key == "End")
    editor.MoveTo(key == "End" ? std::string::npos : 0, event.shift);
}

void InputField::Shortcut(const std::string& key) {
  auto& device = Service<Device>();
  if (key == "A") editor.SelectAll();
  // Breaks must become spaces before the editor sees them: it drops control characters, and
  // "red\nblue" would go in as "redblue".
  if (key == "V") Paste(OnOneLine(device.Clipboard()));
  if ((key == "C" || key == "X") && !secret && !editor.Selection().empty()) {
    device.SetClipboard(std::string(editor.Selection()));
    // With text selected, Erase removes just that, whichever direction it is given.
    if (key == "X") editor.Erase(true);
  }
}

void InputField::Paste(const std::string& pasted) {
  if (!editor.integer) {
    overflowed = !editor.Insert(pasted);
    return;
  }
  // A number goes in whole or not at all: with its sign, point or exponent dropped, or its last
  // digits cut off by the limit, "1.5e3" or "-20" would read as another number, 153 or 20.
  if (!IsWholeNumber(pasted)) return;
  // Insert stops at the digit that does not fit but keeps those before it: with a limit of 3,
  // "1,500" would leave 150. Putting the whole editor back also restores the caret and the
  // selection, while `overflowed` stays set, so `full` is still emitted.
  const LineEditor before = editor;
  overflowed = !editor.Insert(pasted);
  if (overflowed) editor = before;
}

void InputField::OnText(const TextEvent& event) {
  // The final event empties this before its text goes in, or both would be shown. While composing,
  // the editor is untouched and no signal goes out.
  composition = event.composing ? event.text : "";
  if (event.composing) return;
  const std::string before = editor.Text();
  overflowed = !editor.Insert(event.text);
  NotifyIfChanged(before);
}

void InputField::DrawSelf(const Paint& paint) {
  const bool focused = Focused();
  const Paint faded{paint.list, paint.toWindow, paint.alpha * (Interactable() ? 1 : disabledAlpha),
                    paint.foresees, paint.rehearses};
  DrawPicture(faded, focused && focusBackground != nullptr ? focusBackground : background,
              {{}, Box().size}, tint);

  const Rect inside = Inside();
  const float height = lettering.font.size * TextMetrics::lineHeight;
  const float caret =
      WidthUpTo(editor.Caret()) + GetDesk().Metrics().Width(Masked(composition), lettering.font);
  // Moves no further than the caret needs. In a field 100 wide, a caret at 150 slides the text by
  // 52, leaving room for the caret's own width; back at 30, it slides by 30. Without focus the
  // text shows from its start.
  slid = focused ? std::max(std::min(slid, caret), caret + caretWidth - inside.size.x) : 0;
  const Vec2 start{inside.min.x - slid, inside.Centre().y - height / 2};
  const auto paintSpan = [&](float from, float to, Color color) {
    paint.list.emplace_back(draw::Fill{
        {start + Vec2{from, 0}, {to - from, height}}, paint.toWindow, color.Faded(paint.alpha)});
  };

  // Grown by the lead, or the caret standing before the first character would be cut off.
  paint.list.emplace_back(draw::BeginClip{paint.toWindow.Bounds(inside.Grown(caretLead))});
  // Goes into the list ahead of the letters, so that they are drawn over it.
  if (focused && !editor.Selection().empty()) {
    paintSpan(WidthUpTo(editor.SelectionStart()),
              WidthUpTo(editor.SelectionStart() + editor.Selection().size()),
              palette::blue.Faded(0.35f));
  }
  Lettering type = lettering;
  if (editor.Text().empty() && composition.empty()) type.color = type.color.Faded(hintAlpha);
  type.Draw(faded, ShownText(), start);
  const bool blinkOn = std::fmod(GetRuntime().Now(), 1.0) < 0.6;
  const float caretLeft = caret > 0 ? caret : -caretLead;
  if (focused && blinkOn) paintSpan(caretLeft, caretLeft + caretWidth, lettering.color);
  paint.list.emplace_back(draw::EndClip{});
}

}  // namespace craterwind::inline engine::ui
