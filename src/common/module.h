// Sets a runtime up with the small building blocks that many features share.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::common {

// Defines <SceneManagementManager> and <GameLobby>, and provides GameStateEvents.
void Install(Runtime& runtime);

}  // namespace craterwind::common
