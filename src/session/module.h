// Sets a client up with the session: its state, the link to the backend, log-in and scene flow.
#pragma once

#include "engine/scene/runtime.h"
#include "session/deployment.h"

namespace craterwind::session {

// After net, terrain and avatar. Provides Deployment, UserAccountHash, UserAccountManager, Wallet,
// SyncedConfig, SceneFlow, NetworkClient and, unless the program has its own, IdentityProvider.
void Install(Runtime& runtime, Deployment deployment = {});

}  // namespace craterwind::session
