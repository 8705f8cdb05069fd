// The Box2D fixtures of one collider, for as long as it is awake. Private to the physics folder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_collision.h>

#include "engine/physics/anchor.h"

class b2Fixture;

namespace craterwind::inline engine {

class Simulation;

class Fixtures : public Tracked {
 public:
  struct Part {
    ColliderPiece piece;
    b2Fixture* fixture = nullptr;
  };

  // It joins the simulation's list of colliders, and its tree once it has a shape.
  Fixtures(Collider& collider, std::uint64_t serial, Simulation& simulation);
  ~Fixtures() override;

  static Fixtures& Of(b2Fixture& fixture);
  // As of the last step, which spares the search that Collider::GetBody makes.
  static Body* BodyOf(const Collider& collider);

  Collider& GetCollider() const { return collider; }
  // Rises with each waking, so it orders contacts the same way in every run.
  std::uint64_t Serial() const { return serial; }
  int Layer() const { return layer; }
  // A collider that becomes or stops being a trigger wakes anew, with new fixtures.
  bool Trigger() const { return trigger; }
  bool Swept() const { return collider.swept && collider.trigger; }
  Body* GetBody() const { return body.Get(); }
  bool OnBody() const { return onBody; }
  const std::vector<Part>& Parts() const { return parts; }
  // Changes whenever its parts do, so that a part's index can be kept from one step to the next.
  std::uint32_t ShapeVersion() const { return shapeVersion; }

  void NotePiecesChanged() { piecesChanged = true; }
  void NoteBodiesChanged() { bodiesChanged = true; }
  void Refilter();
  // Catches up with whatever has been done to the collider and its object.
  void Sync(b2Body& origin);
  // Where its parts are now. A collider without a body keeps its box until it is synced again.
  const b2AABB& Bounds() const { return bounds; }
  void UpdateBounds();

  b2Vec2 sweepStart{0, 0};

 private:
  void Attach(b2Body& origin);
  void Clear();
  void Rebuild();
  b2Fixture* Create(const ColliderPiece& piece);

  Collider& collider;
  // Its own, kept here as every collider is synced every step.
  const Object& object = collider.GetObject();
  std::uint64_t serial;
  bool trigger = collider.trigger;
  Simulation& simulation;
  int proxy = -1;  // in the simulation's tree of colliders, while it has parts
  b2AABB bounds{};
  Ref<Body> body;
  bool onBody = false;
  std::shared_ptr<Anchor> anchor;
  PoseWatch watch;  // of the collider's object within its body
  Vec2 scale;
  Affine toAnchor;
  int layer = 0;
  std::uint32_t shapeVersion = 0;
  bool piecesChanged = true;
  bool bodiesChanged = true;
  std::vector<Part> parts;  // sorted by piece
  bool hasPieces = false;   // as of the last rebuild, whether or not they made parts
};

}  // namespace craterwind::inline engine
