// The shapes of one collider, for as long as it is awake. Private to the physics folder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

#include "engine/physics/anchor.h"

namespace craterwind::inline engine {

class Simulation;

class Fixtures : public Tracked {
 public:
  // A solid part is a fixture in Box2D's world. A trigger's part is a shape of its own, in our tree
  // only: Box2D's would pair it with every box of ground that it passes, just to drop each pair.
  struct Part {
    ColliderPiece piece;
    b2Fixture* fixture = nullptr;    // a solid part's
    std::unique_ptr<b2Shape> own;    // a trigger part's
    const b2Shape* shape = nullptr;  // in the frame of the anchor's body
  };

  // It joins the simulation's list of colliders, and its tree once it has a shape.
  Fixtures(Collider& collider, std::uint64_t serial, Simulation& simulation);
  ~Fixtures() override;

  static Fixtures& Of(const b2Fixture& fixture);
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
  // The Box2D body that its parts are on, once it has any.
  const b2Body& Handle() const { return anchor->Handle(); }
  const b2Transform& Transform() const { return anchor->Handle().GetTransform(); }
  b2AABB BoxOf(const Part& part) const;
  // Changes whenever its parts do, so that a part's index can be kept from one step to the next.
  std::uint32_t ShapeVersion() const { return shapeVersion; }

  void NotePiecesChanged() { piecesChanged = true; }
  void NoteBodiesChanged() { bodiesChanged = true; }
  void Refilter();
  // Catches up with whatever has been done to the collider and its object.
  void Sync(b2Body& origin);
  // A body that has been put somewhere new since the last step has taken its colliders along,
  // which Box2D's tree knows of at once and ours only after the next step, unless this is called.
  void CatchUp();
  // Where its parts are now. A collider without a body keeps its box until it is synced again.
  const b2AABB& Bounds() const { return bounds; }
  void UpdateBounds();

  b2Vec2 sweepStart{0, 0};

 private:
  void Attach(b2Body& origin);
  void Clear();
  void Rebuild();
  bool Create(Part& part);

  Collider& collider;
  // Its own, kept here as every collider is synced every step.
  const Object& object = collider.GetObject();
  // What each step reads of a collider that has not moved, side by side: the map's hundreds of
  // chunks are cold by then.
  bool piecesChanged = true;
  bool bodiesChanged = true;
  bool hasPieces = false;  // as of the last rebuild, whether or not they made parts
  bool onBody = false;
  bool trigger = collider.trigger;
  bool stationary = collider.stationary;
  int layer = 0;
  b2AABB bounds{};          // which the touch search reads of every collider near a mover
  std::vector<Part> parts;  // sorted by piece
  PoseWatch watch;          // of the collider's object within its body

  std::uint64_t serial;
  Simulation& simulation;
  int proxy = -1;  // in the simulation's tree of colliders, while it has parts
  b2Transform boundsAt{b2Vec2_zero, b2Rot(0)};  // of the anchor's body, as the box was worked out
  Ref<Body> body;
  std::shared_ptr<Anchor> anchor;
  Vec2 scale;
  Affine toAnchor;
  std::uint32_t shapeVersion = 0;
};

}  // namespace craterwind::inline engine
