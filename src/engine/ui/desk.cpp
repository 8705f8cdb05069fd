#include "engine/ui/desk.h"

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr float dragThreshold = 10;  // units that a press may wander and still be a tap
constexpr float unitsPerNotch = 64;
constexpr double doubleClickSeconds = 0.5;
constexpr float doubleClickReach = 8;  // window pixels

class EstimatedMetrics final : public TextMetrics {
 public:
  float Width(std::string_view line, Font font) override {
    return static_cast<float>(Utf16Length(line)) * font.size * 0.55f;
  }
};

// The shown widgets of type T, in painting order.
template <class T>
void Collect(Widget& widget, std::vector<T*>& found) {
  if (auto* match = dynamic_cast<T*>(&widget)) found.push_back(match);
  for (Widget* child : widget.ShownChildren()) Collect(*child, found);
}

Scroll* ScrollAround(Widget* widget) {
  for (; widget != nullptr; widget = widget->ParentWidget()) {
    auto* scroll = dynamic_cast<Scroll*>(widget);
    if (scroll != nullptr && scroll->CanScroll()) return scroll;
  }
  return nullptr;
}

bool IsAtOrBelow(const Widget* widget, const Widget* ancestor) {
  while (widget != nullptr && widget != ancestor) widget = widget->ParentWidget();
  return widget != nullptr;
}

bool Usable(const Widget& widget) {
  const auto* control = dynamic_cast<const Control*>(&widget);
  return widget.Awake() && (control == nullptr || control->Interactable());
}

}  // namespace

Desk::Desk(Runtime& runtime)
    : runtime(runtime),
      input(runtime.Service<Input>()),
      metrics(std::make_shared<EstimatedMetrics>()) {
  input.filter = [this](const InputEvent& event) {
    return std::visit([this](const auto& one) { return Handle(one); }, event);
  };
  runtime.Every(Phase::Receive, this, [this] { LetGoOfUnusable(); });
}

std::vector<Screen*> Desk::Screens() const {
  std::vector<Screen*> shown;
  for (const Ref<Screen>& screen : screens) {
    if (screen && screen->Awake()) shown.push_back(screen.Get());
  }
  std::ranges::stable_sort(shown, {}, &Screen::order);
  return shown;
}

Affine Desk::ToWindow() const {
  const float scale = std::min(input.window.x / referenceSize.x, input.window.y / referenceSize.y);
  return Affine::Place({}, 0, {scale, scale});
}

// Calls `visit(widget)` on a widget and each shown one below it, parents first, and then
// `counted(widget, shownChildren)` once its children are walked, for as long as each returns true;
// returns whether they always did. Each child is asked once whether it shows a widget: the walk
// runs every frame over every shown widget, and the asking is most of it.
template <class Visit, class Counted>
bool Walk(Widget& widget, Visit& visit, Counted& counted) {
  if (!visit(widget)) return false;
  std::size_t children = 0;
  for (const Object* child : widget.GetObject().Children()) {
    Widget* below = Widget::ShownWidgetOf(*child);
    if (below == nullptr) continue;
    ++children;
    if (!Walk(*below, visit, counted)) return false;
  }
  return counted(widget, children);
}

void Desk::Arrange() {
  const std::vector<Screen*> shown = Screens();
  if (Settled(shown)) {
    if (checkSettled) CheckSettled();
    return;
  }
  const Vec2 size = ToWindow().Inverse() * input.window;
  for (Screen* screen : shown) screen->Arrange({{}, size});
  ++arrangements;
  Remember(shown);
}

// One walk of what the layout reads costs a small part of laying out again: a text's breaks alone
// are measured character by character.
bool Desk::Settled(const std::vector<Screen*>& shown) const {
  if (input.window != laidWindow || metrics.get() != laidMetrics || shown != laidScreens) {
    return false;
  }
  // The order of the walk and each widget's count of shown children give a tree's shape, so
  // comparing the counts once the children are walked finds any change of shape.
  std::size_t at = 0;
  const auto same = [&](const Widget& widget) {
    if (at == laid.size()) return false;
    const Laid& then = laid[at++];
    return then.widget.Get() == &widget && then.layout == widget.layout &&
           then.sizing == widget.Sizing();
  };
  std::size_t counts = 0;
  const auto sameChildren = [&](const Widget&, std::size_t children) {
    // Counted as the walk leaves each widget, which is not the order of `laid`.
    return counts < laidChildren.size() && laidChildren[counts++] == children;
  };
  for (Screen* screen : shown) {
    if (!Walk(*screen, same, sameChildren)) return false;
  }
  return at == laid.size();
}

