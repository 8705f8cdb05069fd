/*
 * Moves the client from scene to scene: one loader follows the name held by UserAccountManager,
 * another resets account and connection before "StartUp", and the rest go on to a fixed scene.
 */
#include "session/flow/loaders.h"

#include "common/scene_management_manager.h"
#include "session/login/auto_login.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"

namespace craterwind::session {

Routine Preloader::Load() {
  co_await progress->LoadingSceneRealProgress(Service<UserAccountManager>().SceneName);
  progress->Activate();
}

void ResetDataScene::OnStart() {
  auto& account = Service<UserAccountHash>();
  // The identity is kept only for a stored provider-token login, while the server choice is
  // dropped in either case.
  if (StoredAutoLogin(GetRuntime()) != AutoLogin::ProviderToken) account.ForgetIdentity();
  account.ServerID = 0;

  World& world = GetRuntime().GetWorld();
  // Not by FindByTag, which would miss a chat window that a battle has hidden.
  for (Object* kept : world.PersistentScene().Roots()) {
    if (kept->tag == "ChatManager") kept->Destroy();
  }
  Service<NetworkClient>().Reset();
  world.Load("StartUp");
}

void Starter::OnStart() { Service<SceneFlow>().GoTo("Country"); }

void ApplicationManager::OnStart() {
  common::SceneManagementManager::Instance(GetRuntime())->LoadLevel("MainMenu");
}

}  // namespace craterwind::session
