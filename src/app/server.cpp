/*
 * Sets up the battle server's four features on the caller's runtime, terrain first, and moves the
 * configuration into the one that takes it.
 */
#include "app/server.h"

#include <utility>

#include "battle_rules/module.h"
#include "battle_server/module.h"
#include "fighter_presentation/module.h"
#include "terrain/module.h"

namespace craterwind::app {

void InstallServer(Runtime& runtime, battle_server::ServerConfig config) {
  terrain::Install(runtime);
  fighter_presentation::InstallServer(runtime);
  battle_server::InstallServer(runtime, std::move(config));
  battle_rules::InstallServer(runtime);
}

}  // namespace craterwind::app
