/*
 * Provides the event service that GameLobby connects to when it starts, then defines both
 * behaviours.
 */
#include "common/module.h"

#include "common/game_lobby.h"
#include "common/scene_management_manager.h"

namespace craterwind::common {

void Install(Runtime& runtime) {
  runtime.Provide<GameStateEvents>();
  runtime.GetWorld().Define<SceneManagementManager, GameLobby>();
}

}  // namespace craterwind::common
