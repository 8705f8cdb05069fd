#include "socket_modes/module.h"

#include "engine/scene/world.h"
#include "socket_modes/camp/camera_controller_mp.h"
#include "socket_modes/camp/camp_events.h"
#include "socket_modes/camp/game_manager_mp.h"
#include "socket_modes/camp/network_transform_mp.h"
#include "socket_modes/camp/player_manager_mp.h"

namespace craterwind::socket_modes {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<CameraControllerMP, CampEvents, GameManagerMP, NetworkTransformMP, PlayerManagerMP,
               SoundManager>();
}

}  // namespace craterwind::socket_modes