void Desk::Remember(const std::vector<Screen*>& shown) {
  laid.clear();
  laidChildren.clear();
  const auto keep = [this](Widget& widget) {
    laid.push_back({widget, widget.layout, widget.Sizing(), widget.Box()});
    return true;
  };
  const auto count = [this](const Widget&, std::size_t children) {
    laidChildren.push_back(children);
    return true;
  };
  for (Screen* screen : shown) Walk(*screen, keep, count);
  laidScreens = shown;
  laidWindow = input.window;
  laidMetrics = metrics.get();
}

void Desk::CheckSettled() const {
  const Vec2 size = ToWindow().Inverse() * input.window;
  for (Screen* screen : laidScreens) screen->Arrange({{}, size});
  for (const Laid& then : laid) {
    if (then.widget->Box() != then.box) {
      const Rect now = then.widget->Box();
      Fail("{} moved from ({}, {}) {}x{} to ({}, {}) {}x{} in a layout that nothing had changed",
           then.widget->GetObject().Path(), then.box.min.x, then.box.min.y, then.box.size.x,
           then.box.size.y, now.min.x, now.min.y, now.size.x, now.size.y);
    }
  }
}

void Desk::Draw(DrawList& list) {
  RefreshHover();
  for (Screen* screen : Screens()) screen->Draw({list, ToWindow(), 1, screen->foresees});
}

void Desk::RefreshHover() { hovered = mouse ? Pick(*mouse) : nullptr; }

Widget* Desk::Pick(Vec2 pixel) const {
  if (!Rect{{}, input.window}.Contains(pixel)) return nullptr;
  const std::vector<Screen*> shown = Screens();
  for (auto screen = shown.rbegin(); screen != shown.rend(); ++screen) {
    if (Widget* picked = (*screen)->Pick(ToWindow().Inverse() * pixel)) return picked;
  }
  return nullptr;
}

bool Desk::Reachable(const Widget& widget) const {
  const Widget* picked = Pick(widget.WindowBox().Centre());
  const bool isItsControl =
      dynamic_cast<const Control*>(picked) != nullptr && IsAtOrBelow(&widget, picked);
  return isItsControl || IsAtOrBelow(picked, &widget);
}

InputField* Desk::Focus() const { return focus && Usable(*focus) ? focus.Get() : nullptr; }

// A dialog that comes up over the focused field takes the keys until it goes; the field keeps its
// focus for then.
InputField* Desk::TypedInto() {
  InputField* field = Focus();
  if (field == nullptr) return nullptr;
  Arrange();
  return Reachable(*field) ? field : nullptr;
}

void Desk::SetFocus(InputField* field) {
  if (focus && focus.Get() != field) focus->composition.clear();
  focus = field;
}

void Desk::Send(const Ref<Widget>& widget, PointerEvent::Kind kind, Vec2 pixel) {
  if (widget) widget->OnPointer(kind, widget->ToWindow().Inverse() * pixel);
}

bool Desk::Handle(const PointerEvent& event) {
  if (event.pointer == 0) mouse = event.at;
  if (event.kind == PointerEvent::Kind::Down) return BeginTouch(event);
  const auto found = touches.find(event.pointer);
  if (found == touches.end()) return false;
  if (event.kind == PointerEvent::Kind::Move) {
    Drag(found->second, event.at);
  } else {
    const Touch ended = touches.extract(found).mapped();
    NoteClick(ended, event);
    Send(ended.target, event.kind, event.at);
  }
  return true;
}

bool Desk::BeginTouch(const PointerEvent& event) {
  // The window may have missed the end of this pointer's last press.
  if (const auto stale = touches.extract(event.pointer)) {
    Send(stale.mapped().target, PointerEvent::Kind::Cancel, event.at);
  }
  Arrange();
  Widget* target = Pick(event.at);
  if (StraysFromDoubleClick(event, target)) {
    touches[event.pointer] = {.start = event.at, .last = event.at};
    return true;
  }
  if (target != focus.Get()) SetFocus(nullptr);
  if (target == nullptr) return false;
  touches[event.pointer] = {target, ScrollAround(target), event.at, event.at};
  Send(target, event.kind, event.at);
  return true;
}

// A click that hides its button or opens another screen puts something new under the mouse, which
// the second press of a double click would reach unseen: a dungeon's card, clicked twice, opened
// one's own profile in the room that the first click had opened.
bool Desk::StraysFromDoubleClick(const PointerEvent& event, Widget* target) {
  if (event.pointer != 0) return false;
  const Click last = std::exchange(lastClick, {});
  return last.made && runtime.Now() - last.time < doubleClickSeconds &&
         Distance(event.at, last.at) <= doubleClickReach &&
         (!last.target || last.target.Get() != target);
}

