/*
 * Makes physics available to a runtime: first the Physics service, then, in its world, the
 * behaviours that belong to it.
 */
#include "engine/physics/module.h"

#include "engine/physics/body.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {

void InstallPhysics(Runtime& runtime) {
  runtime.Provide<Physics>(runtime);
  World& world = runtime.GetWorld();
  world.Define<Body, BoxCollider, CircleCollider, BoxSetCollider, ForceArea, WheelJoint>();
}

}  // namespace craterwind::inline engine
