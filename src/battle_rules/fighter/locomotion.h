// How a fighter walks, turns, jumps and rides. Walking moves the body along its own tilt, and the
// tilt is all the aim that a player has.
#pragma once

#include "battle_rules/rules/timers.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace craterwind::inline engine {
class Body;
class Collider;
}  // namespace craterwind::inline engine

namespace craterwind::battle_rules {

class MotorRB;
class Vehicle;

class Locomotion {
 public:
  explicit Locomotion(MotorRB& fighter) : fighter(fighter) {}

  // Commands.
  void sWalkLeft() { Walk(false); }
  void sWalkRight() { Walk(true); }
  void WalkStop();
  void SonJump();

  // Turns it if it could walk.
  void FlipPlayer(bool right);
  // Turns it whatever its state.
  void Face(bool right);
  // Stops walking, and shows it standing.
  void Stand();
  // Stops walking; the caller shows why.
  void Halt() { isWalk = false; }
  // Lifts it off whatever it rides, and sets it upright at that place.
  void PlaceAt(Vec2 place);
  // It ignores gravity until it collapses.
  void Float();
  void Collapse();

  // The steps of a tick.
  void Movement();
  void PayForWalking();
  void RightInTheAir();

  // What its feet are on, every step, and what they have left.
  void Touch(Collider& other);
  void Leave(Collider& other);

  bool FacingRight() const { return facingRight; }
  bool IsWalking() const { return isWalk; }
  bool OnJump() const { return onJump; }
  // The moment after a take-off, in which it neither lands nor jumps again.
  bool TakingOff() const { return static_cast<bool>(takeOff); }

  float landSpeed = 2.5f;  // units a second
  float airSpeed = 1;      // what a jump adds to that
  float RoJump = 7;        // the impulse of a jump

 private:
  void Walk(bool right);
  float Speed() const;
  void noTumbling();
  void Land();
  void LockRotation() const;
  void UnLockConstrain() const;
  void ManWalkSound() const;
  void StopWalkSound() const;
  Body& GetBody() const;

  MotorRB& fighter;
  bool facingRight = true;
  bool isWalk = false;
  int tickWalk = 0;
  bool onJump = false;
  Timer takeOff;
  float startRotation = 0;  // degrees, from -180 to 180
  float rotatePer = 0;
  Ref<Vehicle> target;
  Vec2 offset;  // from the vehicle
  // Found once: each tick asks for it, and a search of the fighter's behaviours costs a cast each.
  mutable Ref<Body> body;
};

}  // namespace craterwind::battle_rules
