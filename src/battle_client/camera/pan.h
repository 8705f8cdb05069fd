// The eased glide of every battle camera, shared with the socket-driven modes' cameras.
#pragma once

#include "fighter_presentation/camera/pan.h"

namespace craterwind::battle_client {
using fighter_presentation::Pan;
using fighter_presentation::panSpeed;
}  // namespace craterwind::battle_client
