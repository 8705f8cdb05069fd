// Rooms and matchmaking: the lobbies, the pre-battle screens and the loot screen.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::rooms {

// After session::Install.
void Install(Runtime& runtime);

}  // namespace craterwind::rooms
