// Sets a runtime up as a battle server, or as a client of one. Both need net::Install first.
#pragma once

#include "battle_server/server_config.h"

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::battle_server {

// Provides ServerConfig, ServerData and Reports, and needs terrain's CraterTables. The first frame
// opens the port and starts to connect to the backend.
void InstallServer(Runtime& runtime, ServerConfig config);
// Provides LobbyClient.
void InstallClient(Runtime& runtime);

}  // namespace craterwind::battle_server
