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
  world.Define<GameManagerRT>("GameManagerRT");
  world.Define<Battlefield>("Battlefield");
  world.Define<BattleJoin>("BattleJoin");
  world.Define<HostingClient>("HostingClient");
  world.Define<NetworkHudCanvases>("NetworkHudCanvases");
  world.Define<PlayerLooks>("PlayerLooks");
  world.Define<LoadingCover>("LoadingCover");
  world.Define<BattleExits>("BattleExits");

  world.Define<BattleControls>("BattleControls");
  world.Define<WarButtons>("WarButtons");
  world.Define<PowerMeter>("PowerMeter");
  world.Define<AimBox>("AimBox");
  world.Define<SkillLight>("SkillLight");
  world.Define<BattleItems>("BattleItems");

  world.Define<FighterStatus>("FighterStatus");
  world.Define<IconFace>("IconFace");
  world.Define<RoundClock>("RoundClock");
  world.Define<Notices>("BattleNotices");
  world.Define<Tutorial>("BattleTutorial");
  world.Define<WindControllBorder>("WindControllBorder");
  world.Define<WindManager>("WindManager");
}

void DefineCameras(World& world) {
  world.Define<Cameraman>("Cameraman");
  world.Define<CameraControllerRO>("CameraControllerRO");
  world.Define<CameraControllerRT>("CameraControllerRT");
  world.Define<CameraScope>("CameraScope");
  world.Define<CameraDragRT>("CameraDragRT");
  world.Define<LimitMap>("LimitMap");
}

void DefineSpawned(World& world) {
  world.Define<RefereeLink>("RefereeLink");
  world.Define<FighterLink>("FighterLink");
  world.Define<ShotView>("ShotView");
  world.Define<BulletLocal>("BulletLocal");
  world.Define<BulletBomb>("BulletBomb");
  world.Define<EffectsControll>("EffectsControll");
  world.Define<SpikeSound>("SpikeSound");
  world.Define<BeamEffect>("BeamEffect");
  world.Define<EnemyFighter>("EnemyFighter");
  world.Define<EnemyManager>("EnemyManager");
  world.Define<EnemyPose>("EnemyPose");
  world.Define<battle_protocol::PredictedBullet2D>("PredictedBullet2D");
}

void DefineProps(World& world) {
  world.Define<DestroyObject>("DestroyObject");
  world.Define<DestroySmoke>("DestroySmoke");
  world.Define<DontDestroyI>("DontDestroyI");
  world.Define<BShieldManager>("BShieldManager");

  world.Define<FlipManager>("FlipManager");
  world.Define<RotationManager>("RotationManager");
  world.Define<LimitRotation>("LimitRotation");
  world.Define<rotateArrow>("rotateArrow");
  world.Define<AIManager>("AIManager");

  world.Define<Projectile>("Projectile");
  world.Define<Lerptest>("Lerptest");
  world.Define<CarControl>("CarControl");
  world.Define<CameraMovement>("CameraMovement");
  world.Define<ScrollBackground>("ScrollBackground");
  world.Define<PlaneAI>("PlaneAI");

  world.Define<AnimationManager>("AnimationManager");
  world.Define<GameManagerz>("GameManagerz");
  world.Define<WagonManager>("WagonManager");
  world.Define<WhoActivatedMe>("WhoActivatedMe");
  world.Define<DestrucionTest>("DestrucionTest");
}

void DefineWarUnits(World& world) {
  world.Define<CannonView>("CannonView");
  world.Define<MedicView>("MedicView");
  world.Define<SiegeView>("SiegeView");
  world.Define<WallView>("WallView");
  world.Define<TowerView>("TowerView");
  world.Define<OreView>("OreView");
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
