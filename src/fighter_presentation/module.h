// Sets a runtime up with the presentation of fighters.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::fighter_presentation {

// After avatar::Install.
void InstallClient(Runtime& runtime);
void InstallServer(Runtime& runtime);

}  // namespace craterwind::fighter_presentation
