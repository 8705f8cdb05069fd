// The timed notice: a panel that shows a text for a moment.
#pragma once

#include <string>

#include "engine/ui/text.h"

namespace craterwind::inline engine::ui {

// The element <Notice>; hidden at first.
class Notice : public Widget {
 public:
  // Each call hides the notice after its own time: overlapping ones do not cancel each other.
  void Flash(std::string message, float seconds = 1);
  // Shows the text until Hide.
  void Post(std::string message);
  const std::string& GetText() const { return label->GetText(); }

 private:
  void Read(Attributes& xml) override;

  Ref<Text> label;
};

}  // namespace craterwind::inline engine::ui
