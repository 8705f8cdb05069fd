#include "engine/ui/notice.h"

#include "engine/scene/element.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine::ui {
namespace {

// Where the last layout put a widget on its screen.
Vec2 ScreenCorner(const Widget& widget) {
  Vec2 corner;
  for (const Widget* at = &widget; at != nullptr; at = at->ParentWidget()) corner += at->Box().min;
  return corner;
}

// The last shown widget of that name below `widget`, laid out, in the order of drawing.
const Widget* Frontmost(const Widget& widget, std::string_view name) {
  const Widget* last =
      widget.GetObject().name == name && widget.Box().size.y > 0 ? &widget : nullptr;
  for (const Widget* child : widget.ShownChildren()) {
    if (const Widget* found = Frontmost(*child, name)) last = found;
  }
  return last;
}

const Widget* ScreenOf(const Widget& widget) {
  const Widget* at = &widget;
  while (at->ParentWidget() != nullptr) at = at->ParentWidget();
  return at;
}

}  // namespace

void Notice::Read(Attributes& xml) {
  Widget::Read(xml);
  xml.Read("over", over);
  own = layout;
  label = GetObject().AddChild("(label)").Add<Text>();
  label->SetStyle("noticeText");
  label->SetText(xml.Text());
  Hide();
}

void Notice::Post(std::string message) {
  label->SetText(std::move(message));
  Show();
  Find();
  Place();
  ResumeFrames();
}

void Notice::Flash(std::string message, float seconds) {
  Post(std::move(message));
  After(seconds, [this] { Hide(); });
}

// The window that it stands over may close while it shows.
void Notice::OnFrame() {
  if (!standing) return PauseFrames();
  Place();
}

void Notice::Stand(std::optional<Vec2> anchor, Vec2 offset) {
  own.anchor = anchor;
  own.offset = offset;
  Find();
  Place();
}

void Notice::Find() {
  standing = nullptr;
  if (over.empty()) return;
  // A window shown since the last frame was drawn, as one that opens with the answer that this
  // notice tells of, is laid out by now.
  GetDesk().Arrange();
  for (const Screen* screen : GetDesk().Screens()) {
    if (const Widget* found = Frontmost(*screen, over)) standing = found;
    if (screen == ScreenOf(*this)) break;
  }
}

void Notice::Place() {
  const Widget* parent = ParentWidget();
  if (standing && (!standing->GetObject().Active() || parent == nullptr)) standing = nullptr;
  layout.anchor = own.anchor;
  layout.offset = own.offset;
  if (!standing) return;
  // An anchored child is placed in its parent's box less the padding.
  const Insets& padding = parent->layout.padding;
  const Vec2 inside = ScreenCorner(*parent) + Vec2{padding.left, padding.top} +
                      (parent->Box().size - padding.Sum()) / 2;
  const Vec2 corner = ScreenCorner(*standing);
  const Vec2 size = standing->Box().size;
  const Vec2 words{corner.x + size.x / 2,
                   corner.y + (size.y - standing->layout.padding.bottom) / 2};
  layout.anchor = Vec2{0.5f, 0.5f};
  layout.offset = words - inside;
}

}  // namespace craterwind::inline engine::ui
