/*
 * Searches the active scene's roots in order; the first match wins, and an empty Ref means none.
 */
#include "socket_modes/mode_hud.h"

#include "engine/scene/world.h"

namespace craterwind::socket_modes {

Ref<Object> HudObject(const Runtime& runtime, std::string_view id) {
  for (Object* root : runtime.GetWorld().ActiveScene().Roots()) {
    if (Ref<Object> found = root->FindId(id)) return found;
  }
  return {};
}

}  // namespace craterwind::socket_modes
