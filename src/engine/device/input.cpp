/*
 * Collects posted events and applies them once a frame, in the Receive phase. Deliver resets what
 * lasts one frame, offers each event to the filter, and gives Note those it leaves. What is held
 * carries over between frames.
 */
#include "engine/device/input.h"

#include "engine/scene/runtime.h"

namespace craterwind::inline engine {

Input::Input(Runtime& runtime) : runtime(runtime) {
  runtime.Every(Phase::Receive, this, [this] { Deliver(); });
}

Vec2 Input::Axes() const {
  const auto push = [this](std::string_view arrow, std::string_view letter) {
    return Held(arrow) || Held(letter) ? 1.0f : 0.0f;
  };
  return {push("Right", "D") - push("Left", "A"), push("Up", "W") - push("Down", "S")};
}

void Input::Deliver() {
  pressed.clear();
  released.clear();
  pointerPressed = pointerReleased = false;
  wheel = 0;
  // The queue is emptied before the loop, so an event that a filter posts waits for the next
  // frame.
  for (const InputEvent& event : std::exchange(queue, {})) {
    bool usedUp = true;
    runtime.Guard("handling input", [&] { usedUp = filter && filter(event); });
    if (!usedUp) Note(event);
  }
}

void Input::Note(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    // Only a key that was not yet held counts as pressed, so key repeat adds nothing.
    if (key->down && held.insert(key->key).second) pressed.insert(key->key);
    if (!key->down && held.erase(key->key) > 0) released.insert(key->key);
  } else if (const auto* touch = std::get_if<PointerEvent>(&event)) {
    pointer = touch->at;
    if (touch->kind == PointerEvent::Kind::Down) {
      pointerHeld = pointerPressed = true;
    } else if (touch->kind != PointerEvent::Kind::Move) {
      // An Up or Cancel counts only if its Down got past the filter.
      pointerReleased |= std::exchange(pointerHeld, false);
    }
  } else if (const auto* turn = std::get_if<WheelEvent>(&event)) {
    wheel += turn->notches;
  } else if (std::holds_alternative<FocusLostEvent>(event)) {
    released.merge(held);
    // The merge leaves behind keys that were already in released, so they are cleared here.
    held.clear();
    pointerReleased |= std::exchange(pointerHeld, false);
  }
}

}  // namespace craterwind::inline engine
