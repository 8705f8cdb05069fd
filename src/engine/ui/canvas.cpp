/*
 * Draws widgets among the world's drawables: at each draw, every shown child's widget is measured,
 * arranged around the object's origin and painted, with no layout kept from the draw before.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/element.h"
#include "engine/ui/widget.h"

namespace craterwind::inline engine::ui {

void Canvas::Read(Attributes& xml) {
  sorting = SortingLayer::Labels;
  Drawable::Read(xml);
  xml.Read("unit", unit);
  xml.Read("upright", upright);
  xml.Read("foresee", foresees);
}

void Canvas::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  const Affine placed = upright ? Affine::Place(toWindow.origin, 0,
                                                {toWindow.xAxis.Length(), -toWindow.yAxis.Length()})
                                : toWindow;
  // Widgets count y downward and the world upward, hence the minus: at unit 100, an offset of (50,
  // 50) lies half a world unit right of and below the origin.
  const Paint paint{list, placed * Affine::Place({}, 0, {1 / unit, -1 / unit}), alpha, foresees};
  for (const Object* child : GetObject().Children()) {
    Widget* widget = child->Shown() ? child->Find<Widget>() : nullptr;
    if (widget == nullptr) continue;
    const Vec2 size = widget->Measure({unbounded, unbounded});
    const Vec2 anchor = widget->layout.anchor.value_or(Vec2{0.5f, 0.5f});
    widget->Arrange({widget->layout.offset - size * anchor, size});
    widget->Draw(paint);
  }
}

}  // namespace craterwind::inline engine::ui
