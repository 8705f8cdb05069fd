// The map's bounds for a camera, shared with the socket-driven modes' cameras.
#pragma once

#include "fighter_presentation/camera/limit_map.h"

namespace craterwind::battle_client {
using fighter_presentation::LimitMap;
}  // namespace craterwind::battle_client
