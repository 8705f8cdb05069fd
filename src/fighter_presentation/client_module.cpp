// Apart from the server's half, so that the battle server links none of the client's parts.
#include "battle_protocol/fighter_commands.h"
#include "engine/scene/world.h"
#include "fighter_presentation/battle_items.h"
#include "fighter_presentation/camera/following_camera.h"
#include "fighter_presentation/effects.h"
#include "fighter_presentation/enemy_profile.h"
#include "fighter_presentation/fighter_view.h"
#include "fighter_presentation/hud/icon_face.h"
#include "fighter_presentation/module.h"
#include "fighter_presentation/parts/fighter_aim.h"
#include "fighter_presentation/parts/fighter_charge.h"
#include "fighter_presentation/parts/fighter_ice.h"
#include "fighter_presentation/parts/fighter_markers.h"
#include "fighter_presentation/parts/fighter_plate.h"
#include "fighter_presentation/parts/fighter_pose.h"
#include "fighter_presentation/parts/fighter_specials.h"
#include "fighter_presentation/parts/fighter_visibility.h"
#include "fighter_presentation/parts/fighter_vitals.h"
#include "fighter_presentation/parts/sfx_proj_man.h"
#include "fighter_presentation/props/props.h"

namespace craterwind::fighter_presentation {

// Makes the client's behaviours known to the world, so that a template's element, such as
// SelfDestruct or WakeSound, can become the class of that name on its object.
void InstallClient(Runtime& runtime) {
  // Provided to the runtime as a whole, where the types below are defined for objects to carry.
  runtime.Provide<FighterPlates>();
  World& world = runtime.GetWorld();
  // A new behaviour of the client's templates has to join this list. EnemyProfile stands in
  // InstallServer's as well, so both installs on one world would define it twice.
  world
      .Define<battle_protocol::FighterCommands, FighterView, EnemyProfile, FighterAim,
              FighterCharge, FighterIce, FighterMarkers, FighterPlate, FighterPose, FighterSpecials,
              FighterVisibility, FighterVitals, SfxProjMan, IceManager, SelfDestruct, WakeSound,
              WagonManager, BattleItems, CameraScope, LimitMap, IconFace>();
  // The server makes this same call, which keeps the props of both sides alike.
  DefineProps(world);
}

}  // namespace craterwind::fighter_presentation
