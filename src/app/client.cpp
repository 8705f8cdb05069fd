/*
 * Runs each feature's installer on one shared runtime, in a fixed order, and hands the deployment
 * settings to the session feature alone.
 */
#include "app/client.h"

#include "avatar/module.h"
#include "battle_client/module.h"
#include "battle_server/module.h"
#include "common/module.h"
#include "fighter_presentation/module.h"
#include "items/module.h"
#include "rooms/module.h"
#include "session/module.h"
#include "social/module.h"
#include "socket_modes/module.h"
#include "terrain/module.h"

namespace craterwind::app {

void InstallClient(Runtime& runtime, session::Deployment deployment) {
  common::Install(runtime);
  terrain::Install(runtime);
  avatar::Install(runtime);
  // The deployment came in by value and is moved on here, so nothing after this call may read it.
  session::Install(runtime, std::move(deployment));
  socket_modes::Install(runtime);
  social::Install(runtime);
  fighter_presentation::InstallClient(runtime);
  battle_server::InstallClient(runtime);
  battle_client::Install(runtime);
  items::Install(runtime);
  rooms::Install(runtime);
}

}  // namespace craterwind::app
