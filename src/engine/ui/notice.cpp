#include "engine/ui/notice.h"

#include "engine/scene/element.h"

namespace craterwind::inline engine::ui {

void Notice::Read(Attributes& xml) {
  Widget::Read(xml);
  label = GetObject().AddChild("(label)").Add<Text>();
  label->SetStyle("noticeText");
  label->SetText(xml.Text());
  Hide();
}

void Notice::Post(std::string message) {
  label->SetText(std::move(message));
  Show();
}

void Notice::Flash(std::string message, float seconds) {
  Post(std::move(message));
  After(seconds, [this] { Hide(); });
}

}  // namespace craterwind::inline engine::ui
