#include "session/scene_flow.h"

#include "engine/device/device.h"
#include "engine/scene/world.h"
#include "session/login/auto_login.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"

namespace craterwind::session {

bool SceneFlow::GoTo(std::string_view scene, std::string_view loader) {
  if (!Knows(scene) || !Open(loader)) return false;
  runtime.Service<UserAccountManager>().SceneName = scene;
  return true;
}

bool SceneFlow::Open(std::string_view loader) {
  if (!Knows(loader)) return false;
  runtime.GetWorld().Load(loader);
  return true;
}

void SceneFlow::LogOut() {
  runtime.Service<UserAccountHash>().ForgetIdentity();
  runtime.Service<CredentialStore>().Remove();
  const bool byProvider = StoredAutoLogin(runtime) == AutoLogin::Provider;
  StoreAutoLogin(runtime, byProvider ? AutoLogin::ProviderSignOut : AutoLogin::None);
  ReturnToTitle();
}

bool SceneFlow::Knows(std::string_view scene) const {
  if (runtime.GetWorld().HasScene(scene)) return true;
  runtime.Log().Warn("There is no scene \"{}\" to go to", scene);
  return false;
}

}  // namespace craterwind::session
