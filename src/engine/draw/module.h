// Sets a runtime up with all that is seen in the world, and heard.
#pragma once

namespace craterwind::inline engine {

class Runtime;

// Defines the camera and the drawables, and provides Audio.
void InstallDrawing(Runtime& runtime);

}  // namespace craterwind::inline engine
