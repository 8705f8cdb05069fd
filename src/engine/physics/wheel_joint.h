// Holds a wheel to the body that carries it: the wheel turns freely about its centre and rides a
// short spring across the body; a motor may drive it.
#pragma once

#include <memory>

#include "engine/physics/body.h"

class b2WheelJoint;

namespace craterwind::inline engine {

class Anchor;

// On the wheel's object, which has a Body of its own and sits below the carrying one:
// <WheelJoint axis="0 1" frequency="8" damping="0.7" travel="0.08" motorTorque="100000"/>
// The axis is in the carrier's space, and mirrors with it, as the wheel's place does.
class WheelJoint : public Behaviour {
 public:
  // Degrees a second. A positive speed turns the wheel clockwise, which on flat ground rolls it
  // to the right, whichever way its carrier faces.
  void SetMotorSpeed(float degreesPerSecond);
  float MotorSpeed() const { return motorSpeed; }
  void UseMotor(bool use);
  bool UsesMotor() const { return useMotor; }
  void SetMaxTorque(float torque);
  float MaxTorque() const { return maxTorque; }
  // Whether it holds its wheel now: both bodies exist, and its carrier has been found.
  bool Holds() const { return joint != nullptr; }

 private:
  friend class Simulation;

  void Read(Attributes& xml) override;
  void OnWake() override;
  void OnSleep() override;
  void OnDestroy() override { Release(); }
  // Before each step: made once both bodies are in the world, and made anew when the carrier has
  // been mirrored, since its anchor and axis have then turned over.
  void Refresh();
  void Release();
  void ApplyMotor();

  Vec2 axis{0, 1};
  float frequency = 8;  // of the spring, in hertz
  float damping = 0.7f;
  float travel = 0.08f;  // up and down from where the wheel was put
  float maxTorque = 100000;
  float motorSpeed = 0;
  bool useMotor = false;

  b2WheelJoint* joint = nullptr;
  // Kept so that neither Box2D body, and with it the joint, goes before this lets go of it.
  std::shared_ptr<Anchor> carrier;
  std::shared_ptr<Anchor> wheel;
  Vec2 builtScale;
};

}  // namespace craterwind::inline engine
