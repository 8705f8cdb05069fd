#include "session/hub/lock_word.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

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

// What the screens draw before `lock` that a word over it would hide: buttons, fields, text, and
// pictures and backgrounds lower than a quarter of the screen, as a bar or an icon (a scrim, a
// backdrop or the scenery of the title is under everything). True once it has reached the lock.
bool FindDrawn(ui::Widget& widget, const ui::Widget& lock, float screenHeight,
               std::vector<const ui::Widget*>& drawn) {
  if (&widget == &lock) return true;
  const auto* text = dynamic_cast<const ui::Text*>(&widget);
  const bool read = dynamic_cast<const ui::Button*>(&widget) != nullptr ||
                    dynamic_cast<const ui::InputField*>(&widget) != nullptr ||
                    (text != nullptr && !text->GetText().empty());
  const bool pictured =
      dynamic_cast<const ui::Image*>(&widget) != nullptr || widget.HasBackground();
  if (read || (pictured && widget.Box().size.y < screenHeight / 4)) drawn.push_back(&widget);
  for (ui::Widget* child : widget.ShownChildren()) {
    if (FindDrawn(*child, lock, screenHeight, drawn)) return true;
  }
  return false;
}

// The shown place that a screen gives the word, if it gives one.
const ui::Widget* FindPlace(const ui::Widget& widget) {
  if (widget.GetObject().name == LockWord::placeName) return &widget;
  for (const ui::Widget* child : widget.ShownChildren()) {
    if (const ui::Widget* place = FindPlace(*child)) return place;
  }
  return nullptr;
}

const ui::Widget& ScreenOf(const ui::Widget& widget) {
  const ui::Widget* at = &widget;
  while (at->ParentWidget() != nullptr) at = at->ParentWidget();
  return *at;
}

// How a widget is placed in the window, turned and moved as it is but at the size that it rests at:
// a glow that throbs, or a cross that pops in, passes through its sizes, and a word that cleared
// each of them rode up and down with it.
Affine Steady(const ui::Widget& widget) {
  const ui::Widget* parent = widget.ParentWidget();
  if (parent == nullptr) return widget.ToWindow();  // a screen, which the desk fits to the window
  const Object& self = widget.GetObject();
  const Rect box = widget.Box();
  const Vec2 centre = box.Centre() + Vec2{self.position.x, -self.position.y};
  const Vec2 flips{std::copysign(1.0f, self.scale.x), std::copysign(1.0f, self.scale.y)};
  return Steady(*parent) * Affine::Place(centre, -self.angle, flips) * Affine::Place(box.size / -2);
}

// Where the layout put a widget, in the units of `screen` from `origin`, as large as it shows: a
// turned one, as the aim's arrow, reaches beyond its upright box.
Rect LaidOut(const ui::Widget& widget, const ui::Widget& screen, Vec2 origin) {
  const Rect upright{ScreenCorner(widget) - origin, widget.Box().size};
  const Vec2 shown =
      screen.ToWindow().Inverse().Bounds(Steady(widget).Bounds({{}, widget.Box().size})).size;
  const Vec2 size{std::max(upright.size.x, shown.x), std::max(upright.size.y, shown.y)};
  return {upright.Centre() - size / 2, size};
}

}  // namespace

ui::SizeInputs LockWord::Sizing() const {
  // FNV-1a over where each word would stand now: what turns or moves under the word shows in the
  // sum, and what does far from it leaves every screen as it was laid out.
  std::uint64_t sum = 14695981039346656037ULL;
  const auto mix = [&sum](float value) {
    sum = (sum ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ULL;
  };
  for (const Rect foot : feet) {
    const Rect word = Lifted(foot);
    for (const float value : {word.min.x, word.min.y, word.size.x, word.size.y}) mix(value);
  }
  return {sum, feet.size()};
}

void LockWord::ArrangeInside(Rect inside) {
  cleared.clear();
  feet.clear();
  ui::Widget* found = nullptr;
  for (ui::Screen* screen : GetDesk().Screens()) {
    if (FindFrame(*screen, *this, found)) break;
  }
  frame = found;
  if (found == nullptr) {
    if (const ui::Widget* place = FindPlace(ScreenOf(*this))) {
      // Laid out again as the place moves.
      if (!ShownChildren().empty()) cleared.emplace_back(place);
      const Vec2 centre =
          Rect{ScreenCorner(*place) - ScreenCorner(*this), place->Box().size}.Centre();
      for (ui::Widget* child : ShownChildren()) {
        const Vec2 size = child->Measure(inside.size);
        child->Arrange({centre - size / 2, size});
      }
      return;
    }
    if (!HoldsFrames(ScreenOf(*this).GetObject())) {
      Widget::ArrangeInside(inside);
      StandClear(inside);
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
  const float bandTop = window.Max().y - found->layout.padding.bottom;
  const float band = std::max(window.Max().y - railHeight - bandTop, 0.0f);
  for (ui::Widget* child : ShownChildren()) {
    const Vec2 size = child->Measure({window.size.x, band});
    child->Arrange({{window.Centre().x - size.x / 2, bandTop + (band - size.y) / 2}, size});
  }
}

// At the foot of a screen without windows, the word stands above what the screens below draw
// there, as the battle's power bar and aim: over them it hid the bar's lower edge.
void LockWord::StandClear(Rect inside) {
  std::vector<const ui::Widget*> drawn;
  for (ui::Screen* screen : GetDesk().Screens()) {
    if (FindDrawn(*screen, *this, inside.size.y, drawn)) break;
  }
  cleared.assign(drawn.begin(), drawn.end());
  lane = inside;
  for (ui::Widget* child : ShownChildren()) {
    feet.push_back(child->Box());
    child->Arrange(Lifted(feet.back()));
  }
}

Rect LockWord::Lifted(Rect word) const {
  const Vec2 origin = ScreenCorner(*this);
  const ui::Widget& screen = ScreenOf(*this);
  constexpr float gap = 4;
  // Each lift clears one widget, and never lowers the word: the loop ends.
  for (bool lifted = true; lifted && word.min.y > lane.min.y;) {
    lifted = false;
    for (const Ref<const ui::Widget>& other : cleared) {
      if (!other) continue;
      const Rect box = LaidOut(*other, screen, origin);
      if (box.Intersection(word).Empty()) continue;
      word.min.y = box.min.y - gap - word.size.y;
      lifted = true;
    }
  }
  return word;
}

}  // namespace craterwind::session
