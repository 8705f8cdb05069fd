#include "fuzz/monkey.h"

#include <array>
#include <vector>

#include "engine/device/input.h"
#include "engine/ui/button.h"
#include "engine/ui/desk.h"

namespace craterwind::fuzz {
namespace {

constexpr std::array keys{"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Tab",
                          "1",    "2",     "3",  "E",    "F",     "Q",      "R",      "Backspace"};

void AddControls(ui::Desk& desk, ui::Widget& widget, std::vector<ui::Widget*>& controls) {
  const auto* control = dynamic_cast<ui::Control*>(&widget);
  if (control != nullptr && control->Interactable() && desk.Reachable(widget)) {
    controls.push_back(&widget);
  }
  for (ui::Widget* child : widget.ShownChildren()) AddControls(desk, *child, controls);
}

// Mostly the middle of a control.
Vec2 AnySpot(Runtime& runtime, Choices& choices) {
  auto& desk = runtime.Service<ui::Desk>();
  desk.Arrange();
  std::vector<ui::Widget*> controls;
  for (ui::Screen* screen : desk.Screens()) AddControls(desk, *screen, controls);
  if (controls.empty() || choices.OneIn(6)) {
    const auto along = [&](float side) {
      return side * static_cast<float>(choices.Below(64)) / 64;
    };
    return {along(ui::Desk::referenceSize.x), along(ui::Desk::referenceSize.y)};
  }
  const ui::Widget& control = *choices.Pick(controls);
  runtime.Log().Info("Tapping {}", control.GetObject().Path());
  return control.WindowBox().Centre();
}

}  // namespace

void Fiddle(Runtime& runtime, test::Driver& driver, Choices& choices) {
  using Kind = PointerEvent::Kind;
  auto& input = runtime.Service<Input>();
  if (runtime.Service<ui::Desk>().Focus() != nullptr && !choices.OneIn(3)) {
    input.Post(TextEvent{choices.OneIn(2) ? std::to_string(choices.Int()) : choices.Text()});
    if (choices.OneIn(2)) driver.PressKey("Return");
  }
  const int gesture = choices.Below(16);
  if (gesture < 11) {
    driver.TapAt(AnySpot(runtime, choices));
  } else if (gesture < 13) {
    // A finger or a key stays down until it is chosen again.
    constexpr std::array kinds{Kind::Down, Kind::Move, Kind::Up, Kind::Cancel};
    input.Post(PointerEvent{choices.Pick(kinds), choices.Below(2), AnySpot(runtime, choices)});
  } else {
    input.Post(KeyEvent{.key = choices.Pick(keys), .down = choices.OneIn(2)});
  }
  driver.Step();
}

}  // namespace craterwind::fuzz
