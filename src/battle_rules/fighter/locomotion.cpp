/*
 * Keeps a fighter's walk, jump, facing and ride, and applies them to its object tick by tick.
 * Commands only set the state; Movement then shifts the position, PayForWalking takes the energy
 * and RightInTheAir levels a jump. Touch and Leave follow what is underfoot: they end the jump and
 * set or clear `target`, the vehicle that carries the fighter.
 */
#include "battle_rules/fighter/locomotion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/vehicle.h"
#include "engine/physics/body.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_rules {
namespace {

// Walking is charged on every third tick of a walk.
constexpr int ticksPerPayment = 3;
constexpr float takeOffSeconds = 0.5f;
constexpr float rightingPerTick = 0.1f;
// The tilt at which a fighter counts as upside down, and the one that it is thrown back to.
constexpr float tumbledFrom = 120;
// Reaching either bound sets the tilt to 45 when facing right, or to 360 - 45 = 315 when facing
// left.
constexpr float tumbledTo = 225;
constexpr float recoveredTilt = 45;
constexpr std::string_view siegeTag = "Siege";

bool IsFooting(std::string_view touched) {
  constexpr std::array<std::string_view, 6> footings{tag::map, tag::ship, "Map1",
                                                     "Map2",   "Shield",  siegeTag};
  return std::ranges::count(footings, touched) > 0;
}

}  // namespace

void Locomotion::Walk(bool right) {
  if (!fighter.CanAfford(static_cast<float>(fighter.Data().WalkCost))) return;
  if (fighter.status.Immobile()) return fighter.Refuse(ErrorCode::MovementDisabled);
  if (fighter.LockPlayer) return;
  isWalk = true;
  // Face sends a message, so it is called only for a real change of side.
  if (facingRight != right) Face(right);
  fighter.ShowStance(Stance::Walk);
  ManWalkSound();
}

// Whatever locks or freezes a fighter also ends its walk.
void Locomotion::WalkStop() {
  // A fighter that is not walking keeps the stance it shows; otherwise this would overwrite a jump
  // or an aim with standing.
  if (!isWalk) return;
  StopWalkSound();
  Stand();
}

void Locomotion::SonJump() {
  const auto cost = static_cast<float>(fighter.Data().JumpCost);
  if (!fighter.CanAfford(cost) || fighter.LockPlayer || fighter.status.Immobile() || onJump ||
      TakingOff() || fighter.status.Has(Mark::Stun) || fighter.war.igotCaravan) {
    return;
  }
  // Brought to the range from -180 to 180 so that it rights itself the short way: 330 becomes -30
  // and turns by 30 degrees, not by 330.
  startRotation = std::remainder(fighter.GetObject().angle, 360.0f);
  rotatePer = 0;
  // The feet still touch the ground in the first steps, and Touch would end the jump at once if
  // this were not running.
  takeOff.Start(takeOffSeconds);
  fighter.Spend(cost);
  onJump = true;
  GetBody().AddImpulse({0, RoJump + fighter.specials.JumpBoost()});
  // Physics must not turn the body while RightInTheAir sets its angle; Land releases it again.
  LockRotation();
  fighter.ShowStance(Stance::Jump);
}

void Locomotion::FlipPlayer(bool right) {
  const auto walkCost = static_cast<float>(fighter.Data().WalkCost);
  // The price of a walk is required but not taken: turning is free.
  if (fighter.spEnergy >= walkCost && !fighter.status.Immobile()) Face(right);
}

void Locomotion::Face(bool right) {
  facingRight = right;
  Vec2& scale = fighter.GetObject().scale;
  // Only the sign changes, so the size is kept and turning twice to the same side does no harm.
  scale.x = std::copysign(scale.x, right ? 1.0f : -1.0f);
  fighter.port.Send(motor::localFlipPlayer{right});
}

void Locomotion::Stand() {
  Halt();
  fighter.ShowStance(Stance::Stand);
}

void Locomotion::PlaceAt(Vec2 place) {
  // Otherwise the next Movement would put a standing fighter back on its vehicle.
  target = nullptr;
  fighter.GetObject().position = place;
  fighter.GetObject().angle = 0;
  GetBody().SetVelocity({});
}

