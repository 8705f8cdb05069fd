// Wires a runtime up as the battle server.
#pragma once

#include "battle_server/server_config.h"
#include "engine/scene/runtime.h"

namespace craterwind::app {

// The runtime must have the server's role and the engine and the network installed.
void InstallServer(Runtime& runtime, battle_server::ServerConfig config);

}  // namespace craterwind::app
