#include "session/module.h"

#include "engine/scene/world.h"
#include "session/characters/create_char_man.h"
#include "session/characters/select_manager.h"
#include "session/flow/fade.h"
#include "session/flow/loaders.h"
#include "session/hub/module.h"
#include "session/identity_provider.h"
#include "session/login/black_i.h"
#include "session/login/black_screen.h"
#include "session/login/link_button.h"
#include "session/login/server_choice.h"
#include "session/menu_manager.h"
#include "session/network_client.h"
#include "session/presence/presence.h"
#include "session/presence/spawners.h"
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
  world.Define<ApplicationManager>("ApplicationManager");
  world.Define<MenuManager>("MenuManager");
  world.Define<NetworkIdentity>("NetworkIdentity");
  DefineSpawners(world);

  world.Define<BlackScreen>("BlackScreen");
  world.Define<TitlePanels>("TitlePanels");
  world.Define<LogInForm>("LogInForm");
  world.Define<SignUpForm>("SignUpForm");
  world.Define<ForgotForm>("ForgotForm");
  world.Define<RecoverForm>("RecoverForm");
  world.Define<ProviderSignIn>("ProviderSignIn");
  world.Define<LinkButton>("LinkButton");
  world.Define<ServerChoice>("ServerChoice");
  world.Define<BlackI>("BlackI");
  world.Define<CreateCharMan>("CreateCharMan");
  world.Define<SelectManager>("SelectManager");
  world.Define<SlotCharacter>("SlotCharacter");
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
  runtime.Provide<Presence>(runtime);
  if (runtime.FindService<IdentityProvider>() == nullptr) runtime.Provide<IdentityProvider>();
  DefineElements(runtime.GetWorld());
  InstallHub(runtime);
}

}  // namespace craterwind::session
