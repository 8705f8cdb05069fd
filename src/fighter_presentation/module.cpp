#include "fighter_presentation/module.h"

#include "engine/scene/world.h"
#include "fighter_presentation/enemy_profile.h"
#include "fighter_presentation/player_management.h"

namespace craterwind::fighter_presentation {

void InstallServer(Runtime& runtime) {
  runtime.GetWorld().Define<PlayerManagement>("PlayerManagement");
  runtime.GetWorld().Define<EnemyProfile>("EnemyProfile");
}

}  // namespace craterwind::fighter_presentation
