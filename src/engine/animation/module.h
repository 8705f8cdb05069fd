// Sets a runtime up with animation.
#pragma once

namespace craterwind::inline engine {

class Runtime;

// Defines Animator.
void InstallAnimation(Runtime& runtime);

}  // namespace craterwind::inline engine
