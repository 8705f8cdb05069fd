// Wires a runtime up as the battle server.
#pragma once

#include <memory>

#include "battle_server/server_config.h"
#include "engine/scene/runtime.h"
#include "net/network.h"

namespace craterwind::app {

// The runtime must have the server's role and the engine installed.
void InstallServer(Runtime& runtime, std::shared_ptr<net::Network> network,
                   battle_server::ServerConfig config);

}  // namespace craterwind::app
