#include "engine/draw/module.h"

#include "engine/device/audio.h"
#include "engine/draw/camera.h"
#include "engine/draw/effects.h"
#include "engine/draw/sprite.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {

void InstallDrawing(Runtime& runtime) {
  runtime.Provide<Audio>(runtime);
  World& world = runtime.GetWorld();
  world.Define<Backdrop>("Backdrop");
  world.Define<Camera>("Camera");
  world.Define<FloatingNumber>("FloatingNumber");
  world.Define<Mask>("Mask");
  world.Define<Particles>("Particles");
  world.Define<PixelSprite>("PixelSprite");
  world.Define<SortingGroup>("SortingGroup");
  world.Define<Sprite>("Sprite");
  world.Define<Trail>("Trail");
}

}  // namespace craterwind::inline engine
