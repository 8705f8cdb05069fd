#include "socket_modes/module.h"

#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "socket_modes/camp/camera_controller_mp.h"
#include "socket_modes/camp/camp_events.h"
#include "socket_modes/camp/game_manager_mp.h"
#include "socket_modes/camp/name_plate_rows.h"
#include "socket_modes/camp/player_manager_mp.h"
#include "socket_modes/city/bunkers.h"
#include "socket_modes/city/camera_simple_ro.h"
#include "socket_modes/city/city_road.h"
#include "socket_modes/city/clear_of_chat.h"
#include "socket_modes/city/game_manager_ro.h"
#include "socket_modes/city/portal.h"
#include "socket_modes/fighter/collision_destroy.h"
#include "socket_modes/fighter/hit_bomb.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/fighter/player_manager_ro.h"
#include "socket_modes/position_senders.h"
#include "socket_modes/stage/socket_stage.h"
#include "socket_modes/turn/camera_controller.h"
#include "socket_modes/turn/game_manager.h"
#include "socket_modes/turn/turn_road.h"
#include "socket_modes/turn/wind_controll.h"

namespace craterwind::socket_modes {

namespace {

// The layers of the socket fighters: bodies, the wheels of teams 1 and 3, and of team 2.
constexpr int fighterLayer = 11, wheelsOfOtherTeams = 20, wheelsOfTeamTwo = 21;
// The city's shields stop shots but let every fighter walk through: the defence zone's dome and
// the towers' shields, on a layer each by owner.
constexpr int cityDome = 24, lastTowerShield = 28;  // the towers' from 25

}  // namespace

void Install(Runtime& runtime) {
  // Fighters pass through each other, and a fighter's wheels turn inside its cart.
  auto& physics = runtime.Service<Physics>();
  for (const int a : {fighterLayer, wheelsOfOtherTeams, wheelsOfTeamTwo}) {
    for (const int b : {fighterLayer, wheelsOfOtherTeams, wheelsOfTeamTwo}) {
      physics.SetLayersTouch(a, b, false);
    }
  }
  for (int shield = cityDome; shield <= lastTowerShield; ++shield) {
    for (const int a : {fighterLayer, wheelsOfOtherTeams, wheelsOfTeamTwo}) {
      physics.SetLayersTouch(shield, a, false);
    }
  }
  World& world = runtime.GetWorld();
  world.Define<CameraControllerMP, CampEvents, GameManagerMP, NamePlateRows, NetworkTransformMP,
               PlayerManagerMP, SoundManager, PlayerManager, PlayerManagerRO, PlayerManagerRT,
               HpLife, DeathZone, ColiderBridge, CollisionDestroy, NetworkTransformRO,
               NetworkTransformRT, SocketStage, GameManager, TurnRoad, WindControll, HitBomb,
               CameraController>();
  world.Define<GameManagerRO, Portal, PortalID, BunkerManager, BunkerLife, CameraSimpleRO, CityRoad,
               NumbersClearOfChat, KeptClearOfChat>();
  world.Define<NetworkTransform>("SocketTransform");
  runtime.Service<session::MenuHub>().AddScreen("socket_modes/turn_road");
  runtime.Service<session::MenuHub>().AddScreen("socket_modes/city/road");
}

}  // namespace craterwind::socket_modes
