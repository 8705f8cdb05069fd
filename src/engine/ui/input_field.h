// A one-line text field: the element <Input>.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/line_editor.h"
#include "engine/ui/text.h"

namespace craterwind::inline engine::ui {

class InputField : public Control {
 public:
  // On every change, from the player or from SetText.
  Signal<const std::string&> changed;
  // On Return. The key then goes on to a button that carries it.
  Signal<> submitted;
  // When what the player typed or pasted did not all fit, by the limit or, for a number, by what
  // an int holds; after `changed` for what did go in. The field itself shows no word of it.
  Signal<> full;

  const std::string& GetText() const { return editor.Text(); }
  void SetText(std::string_view text);
  void SetHint(std::string text) {
    hint = std::move(text);
    ++edits;
  }
  void SetSecret(bool mask) { secret = editor.secret = mask; }
  void Focus();
  // Chooses the whole text, so that what is typed next replaces it.
  void SelectAll() { editor.SelectAll(); }
  bool Focused() const;
  // What the player reads: dots for a secret, the hint while it is empty.
  std::string ShownText() const;
  SizeInputs Sizing() const override { return {edits, Packed(lettering.font)}; }

 private:
  friend class Desk;
  void ReadLook(Attributes& xml) override;
  Vec2 MeasureInside(Vec2 room) override;
  void DrawSelf(const Paint& paint) override;
  void OnPointer(PointerEvent::Kind kind, Vec2 at) override;
  void OnKey(const KeyEvent& event);
  void OnText(const TextEvent& event);
  std::string Masked(std::string_view text) const;
  float WidthUpTo(std::size_t offset) const;
  void Edit(const KeyEvent& event);
  void Shortcut(const std::string& key);
  void Paste(const std::string& pasted);
  void NotifyIfChanged(const std::string& before);

  LineEditor editor;
  Lettering lettering;
  std::string hint;
  std::uint64_t edits = 0;  // of its hint or look
  std::string composition;
  bool secret = false;
  bool overflowed = false;  // by the edit under way, told by NotifyIfChanged
  float slid = 0;           // how far a long text has moved left to keep the caret in view
  const Picture* focusBackground = nullptr;
};

}  // namespace craterwind::inline engine::ui
