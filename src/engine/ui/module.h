// Sets a runtime up with the widgets.
#pragma once

namespace craterwind::inline engine {

class Runtime;

// Needs the service Input.
void InstallWidgets(Runtime& runtime);

}  // namespace craterwind::inline engine
