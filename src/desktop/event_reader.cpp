#include "desktop/event_reader.h"

#include <SDL.h>

namespace craterwind::desktop {
namespace {

// A key whose letter is not a Latin one goes by its place, so that WASD and Ctrl+V work with any
// layout.
KeyEvent KeyOf(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  const bool foreign = key.sym > SDLK_DELETE && (key.sym & SDLK_SCANCODE_MASK) == 0;
  const char* name = foreign ? SDL_GetScancodeName(key.scancode) : SDL_GetKeyName(key.sym);
  return {.key = key.sym == SDLK_KP_ENTER ? "Return" : name,
          .down = event.type == SDL_KEYDOWN,
          .repeat = event.repeat != 0,
          .shift = (key.mod & KMOD_SHIFT) != 0,
          .control = (key.mod & KMOD_CTRL) != 0};
}

}  // namespace

std::optional<InputEvent> EventReader::Read(const SDL_Event& event, Vec2 window) {
  using enum PointerEvent::Kind;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return Mouse(Move, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      return Mouse(event.type == SDL_MOUSEBUTTONDOWN ? Down : Up, event.button.x, event.button.y);
    case SDL_MOUSEWHEEL:
      return WheelEvent{mouse, event.wheel.preciseY};
    case SDL_FINGERDOWN:
      return Finger(Down, event, window);
    case SDL_FINGERMOTION:
      return Finger(Move, event, window);
    case SDL_FINGERUP:
      return Finger(Up, event, window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return KeyOf(event.key);
    case SDL_TEXTINPUT:
      return TextEvent{event.text.text};
    case SDL_TEXTEDITING:
      return TextEvent{event.edit.text, true};
    // A composition longer than an event holds comes whole in one of its own: cut into pieces,
    // each piece stood for all of it.
    case SDL_TEXTEDITING_EXT:
      return TextEvent{event.editExt.text != nullptr ? event.editExt.text : "", true};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusLostEvent{};
      break;
    default:
      break;
  }
  return std::nullopt;
}

InputEvent EventReader::Mouse(PointerEvent::Kind kind, int x, int y) {
  mouse = {static_cast<float>(x), static_cast<float>(y)};
  return PointerEvent{kind, 0, mouse};
}

InputEvent EventReader::Finger(PointerEvent::Kind kind, const SDL_Event& event, Vec2 window) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  const auto [finger, isNew] = fingers.try_emplace({touch.touchId, touch.fingerId});
  if (isNew) finger->second = ++lastFinger;
  const PointerEvent pointer{kind, finger->second, Vec2{touch.x, touch.y} * window};
  if (kind == PointerEvent::Kind::Up) fingers.erase(finger);
  return pointer;
}

}  // namespace craterwind::desktop