// A drag is no click: the list it turned puts another row under the pointer where it began.
void Desk::NoteClick(const Touch& touch, const PointerEvent& event) {
  if (event.pointer != 0) return;
  const bool clicked = event.kind == PointerEvent::Kind::Up && touch.target && !touch.scrolling &&
                       Distance(touch.start, event.at) <= doubleClickReach;
  lastClick = clicked ? Click{touch.target, true, event.at, runtime.Now()} : Click{};
}

void Desk::Drag(Touch& touch, Vec2 pixel) {
  const Vec2 last = std::exchange(touch.last, pixel);
  if (touch.scroll) {
    const auto axis = touch.scroll->Horizontal() ? &Vec2::x : &Vec2::y;
    const Affine toUnits = ToWindow().Inverse();
    touch.scrolling |= std::abs((toUnits * (pixel - touch.start)).*axis) > dragThreshold;
    if (touch.scrolling) {
      touch.scroll->ScrollBy((toUnits * (last - pixel)).*axis);
      Send(std::exchange(touch.target, nullptr), PointerEvent::Kind::Cancel, pixel);
    }
  }
  Send(touch.target, PointerEvent::Kind::Move, pixel);
}

bool Desk::Handle(const WheelEvent& event) {
  Arrange();
  Widget* under = Pick(event.at);
  if (Scroll* scroll = ScrollAround(under)) {
    scroll->ScrollBy(-event.notches * unitsPerNotch);
  } else if (WheelPages* pager = under ? under->GetObject().FindAbove<WheelPages>() : nullptr) {
    pager->Turn(event.notches);
  }
  return under != nullptr;
}

bool Desk::Handle(const KeyEvent& event) {
  if (!event.down) {
    const auto held = heldKeys.extract(event.key);
    if (held && held.mapped()) held.mapped()->Release(true);
    return false;
  }
  const Ref<InputField> field = TypedInto();
  if (field && event.key != "Return" && event.key != "Escape" && event.key != "Tab") {
    field->OnKey(event);
    return true;
  }
  if (event.repeat) return true;
  Arrange();
  if (field && event.key == "Return") field->submitted.Emit();
  if (field && event.key == "Escape") SetFocus(nullptr);
  const bool pressed = !(field && event.key == "Tab") && PressKey(event.key);
  if (!pressed && event.key == "Tab") FocusNext(event.shift);
  return pressed || field;
}

bool Desk::PressKey(const std::string& key) {
  if (heldKeys.contains(key)) return true;
  std::vector<Button*> buttons;
  for (Screen* screen : Screens()) Collect(*screen, buttons);
  const auto topmost = std::find_if(buttons.rbegin(), buttons.rend(), [&](const Button* button) {
    return std::ranges::count(button->Keys(), key) > 0 && Usable(*button) && Reachable(*button);
  });
  if (topmost == buttons.rend()) return false;
  heldKeys[key] = *topmost;
  (*topmost)->Press();
  return true;
}

void Desk::FocusNext(bool backward) {
  std::vector<InputField*> fields;
  for (Screen* screen : Screens()) Collect(*screen, fields);
  std::erase_if(fields,
                [this](const InputField* one) { return !Usable(*one) || !Reachable(*one); });
  if (fields.empty()) return;
  if (backward) std::ranges::reverse(fields);
  auto next = std::ranges::find(fields, Focus());
  if (next == fields.end() || ++next == fields.end()) next = fields.begin();
  SetFocus(*next);
  (*next)->editor.SelectAll();
}

bool Desk::Handle(const TextEvent& event) {
  InputField* field = TypedInto();
  if (field != nullptr) field->OnText(event);
  return field != nullptr;
}

bool Desk::Handle(const FocusLostEvent& /*event*/) {
  mouse.reset();
  for (const auto& [pointer, touch] : std::exchange(touches, {})) {
    Send(touch.target, PointerEvent::Kind::Cancel, touch.last);
  }
  for (const auto& [key, button] : std::exchange(heldKeys, {})) {
    if (button) button->Release(false);
  }
  return false;
}

// A fighter must not walk on for ever because its button went away under the finger.
void Desk::LetGoOfUnusable() {
  for (auto& [pointer, touch] : touches) {
    if (!touch.target || Usable(*touch.target)) continue;
    Send(std::exchange(touch.target, nullptr), PointerEvent::Kind::Cancel, touch.last);
  }
  for (auto& [key, button] : heldKeys) {
    if (button && !Usable(*button)) std::exchange(button, nullptr)->Release(false);
  }
  if (focus && !Usable(*focus)) SetFocus(nullptr);
}

}  // namespace craterwind::inline engine::ui
