#include "battle_rules/module.h"

#include <initializer_list>

#include "battle_protocol/predicted_bullet_2d.h"
#include "battle_rules/fighter/enemy_looks.h"
#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/hazards/collision_destroyer.h"
#include "battle_rules/hazards/fire_burn.h"
#include "battle_rules/hazards/spike_sound.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/map/ship_motor.h"
#include "battle_rules/map/wind_controll_fish.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/war/war_fighter.h"
#include "battle_rules/war/war_map.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace craterwind::battle_rules {
namespace {

// Only what is listed here touches. A fighter's feet are on its team's layer and its hit box is a
// zone, so fighters walk through each other, and each zone meets a fighter exactly once.
void SetUpLayers(Physics& physics) {
  constexpr int layerCount = 32;
  for (int a = 0; a < layerCount; ++a) {
    for (int b = a; b < layerCount; ++b) physics.SetLayersTouch(a, b, false);
  }
  const auto touch = [&](int one, std::initializer_list<int> others) {
    for (const int other : others) physics.SetLayersTouch(one, other, true);
  };
  const int red = layer::OfTeam(redTeam);
  const int blue = layer::OfTeam(blueTeam);
  const int guests = layer::OfTeam(3);
  const int redWall = layer::OfBurningWall(redTeam);
  const int blueWall = layer::OfBurningWall(blueTeam);
  touch(layer::ground, {red, blue, guests, layer::dead, redWall, blueWall});
  touch(layer::shots, {layer::ground, layer::zones, layer::shields});
  touch(layer::zones, {layer::zones});
  touch(redWall, {blue, guests});
  touch(blueWall, {red});
  touch(layer::siegeEngines, {layer::ground, layer::siegeStops, blueWall});
}

void DefineWar(World& world) {
  world.Define<WarMap, WarFighter, CannonMotor, HealthMotor, SiegeMotor, SiegeDeck, WallMotor,
               TowerMotor, OriMotor>();
}

}  // namespace

void InstallServer(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<GameplayManager, MotorRB, TagWarPresence, CollisionDestroyer,
               battle_protocol::PredictedBullet2D, BurnBox, FireBurn, SpikeSound, MapConnector,
               ShipMotor, WindControllFish>();
  // Two looks of one template, which the scenes name as the client's classes are named.
  world.Define<EnemyFighter>("EnemyFighter");
  world.Define<EnemyManager>("EnemyManager");
  DefineWar(world);
  SetUpLayers(runtime.Service<Physics>());
}

}  // namespace craterwind::battle_rules
