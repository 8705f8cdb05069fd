// The Box2D fixtures of one collider, for as long as it is awake. Private to the physics folder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/anchor.h"

class b2Fixture;

namespace craterwind::inline engine {

class Fixtures : public Tracked {
 public:
  struct Part {
    ColliderPiece piece;
    b2Fixture* fixture = nullptr;
  };

  Fixtures(Collider& collider, std::uint64_t serial) : collider(collider), serial(serial) {}
  ~Fixtures() override;

  static Fixtures& Of(b2Fixture& fixture);
  // As of the last step, which spares the search that Collider::GetBody makes.
  static Body* BodyOf(const Collider& collider);

  Collider& GetCollider() const { return collider; }
  // Rises with each waking, so it orders contacts the same way in every run.
  std::uint64_t Serial() const { return serial; }
  int Layer() const { return layer; }
  bool Swept() const { return collider.swept && collider.trigger; }
  Body* GetBody() const { return body.Get(); }
  const std::vector<Part>& Parts() const { return parts; }

  void NotePiecesChanged() { piecesChanged = true; }
  void NoteBodiesChanged() { bodiesChanged = true; }
  void Refilter();
  // Catches up with whatever has been done to the collider and its object.
  void Sync(b2Body& origin);

  b2Vec2 sweepStart{0, 0};

 private:
  void Attach(b2Body& origin);
  void Clear();
  void Rebuild();
  b2Fixture* Create(const ColliderPiece& piece);

  Collider& collider;
  std::uint64_t serial;
  Ref<Body> body;
  bool onBody = false;
  std::shared_ptr<Anchor> anchor;
  PoseWatch watch;  // of the collider's object within its body
  Vec2 scale;
  Affine toAnchor;
  int layer = 0;
  bool piecesChanged = true;
  bool bodiesChanged = true;
  std::vector<Part> parts;  // sorted by piece
};

}  // namespace craterwind::inline engine
