// Sets a runtime up with the engine's elements and services.
#pragma once

namespace craterwind::inline engine {

class Runtime;

// Provides Physics, Audio, Input and ui::Desk, and in-memory Settings, Device and CredentialStore
// unless the program has provided its own before.
void InstallEngine(Runtime& runtime);

}  // namespace craterwind::inline engine
