// While it lives, only a battle server's physics move: one step for each tick.
#pragma once

#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"

namespace craterwind::fighter_presentation {

// <SimulatePhysics/>, at most one in a runtime.
class SimulatePhysics final : public Behaviour {
 private:
  void OnCreate() override { Service<Physics>().SetAutomatic(false); }
  void OnDestroy() override { Service<Physics>().SetAutomatic(true); }

  void OnPhysicsStep() override {
    if (GetRuntime().IsServer()) Service<Physics>().Simulate(FrameSeconds());
  }
};

}  // namespace craterwind::fighter_presentation
