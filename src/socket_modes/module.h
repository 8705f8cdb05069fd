// Installs the scenes whose players move over the socket link: the town and the camps.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::socket_modes {

void Install(Runtime& runtime);

}  // namespace craterwind::socket_modes