void Locomotion::Float() { GetBody().SetType(BodyType::Kinematic); }

void Locomotion::Collapse() {
  Halt();
  GetBody().SetType(BodyType::Dynamic);
}

void Locomotion::Movement() {
  Object& object = fighter.GetObject();
  if (isWalk) {
    const float step = (facingRight ? Speed() : -Speed()) * net::NetworkManager::tickSeconds;
    // The step follows the tilt: at 2.5 units a second and 30 degrees, facing right, a second
    // brings about 2.17 units across and 1.25 up.
    object.position += Vec2{step, 0}.Rotated(object.angle);
  } else if (target) {
    // Only a standing rider is carried this way; a walking one gets the vehicle's speed through
    // Speed().
    object.position = target->GetObject().WorldPosition() + offset;
  }
  noTumbling();
}

float Locomotion::Speed() const {
  float speed = landSpeed + fighter.specials.RunBoost();
  // Movement negates the whole speed when facing left, so the vehicle's share is negated here
  // first. On one going right at 1, a walk at 2.5 gives 3.5 to the right and 1.5 to the left.
  if (target) speed += facingRight ? target->GroundSpeed() : -target->GroundSpeed();
  if (onJump) speed += airSpeed + fighter.specials.AirBoost();
  return speed;
}

void Locomotion::noTumbling() {
  // Cleared each tick, so that a knock does not leave the fighter spinning.
  GetBody().SetAngularVelocity(0);
  float& angle = fighter.GetObject().angle;
  const float tilt = NormalAngle(angle);
  if (tilt >= tumbledFrom && tilt <= tumbledTo) {
    angle = facingRight ? recoveredTilt : 360 - recoveredTilt;
  }
}

void Locomotion::PayForWalking() {
  // The count is kept when a walk ends, so short walks add up and are paid for as well.
  if (!isWalk || ++tickWalk < ticksPerPayment) return;
  tickWalk = 0;
  fighter.Spend(static_cast<float>(fighter.Data().WalkCost));
  if (fighter.spEnergy <= 0) Stand();
}

void Locomotion::RightInTheAir() {
  if (!TakingOff()) return;
  takeOff.Advance(fighter.Data().TimeMinus);
  // A start at 60 degrees goes to 54, then 48, and is level after ten ticks if the take-off lasts
  // that long.
  rotatePer += rightingPerTick;
  fighter.GetObject().angle = NormalAngle(Lerp(startRotation, 0, rotatePer));
}

void Locomotion::Touch(Collider& other) {
  if (!IsFooting(other.Tag())) return;
  // A siege engine ends the jump even during the take-off; other footings must wait until it is
  // over.
  if (onJump && (!TakingOff() || other.Tag() == siegeTag)) Land();
  if (auto* vehicle = Vehicle::Of(other)) {
    target = vehicle;
    // Measured again at each touch, so a rider who has walked along the vehicle stays at the new
    // place when it stops.
    offset = fighter.GetObject().position - vehicle->GetObject().WorldPosition();
  }
}

void Locomotion::Leave(Collider& other) {
  // Leaving any vehicle clears the ride; if the feet are still on another, its next touch sets it
  // again.
  if (IsFooting(other.Tag()) && Vehicle::Of(other) != nullptr) target = nullptr;
}

void Locomotion::Land() {
  onJump = false;
  // `isWalk` lasts through a jump, so a walker lands walking. The dead keep their pose, but their
  // rotation is released all the same.
  if (!fighter.isDead) fighter.ShowStance(isWalk ? Stance::Walk : Stance::Stand);
  UnLockConstrain();
}

void Locomotion::LockRotation() const { GetBody().FreezeRotation(true); }

void Locomotion::UnLockConstrain() const { GetBody().FreezeRotation(false); }

void Locomotion::ManWalkSound() const { fighter.port.Send(motor::EchoManWalkSound{}); }

void Locomotion::StopWalkSound() const { fighter.port.Send(motor::EchoStopWalkSound{}); }

Body& Locomotion::GetBody() const {
  // The fighter's object must have a Body, since the result is dereferenced unchecked.
  if (!body) body = fighter.GetObject().Get<Body>();
  return *body;
}

}  // namespace craterwind::battle_rules
