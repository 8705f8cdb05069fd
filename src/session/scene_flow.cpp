#include "session/scene_flow.h"

#include "engine/device/device.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "session/login/auto_login.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"
#include "session/web_requests.h"

namespace craterwind::session {

bool SceneFlow::GoTo(std::string_view scene, std::string_view loader) {
  // A loader that was sent on to a loader would go round for ever.
  if (!Knows(scene) || scene.starts_with("Loader")) return Refuse(scene);
  if (!Open(loader)) return false;
  runtime.Service<UserAccountManager>().SceneName = scene;
  return true;
}

bool SceneFlow::Open(std::string_view loader) {
  if (!Knows(loader)) return Refuse(loader);
  runtime.GetWorld().Load(loader);
  return true;
}

void SceneFlow::LogOut() {
  auto& account = runtime.Service<UserAccountHash>();
  // The backend ends the session too, so that a copy of its identity opens nothing afterwards. The
  // server choice has no link to say so on, and the answer changes nothing here.
  if (!account.TempId.empty()) {
    farewell.reset();
    farewell.emplace(AccountRequest(runtime, "/account/logout",
                                    {{"rEmail", account.Email}, {"rTempId", account.TempId}}));
  }
  account.ForgetIdentity();
  runtime.Service<CredentialStore>().Remove();
  const bool byProvider = StoredAutoLogin(runtime) == AutoLogin::Provider;
  StoreAutoLogin(runtime, byProvider ? AutoLogin::ProviderSignOut : AutoLogin::None);
  ReturnToTitle();
}

// A scene that the battle server has too is a battle's, which only that server may order.
bool SceneFlow::Knows(std::string_view scene) const {
  if (!runtime.GetWorld().HasScene(scene)) return false;
  Attributes xml(runtime.GetAssets().Xml(fmt::format("scenes/{}", scene)));
  std::string only;
  return xml.Read("only", only);
}

bool SceneFlow::Refuse(std::string_view scene) const {
  runtime.Log().Warn("There is no scene \"{}\" to go to", scene);
  return false;
}

}  // namespace craterwind::session
