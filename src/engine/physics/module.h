// Sets a runtime up with physics.
#pragma once

namespace craterwind::inline engine {

class Runtime;

// Provides Physics and defines Body, the colliders and ForceArea.
void InstallPhysics(Runtime& runtime);

}  // namespace craterwind::inline engine
