/*
 * Defines the server's shorter list; EnemyProfile is in it because Embody reads the firing point
 * from the body's profile.
 */
#include "fighter_presentation/module.h"

#include "engine/scene/world.h"
#include "fighter_presentation/enemy_profile.h"
#include "fighter_presentation/player_management.h"
#include "fighter_presentation/props/props.h"

namespace craterwind::fighter_presentation {

void InstallServer(Runtime& runtime) {
  runtime.GetWorld().Define<PlayerManagement, EnemyProfile>();
  DefineProps(runtime.GetWorld());
}

}  // namespace craterwind::fighter_presentation
