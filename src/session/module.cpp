/*
 * Sets the session up in three stages: it provides the services, defines the element types that
 * scenes can use, and then installs the hub. The order of the services matters where one looks up
 * another while it is being built.
 */
#include "session/module.h"

#include "engine/scene/world.h"
#include "session/calendar.h"
#include "session/characters/create_char_man.h"
#include "session/characters/log_out_button.h"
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
  world.Define<Fade, LoadProgress, Preloader, ResetDataScene, Starter, ApplicationManager,
               MenuManager, NetworkIdentity>();
  DefineSpawners(world);

  world.Define<BlackScreen, TitlePanels, LogInForm, SignUpForm, ForgotForm, RecoverForm,
               ProviderSignIn, LinkButton, ServerChoice, BlackI, CreateCharMan, SelectManager,
               SlotCharacter, LogOutButton>();
}

}  // namespace

void Install(Runtime& runtime, Deployment deployment) {
  // Has to come before the next line, which moves the deployment away and with it webPassword.
  runtime.Provide<UserAccountHash>().hillOut = deployment.webPassword;
  runtime.Provide<Deployment>(std::move(deployment));
  runtime.Provide<UserAccountManager>();
  runtime.Provide<Wallet>();
  runtime.Provide<SyncedConfig>();
  runtime.Provide<Calendar>(runtime);
  runtime.Provide<SceneFlow>(runtime);
  runtime.Provide<NetworkClient>(runtime);
  runtime.Provide<SessionEvents>(runtime);
  // After NetworkClient, because the constructor of Presence looks that service up to connect its
  // handlers.
  runtime.Provide<Presence>(runtime);
  // An identity provider that the program has provided beforehand is kept. This one only fills the
  // gap, so a program's own must be there before Install runs.
  if (runtime.FindService<IdentityProvider>() == nullptr) runtime.Provide<IdentityProvider>();
  DefineElements(runtime.GetWorld());
  InstallHub(runtime);
}

}  // namespace craterwind::session
