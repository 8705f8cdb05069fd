// Two seconds into its scene, a spawner asks the backend to place the player there.
#pragma once

#include "engine/scene/world.h"

namespace craterwind::session {

// <SpawnPlayer/>, <SpawnPlayerBorder/>, <SpawnPlayerCity/> and <SpawnPlayerGame/>.
void DefineSpawners(World& world);

}  // namespace craterwind::session
