/*
 * Reaches the world through the runtime and defines the Animator behaviour there.
 */
#include "engine/animation/module.h"

#include "engine/animation/animator.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {

void InstallAnimation(Runtime& runtime) { runtime.GetWorld().Define<Animator>(); }

}  // namespace craterwind::inline engine
