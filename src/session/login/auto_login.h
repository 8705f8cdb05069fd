// The stored setting "atype": how the next title screen logs in without being asked.
#pragma once

#include "engine/device/settings.h"
#include "engine/scene/runtime.h"

namespace craterwind::session {

enum class AutoLogin {
  None = 0,
  Password = 1,
  Provider = 2,
  ProviderSignOut = 3,  // the player logged out; the provider has yet to hear of it
  ProviderToken = 4,    // with the token that is still in memory
};

inline AutoLogin StoredAutoLogin(const Runtime& runtime) {
  return static_cast<AutoLogin>(runtime.Service<Settings>().GetInt("atype"));
}

// Saves all settings.
inline void StoreAutoLogin(const Runtime& runtime, AutoLogin kind) {
  auto& settings = runtime.Service<Settings>();
  settings.SetInt("atype", static_cast<int>(kind));
  settings.Save();
}

}  // namespace craterwind::session
