// Small behaviours that turn an object, or keep it from turning.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::battle_client {

// Keeps the child `PanelName` readable while its own object is mirrored or tilted.
class FlipManager final : public Behaviour {
 private:
  void OnFrame() override;

  Bound<Object> PanelName{this, "PanelName"};
};

// Spins its object once a second, in jerks.
class RotationManager final : public Behaviour {
 private:
  void OnCreate() override { Start(Spin()); }
  Routine Spin();
};

// Lifts a body that has tipped over, and sets it upright.
class LimitRotation final : public Behaviour {
 private:
  void OnFrame() override;
};

// Points its object the way in which its Body flies.
class rotateArrow final : public Behaviour {
 private:
  void OnFrame() override;
};

// Aims the parts of a tank, whose pictures point down.
class AIManager final : public Behaviour {
 public:
  void SetBarrelRotation(float degrees);
  // Eases there, the shorter way round.
  void SetTankRotation(float degrees);
  void StopCoroutines() { turn.Stop(); }

 private:
  Routine Turn(float from, float to);

  Bound<Object> tankTransform{this, "tankTransform"};
  Bound<Object> barrelTransform{this, "barrelTransform"};
  RoutineHandle turn;
};

}  // namespace craterwind::battle_client
