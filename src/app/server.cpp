#include "app/server.h"

#include <utility>

#include "battle_server/module.h"
#include "fighter_presentation/module.h"
#include "net/module.h"
#include "terrain/module.h"

namespace craterwind::app {

void InstallServer(Runtime& runtime, std::shared_ptr<net::Network> network,
                   battle_server::ServerConfig config) {
  net::Install(runtime, std::move(network));
  terrain::Install(runtime);
  fighter_presentation::InstallServer(runtime);
  battle_server::InstallServer(runtime, std::move(config));
}

}  // namespace craterwind::app
