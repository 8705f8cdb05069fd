// The player's pointers and keys. A window or a test posts events; they take effect next frame.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/signal.h"

namespace craterwind::inline engine {

class Runtime;

// Positions are window pixels, y down.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Move;
  int pointer = 0;  // 0 is the mouse; fingers count from 1
  Vec2 at;
};

struct WheelEvent {
  Vec2 at;
  float notches = 0;  // positive away from the player
};

// Keys go by name: "A", "1", "Space", "Return", "Escape", "Left", "Tab", "Backspace".
struct KeyEvent {
  std::string key;
  bool down = true;
  bool repeat = false;
  bool shift = false;
  bool control = false;
};

struct TextEvent {
  std::string text;
  bool composing = false;  // an input method's unfinished text, which the next event replaces
};

// The window lost the keyboard: all that is held is let go.
struct FocusLostEvent {};

using InputEvent = std::variant<PointerEvent, WheelEvent, KeyEvent, TextEvent, FocusLostEvent>;

// A service. The screens see each event first; what is read here is what they left.
class Input : public Tracked {
 public:
  explicit Input(Runtime& runtime);

  Vec2 window{1280, 720};  // its size in pixels
  void Post(InputEvent event) { queue.push_back(std::move(event)); }

  bool Held(std::string_view key) const { return held.contains(key); }
  // In this frame.
  bool Pressed(std::string_view key) const { return pressed.contains(key); }
  bool Released(std::string_view key) const { return released.contains(key); }
  // -1, 0 or 1 from the arrows and WASD.
  Vec2 Axes() const;

  // The pointer that went down on the world, past every widget.
  Vec2 Pointer() const { return pointer; }
  bool PointerHeld() const { return pointerHeld; }
  bool PointerPressed() const { return pointerPressed; }
  bool PointerReleased() const { return pointerReleased; }
  float Wheel() const { return wheel; }

  // Returns whether it used the event up.
  std::function<bool(const InputEvent&)> filter;

 private:
  void Deliver();
  void Note(const InputEvent& event);

  Runtime& runtime;
  std::vector<InputEvent> queue;
  std::set<std::string, std::less<>> held, pressed, released;
  Vec2 pointer;
  bool pointerHeld = false;
  bool pointerPressed = false;
  bool pointerReleased = false;
  float wheel = 0;
};

}  // namespace craterwind::inline engine
