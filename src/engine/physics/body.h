// Rigid bodies, colliders and force areas.
#pragma once

#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

enum class BodyType { Static, Kinematic, Dynamic };

// Moves its object. Writing the object's position, angle, scale or layer is all that it takes to
// teleport, mirror or re-layer a body: the next step picks it up.
// <Body type="dynamic" mass="1" centre="0 -0.25" gravityScale="1" freezeRotation="false"/>
class Body : public Behaviour {
 public:
  BodyType Type() const;
  void SetType(BodyType type);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;  // degrees a second
  void SetAngularVelocity(float degreesPerSecond);
  void AddImpulse(Vec2 impulse);
  void AddForce(Vec2 force);
  void SetMass(float mass, Vec2 centre = {});
  void SetGravityScale(float scale);
  void FreezeRotation(bool freeze);
  void FreezeX(bool freeze);
};

// A shape on the nearest Body at or above its object, or fixed to its object without one. Tag and
// layer are those of its own object.
// Attributes of every collider: offset="0 0" trigger="false" friction="0.4"
class Collider : public Behaviour {
 public:
  bool IsTrigger() const;
  void SetTrigger(bool trigger);
  const std::string& Tag() const { return GetObject().tag; }
  // Null for a collider without a body.
  Body* GetBody() const;
};

// <BoxCollider size="2 1"/>
class BoxCollider : public Collider {
 public:
  void SetBox(Vec2 size, Vec2 offset = {});
};

// <CircleCollider radius="0.35" swept="false"/>. A swept trigger misses nothing between two steps.
class CircleCollider : public Collider {
 public:
  void SetCircle(float radius, Vec2 offset = {});
};

// Many boxes that touch things as one collider: a chunk of ground.
class BoxSetCollider : public Collider {
 public:
  void SetBoxes(std::vector<Rect> boxes);
};

// Pushes every body on `layers` that is inside its box: the wind.
// <ForceArea size="300 200" layers="9"/>
class ForceArea : public Behaviour {
 public:
  float magnitude = 0;
  float angle = 0;
};

}  // namespace craterwind::inline engine
