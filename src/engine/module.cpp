/*
 * Fits a runtime out with the engine's services and elements: defaults for settings, device and
 * credentials first, then input, drawing, physics, animation and widgets.
 */
#include "engine/module.h"

#include "engine/animation/module.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/device/settings.h"
#include "engine/draw/module.h"
#include "engine/physics/module.h"
#include "engine/scene/runtime.h"
#include "engine/ui/module.h"

namespace craterwind::inline engine {
namespace {

template <class T>
void ProvideDefault(Runtime& runtime) {
  // Looks before it provides, so one that the program put there first stays in use.
  if (runtime.FindService<T>() == nullptr) runtime.Provide<T>();
}

}  // namespace

void InstallEngine(Runtime& runtime) {
  ProvideDefault<Settings>(runtime);
  ProvideDefault<Device>(runtime);
  ProvideDefault<CredentialStore>(runtime);
  runtime.Provide<Input>(runtime);
  InstallDrawing(runtime);
  InstallPhysics(runtime);
  InstallAnimation(runtime);
  InstallWidgets(runtime);
}

}  // namespace craterwind::inline engine
