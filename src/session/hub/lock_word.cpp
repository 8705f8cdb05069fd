#include "session/hub/lock_word.h"

#include <algorithm>

#include "engine/ui/desk.h"

namespace craterwind::session {
namespace {

// Where a widget's layout put it on its screen, unmoved by what animates its objects: a window
// that pops in still has its word on its rail once it rests.
Vec2 ScreenCorner(const ui::Widget& widget) {
  Vec2 corner;
  for (const ui::Widget* at = &widget; at != nullptr; at = at->ParentWidget()) {
    corner += at->Box().min;
  }
  return corner;
}

// Walks the shown widgets in the order in which they are drawn, until `lock`, keeping the last
// frame met. True once it has reached the lock.
bool FindFrame(ui::Widget& widget, const ui::Widget& lock, ui::Widget*& last) {
  if (&widget == &lock) return true;
  if (widget.GetObject().name == LockWord::frameName) last = &widget;
  for (ui::Widget* child : widget.ShownChildren()) {
    if (FindFrame(*child, lock, last)) return true;
  }
  return false;
}

// Whether a window could open under it, shown or not.
bool HoldsFrames(const Object& object) {
  if (object.name == LockWord::frameName) return true;
  return std::ranges::any_of(object.Children(),
                             [](const Object* child) { return HoldsFrames(*child); });
}

const ui::Widget& ScreenOf(const ui::Widget& widget) {
  const ui::Widget* at = &widget;
  while (at->ParentWidget() != nullptr) at = at->ParentWidget();
  return *at;
}

}  // namespace

void LockWord::ArrangeInside(Rect inside) {
  ui::Widget* found = nullptr;
  for (ui::Screen* screen : GetDesk().Screens()) {
    if (FindFrame(*screen, *this, found)) break;
  }
  frame = found;
  if (found == nullptr) {
    if (!HoldsFrames(ScreenOf(*this).GetObject())) {
      Widget::ArrangeInside(inside);
      return;
    }
    // The window that the answer opens is not shown yet: the word stands where it will open.
    for (ui::Widget* child : ShownChildren()) {
      const Vec2 size = child->Measure(inside.size);
      child->Arrange({inside.Centre() - size / 2, size});
    }
    return;
  }
  // The frames are laid out before the lock, which is drawn over them; every screen covers the
  // window from its top left corner.
  const Rect window{ScreenCorner(*found) - ScreenCorner(*this), found->Box().size};
  const float band = found->layout.padding.bottom;
  const float bandTop = window.Max().y - band;
  for (ui::Widget* child : ShownChildren()) {
    const Vec2 size = child->Measure({window.size.x, band});
    child->Arrange({{window.Centre().x - size.x / 2, bandTop + (band - size.y) / 2}, size});
  }
}

}  // namespace craterwind::session
