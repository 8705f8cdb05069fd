// Installs the menu hub and the screens that belong to it.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::session {

void InstallHub(Runtime& runtime);

}  // namespace craterwind::session
