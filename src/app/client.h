// Puts the client together from its features.
#pragma once

#include "engine/scene/runtime.h"
#include "session/deployment.h"

namespace craterwind::app {

// On a runtime that has the engine and the network layer. It opens no scene.
void InstallClient(Runtime& runtime, session::Deployment deployment);

}  // namespace craterwind::app
