#include "session/module.h"

#include "engine/scene/world.h"
#include "session/flow/fade.h"
#include "session/flow/loaders.h"
#include "session/identity_provider.h"
#include "session/menu_manager.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/session_events.h"
#include "session/synced_config.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"

namespace craterwind::session {
namespace {

void DefineElements(World& world) {
  world.Define<Fade>("Fade");
  world.Define<LoadProgress>("LoadProgress");
  world.Define<Preloader>("Preloader");
  world.Define<ResetDataScene>("ResetDataScene");
  world.Define<Starter>("Starter");
  world.Define<MenuManager>("MenuManager");
}

}  // namespace

void Install(Runtime& runtime, Deployment deployment) {
  runtime.Provide<UserAccountHash>().hillOut = deployment.webPassword;
  runtime.Provide<Deployment>(std::move(deployment));
  runtime.Provide<UserAccountManager>();
  runtime.Provide<Wallet>();
  runtime.Provide<SyncedConfig>();
  runtime.Provide<SceneFlow>(runtime);
  runtime.Provide<NetworkClient>(runtime);
  runtime.Provide<SessionEvents>(runtime);
  if (runtime.FindService<IdentityProvider>() == nullptr) runtime.Provide<IdentityProvider>();
  DefineElements(runtime.GetWorld());
}

}  // namespace craterwind::session
