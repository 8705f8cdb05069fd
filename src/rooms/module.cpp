#include "rooms/module.h"

#include "engine/scene/world.h"
#include "rooms/pre_battle/preloaders.h"

namespace craterwind::rooms {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<PreloaderArena>("PreloaderArena");
  world.Define<PreloaderAdventure>("PreloaderAdventure");
  world.Define<PreloaderWar>("PreloaderWar");
}

}  // namespace craterwind::rooms
