// Rigid bodies, colliders and force areas.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

class Anchor;
class Fixtures;

enum class BodyType { Static, Kinematic, Dynamic };

struct BodySettings {
  BodyType type = BodyType::Dynamic;
  float mass = 1;
  Vec2 centre;  // of mass, in the object's space
  float gravityScale = 1;
  bool freezeRotation = false;
  bool freezeX = false;
};

// The corners of a convex shape, in either order of turning.
using Quad = std::array<Vec2, 4>;

// One convex part of a collider: with a radius, the circle around its first corner.
struct ColliderPiece {
  Quad corners;
  float radius = 0;
};

// Moves its object. Writing the object's position, angle, scale or layer is all that it takes to
// teleport, mirror or re-layer a body: the next step picks it up.
// <Body type="dynamic" mass="1" centre="0 -0.25" gravityScale="1" freezeRotation="false"
//       freezeX="false"/>
class Body : public Behaviour {
 public:
  BodyType Type() const { return settings.type; }
  void SetType(BodyType type);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;  // degrees a second
  void SetAngularVelocity(float degreesPerSecond);
  void AddImpulse(Vec2 impulse);
  void AddForce(Vec2 force);
  void FreezeRotation(bool freeze);
  void FreezeX(bool freeze);

 private:
  friend class Fixtures;
  friend class Simulation;
  friend class WheelJoint;

  void Read(Attributes& xml) override;
  void OnWake() override;
  void OnSleep() override;
  Anchor& GetAnchor();

  BodySettings settings;
  // Shared with its colliders, which may be destroyed after it.
  std::shared_ptr<Anchor> anchor;
};

// A shape on the nearest Body at or above its object, or fixed to its object without one. Tag and
// layer are those of its own object. Two colliders touch only when one of them is on a Body.
// Attributes of every collider: offset="0 0" trigger="false" friction="0.4" stationary="false"
//
// A stationary collider without a body stays where it woke: its object's pose and layer, and those
// above it, are not looked at again until it wakes anew. A map's ground is hundreds of these, and
// reading each one's object on every step would cost a tenth of the step.
class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return trigger; }
  const std::string& Tag() const { return GetObject().tag; }
  // Null for a collider without a body.
  Body* GetBody() const;
  // The same as of the last step, found without a search: for handlers of touches.
  Body* AttachedBody() const;

 protected:
  void Read(Attributes& xml) override;
  void SetPieces(std::vector<ColliderPiece> newPieces);

  Vec2 centre;
  bool swept = false;

 private:
  friend class Fixtures;
  friend class Simulation;

  void OnWake() override;
  void OnSleep() override;
  void OnDestroy() override;

  bool trigger = false;
  bool stationary = false;
  float friction = 0.4f;
  std::vector<ColliderPiece> pieces;
  std::unique_ptr<Fixtures> fixtures;  // while awake
};

// <BoxCollider size="2 1"/>
class BoxCollider : public Collider {
 public:
  void SetBox(Vec2 size, Vec2 offset = {});

 private:
  void Read(Attributes& xml) override;
};

// <CircleCollider radius="0.35" swept="false"/>. A swept trigger misses nothing between two steps:
// it enters things in the order of its way, and during each enter its body's object stands where
// the two first met. It stays there if the handler stops, disables or destroys it.
class CircleCollider : public Collider {
 public:
  void SetCircle(float radius, Vec2 offset = {});

 private:
  void Read(Attributes& xml) override;
};

// Many boxes that touch things as one collider: a chunk of ground.
class BoxSetCollider : public Collider {
 public:
  // Boxes that it had before stay as they are, and so do their contacts.
  void SetBoxes(const std::vector<Rect>& boxes);
  // For ground that is never dug, and so can follow its slopes exactly.
  void SetQuads(const std::vector<Quad>& quads);
};

// Pushes every body on `layers` that is inside its box: the wind.
// <ForceArea size="300 200" layers="9" magnitude="0" angle="0"/>
class ForceArea : public Behaviour {
 public:
  float magnitude = 0;
  float angle = 0;

 private:
  friend class Simulation;

  void Read(Attributes& xml) override;
  void OnCreate() override;
  bool Covers(const Object& pushed) const;

  Vec2 size{1, 1};
  LayerMask layers = allLayers;
};

}  // namespace craterwind::inline engine
