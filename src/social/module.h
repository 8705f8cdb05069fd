// Installs the screens through which players deal with one another.
#pragma once

#include "engine/scene/runtime.h"

namespace craterwind::social {

void Install(Runtime& runtime);

}  // namespace craterwind::social
