/*
 * Gives a runtime its Audio and Foreshow services, then registers with its world the element types
 * for cameras, sprites, particles and the like, with FrameRate, which draws nothing itself.
 */
#include "engine/draw/module.h"

#include "engine/device/audio.h"
#include "engine/draw/camera.h"
#include "engine/draw/effects.h"
#include "engine/draw/foreshow.h"
#include "engine/draw/frame_rate.h"
#include "engine/draw/sprite.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {

void InstallDrawing(Runtime& runtime) {
  runtime.Provide<Audio>(runtime);
  runtime.Provide<Foreshow>();
  World& world = runtime.GetWorld();
  world.Define<Backdrop, Camera, FloatingNumber, FrameRate, Mask, Particles, PixelSprite,
               SortingGroup, Sprite, Trail>();
}

}  // namespace craterwind::inline engine
