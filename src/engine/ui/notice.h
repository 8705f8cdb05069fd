// The timed notice: a panel that shows a text for a moment.
#pragma once

#include <optional>
#include <string>

#include "engine/ui/text.h"

namespace craterwind::inline engine::ui {

// The element <Notice>; hidden at first. With over="name", one that shows while a widget of that
// object name shows, on its screen or one below, stands on the frontmost of them, its words above
// that one's bottom padding, until that one goes: a notice on the title of the window that is
// open ("ribbon"). Else, and once that window has closed, it stands where its own layout puts it.
class Notice : public Widget {
 public:
  // Each call hides the notice after its own time: overlapping ones do not cancel each other.
  void Flash(std::string message, float seconds = 1);
  // Shows the text until Hide.
  void Post(std::string message);
  const std::string& GetText() const { return label->GetText(); }
  // Where it stands while it is over nothing.
  void Stand(std::optional<Vec2> anchor, Vec2 offset);
  // Whether it stands over what `over` names.
  bool StandsOver() const { return !!standing; }

 private:
  void Read(Attributes& xml) override;
  void OnFrame() override;
  // What it stands over from now on.
  void Find();
  void Place();

  Ref<Text> label;
  std::string over;
  Layout own;  // as read, or as Stand put it
  Ref<const Widget> standing;
};

}  // namespace craterwind::inline engine::ui
