// Translates SDL's events into the engine's.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/device/input.h"

union SDL_Event;

namespace craterwind::desktop {

class EventReader {
 public:
  // Nothing for an event that the game has no use for. `window` is its size in pixels.
  std::optional<InputEvent> Read(const SDL_Event& event, Vec2 window);

 private:
  InputEvent Mouse(PointerEvent::Kind kind, int x, int y);
  InputEvent Finger(PointerEvent::Kind kind, const SDL_Event& event, Vec2 window);

  Vec2 mouse;
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers;  // by device and finger
  int lastFinger = 0;
};

}  // namespace craterwind::desktop
