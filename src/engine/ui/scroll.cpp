/*
 * Shows part of a longer run of children. Arranging sets the range, how far they reach past the
 * view, and shifts them back by the scrolled distance. Scrolling and the thumb use the range of
 * the last arrangement.
 */
#include "engine/ui/scroll.h"

#include "engine/scene/element.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr float thumbWidth = 8;
constexpr float shortestThumb = 32;

}  // namespace

void Scroll::ReadLook(Attributes& xml) {
  if (xml.Read("horizontal", horizontal) && horizontal) layout.flow = Flow::Row;
  Widget::ReadLook(xml);
  ReadPicture(xml, "thumb", thumb);
}

void Scroll::ScrollBy(float units) {
  scrolled = std::clamp(scrolled + units, 0.0f, range);
  // Moving off the end lets go of it, but reaching it this way does not set the flag.
  atEnd = atEnd && scrolled >= range;
}

void Scroll::ScrollToStart() {
  scrolled = 0;
  atEnd = false;
}

// Only the flag is set: ArrangeInside finds the position, once it knows the new range.
void Scroll::ScrollToEnd() { atEnd = true; }

void Scroll::Reveal(const Widget& widget) {
  const auto axis = horizontal ? &Vec2::x : &Vec2::y;
  const Rect box = ToWindow().Inverse().Bounds(widget.WindowBox());
  const float before = box.min.*axis - Inside().min.*axis;
  const float after = box.Max().*axis - Inside().Max().*axis;
  // A widget ending 50 past the view but starting 20 into it scrolls by 20, so that its start
  // stays in sight.
  ScrollBy(before < 0 ? before : std::clamp(after, 0.0f, before));
}

Vec2 Scroll::MeasureInside(Vec2 room) {
  const auto axis = horizontal ? &Vec2::x : &Vec2::y;
  const float most = std::exchange(room.*axis, unbounded);
  Vec2 wanted = Widget::MeasureInside(room);
  // One that grows takes what is left over, however long its list is.
  wanted.*axis = layout.grow > 0 && !horizontal ? 0 : std::min(wanted.*axis, most);
  return wanted;
}

void Scroll::ArrangeInside(Rect inside) {
  const auto axis = horizontal ? &Vec2::x : &Vec2::y;
  Vec2 room = inside.size;
  room.*axis = unbounded;
  range = std::max(Widget::MeasureInside(room).*axis - inside.size.*axis, 0.0f);
  // If the range shrinks from 200 to 100, a scroll of 150 drops to 100.
  scrolled = atEnd ? range : std::min(scrolled, range);
  inside.min.*axis -= scrolled;
  inside.size.*axis += range;
  Widget::ArrangeInside(inside);
}

Rect Scroll::View() const { return Rect{{}, Box().size}.Grown(background != nullptr ? -3 : 0); }

Rect Scroll::Thumb() const {
  if (range < 1) return {};
  const Rect view = View();
  const auto axis = horizontal ? &Vec2::x : &Vec2::y;
  const float length = view.size.*axis;
  Rect bar{view.Max() - Vec2{thumbWidth, thumbWidth}, {thumbWidth, thumbWidth}};
  // A view of 300 with a range of 300 gets a thumb of 150, which starts at 75 when scrolled by
  // 150.
  bar.size.*axis = std::max(length * length / (length + range), shortestThumb);
  bar.min.*axis = view.min.*axis + (length - bar.size.*axis) * scrolled / range;
  return bar;
}

void Scroll::DrawChildren(const Paint& paint) {
  paint.list.emplace_back(draw::BeginClip{paint.toWindow.Bounds(View())});
  Widget::DrawChildren(paint);
  paint.list.emplace_back(draw::EndClip{});
  if (range >= 1) DrawPicture(paint, thumb, Thumb());
}

}  // namespace craterwind::inline engine::ui
