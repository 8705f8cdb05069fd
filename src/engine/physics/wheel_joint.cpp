/*
 * Ties a wheel's body to the nearest body above it with a sprung, motorised Box2D joint. Waking
 * only enlists it with the simulation, whose Sync calls Refresh, and that builds the joint once
 * both bodies are found. The motor's settings stay in fields, so they can be set before there is a
 * joint and outlast a rebuild.
 */
#include "engine/physics/wheel_joint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include "engine/physics/anchor.h"
#include "engine/physics/simulation.h"
#include "engine/scene/element.h"

namespace craterwind::inline engine {

void WheelJoint::Read(Attributes& xml) {
  // A zero axis has no direction to normalize in Refresh.
  if (xml.Read("axis", axis) && axis == Vec2{}) xml.RejectValue("axis");
  xml.Read("frequency", frequency);
  xml.Read("damping", damping);
  xml.Read("travel", travel);
  xml.Read("motorTorque", maxTorque);
}

void WheelJoint::OnWake() { Service<Physics>().GetSimulation().Add(*this); }

void WheelJoint::OnSleep() { Release(); }

void WheelJoint::SetMotorSpeed(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  motorSpeed = degreesPerSecond;
  ApplyMotor();
}

void WheelJoint::UseMotor(bool use) {
  useMotor = use;
  ApplyMotor();
}

void WheelJoint::SetMaxTorque(float torque) {
  if (!std::isfinite(torque) || torque < 0) return;
  maxTorque = torque;
  ApplyMotor();
}

void WheelJoint::ApplyMotor() {
  if (joint == nullptr) return;
  joint->EnableMotor(useMotor);
  joint->SetMaxMotorTorque(maxTorque);
  // Box2D turns the wheel against its carrier, counter-clockwise for a positive speed.
  joint->SetMotorSpeed(-Radians(motorSpeed));
  joint->GetBodyB()->SetAwake(true);
}

void WheelJoint::Refresh() {
  Body* own = GetObject().Find<Body>();
  Object* above = GetObject().Parent();
  Body* carrying = above != nullptr ? above->FindAbove<Body>() : nullptr;
  if (own == nullptr || carrying == nullptr) return Release();
  Anchor& wheelAnchor = own->GetAnchor();
  Anchor& carrierAnchor = carrying->GetAnchor();
  // Holding both anchors keeps their addresses from being reused, so equal pointers mean the same
  // anchors.
  if (joint != nullptr && carrier.get() == &carrierAnchor && wheel.get() == &wheelAnchor &&
      carrierAnchor.Scale() == builtScale) {
    return;
  }
  Release();
  carrier = carrying->anchor;
  wheel = own->anchor;
  builtScale = carrierAnchor.Scale();

  b2Body& a = carrierAnchor.Handle();
  b2Body& b = wheelAnchor.Handle();
  // Box2D bodies have no scale, so a mirrored carrier flips the axis here: (1, 2) under scale (-3,
  // 1) becomes (-1, 2).
  const Vec2 scaled{axis.x * (builtScale.x < 0 ? -1.0f : 1.0f),
                    axis.y * (builtScale.y < 0 ? -1.0f : 1.0f)};
  b2Vec2 along = ToBox2d(scaled);
  along.Normalize();
  b2WheelJointDef definition;
  // The wheel's position now becomes the zero of the travel, so 0.2 allows 0.2 either way from
  // here.
  definition.Initialize(&a, &b, b.GetPosition(), a.GetWorldVector(along));
  definition.enableLimit = true;
  definition.lowerTranslation = -travel;
  definition.upperTranslation = travel;
  // The stiffness depends on both masses as they are at this moment.
  b2LinearStiffness(definition.stiffness, definition.damping, frequency, damping, &a, &b);
  joint = static_cast<b2WheelJoint*>(a.GetWorld()->CreateJoint(&definition));
  ApplyMotor();
}

void WheelJoint::Release() {
  // Clearing the pointer makes a second call harmless.
  if (joint != nullptr) joint->GetBodyA()->GetWorld()->DestroyJoint(std::exchange(joint, nullptr));
  carrier.reset();
  wheel.reset();
}

}  // namespace craterwind::inline engine
