// The battle on a player's screen: the scene "MapRT", and the client's side of all that a battle
// server spawns into it.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::battle_client {

void Install(Runtime& runtime);

}  // namespace craterwind::battle_client
