/*
 * Registers the client's behaviour types with a runtime's world, so that scenes and templates can
 * name them as elements. Install is the one way in: it takes the World from the runtime and hands
 * it to a function for each group of types. Only types are made known here, and no object is
 * created, so Install has to run before a scene that uses them is loaded.
 */
#include "battle_client/module.h"

#include "battle_client/camera/cameraman.h"
#include "battle_client/camera/follow_cameras.h"
#include "battle_client/controls/aim_box.h"
#include "battle_client/controls/battle_controls.h"
#include "battle_client/controls/war_buttons.h"
#include "battle_client/hud/fighter_status.h"
#include "battle_client/hud/notices.h"
#include "battle_client/hud/round_clock.h"
#include "battle_client/hud/tutorial.h"
#include "battle_client/hud/wind_controll_border.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/battle_join.h"
#include "battle_client/join/battlefield.h"
#include "battle_client/join/loading_cover.h"
#include "battle_client/join/player_looks.h"
#include "battle_client/messages/fighter_link.h"
#include "battle_client/messages/referee_link.h"
#include "battle_client/monsters/enemy_fighter.h"
#include "battle_client/monsters/enemy_manager.h"
#include "battle_client/props/lifetimes.h"
#include "battle_client/props/movers.h"
#include "battle_client/props/plane_ai.h"
#include "battle_client/props/showcases.h"
#include "battle_client/props/turners.h"
#include "battle_client/shots/beam_effect.h"
#include "battle_client/shots/shot_view.h"
#include "battle_client/war/building_views.h"
#include "battle_client/war/vehicle_views.h"
#include "battle_protocol/predicted_bullet_2d.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
namespace {

void DefineScreen(World& world) {
  // A behaviour missing from these lists still compiles, but an element such as
  // <NetworkHudCanvases/> would then have no type behind it.
  world.Define<GameManagerRT, Battlefield, BattleJoin, HostingClient, NetworkHudCanvases,
               PlayerLooks, LoadingCover, BattleExits>();

  world.Define<BattleControls, WarButtons, PowerMeter, AimBox, SkillLight>();

  world.Define<FighterStatus, RoundClock>();
  // Registered under a name of its own, so the element is BattleNotices and not the class name;
  // the tutorial below is treated likewise. Each takes a separate call because the name belongs to
  // a single type.
  world.Define<Notices>("BattleNotices");
  world.Define<Tutorial>("BattleTutorial");
  world.Define<WindControllBorder, WindManager>();
}

void DefineCameras(World& world) {
  world.Define<Cameraman, CameraControllerRO, CameraControllerRT, CameraDragRT>();
}

void DefineSpawned(World& world) {
  // PredictedBullet2D belongs to battle_protocol, yet is registered here along with the client's
  // own types.
  world.Define<RefereeLink, FighterLink, ShotView, BulletLocal, BulletBomb, EffectsControll,
               SpikeSound, BeamEffect, EnemyFighter, EnemyManager, EnemyPose,
               battle_protocol::PredictedBullet2D>();
}

void DefineProps(World& world) {
  // Define takes any number of types, so the split into several calls only groups them for the
  // reader.
  world.Define<DestroyObject, DestroySmoke, DontDestroyI, BShieldManager>();

  world.Define<FlipManager, RotationManager, LimitRotation, rotateArrow, AIManager>();

  world.Define<Projectile, Lerptest, CarControl, CameraMovement, ScrollBackground, PlaneAI>();

  world.Define<AnimationManager, GameManagerz, WhoActivatedMe, DestrucionTest>();
}

void DefineWarUnits(World& world) {
  // A view for a further kind of war unit can be added to this list without a change to Install.
  world.Define<CannonView, MedicView, SiegeView, WallView, TowerView, OreView>();
}

}  // namespace

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  DefineScreen(world);
  DefineCameras(world);
  DefineSpawned(world);
  DefineProps(world);
  DefineWarUnits(world);
}

}  // namespace craterwind::battle_client
