/*
 * Keeps the shapes of one collider in step with its pieces, its object and the body it belongs to.
 * Sync drives this: Attach picks the anchor, a changed transform makes Clear drop all parts,
 * Rebuild matches the remaining parts with the pieces, and UpdateBounds puts their joint box into
 * the simulation's tree. The flags piecesChanged and bodiesChanged carry requests from outside to
 * the next Sync. Solid parts live on the anchor's Box2D body, so they must be cleared before the
 * anchor is replaced.
 */
#include "engine/physics/fixtures.h"

#include <algorithm>
#include <cstring>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/simulation.h"

namespace craterwind::inline engine {
namespace {

// Any total order will do to match old pieces with new ones.
int Compare(const ColliderPiece& a, const ColliderPiece& b) {
  return std::memcmp(&a, &b, sizeof(ColliderPiece));
}

// Climbs from the object to `top`, whose own transform is left out. `top` must be the object
// itself or one above it, as the climb has no other end.
Affine TransformWithin(const Object& object, const Object& top) {
  if (&object == &top) return {};
  return TransformWithin(*object.Parent(), top) * object.LocalTransform();
}

// False for a shape without area. b2PolygonShape::Set would weld the corners of a pixel-sized box.
bool MakePolygon(Quad corners, b2PolygonShape& polygon) {
  // The cross product of the diagonals is twice the signed area: for a unit square, (1, 1) and
  // (-1, 1) give 2. A negative sign means clockwise corners, as a mirrored scale makes them, and
  // Box2D wants them counterclockwise.
  const float twiceArea =
      b2Cross(ToBox2d(corners[2] - corners[0]), ToBox2d(corners[3] - corners[1]));
  if (!std::isfinite(twiceArea) || std::abs(twiceArea) < 1e-6f) return false;
  if (twiceArea < 0) std::ranges::reverse(corners);

  polygon.m_count = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    b2Vec2 normal = b2Cross(ToBox2d(corners[(i + 1) % corners.size()] - corners[i]), 1.0f);
    // A side of almost no length has no usable normal, so its first corner is skipped; a quad with
    // two equal neighbours becomes a triangle.
    if (normal.Normalize() < 1e-4f) continue;
    polygon.m_vertices[polygon.m_count] = ToBox2d(corners[i]);
    polygon.m_normals[polygon.m_count++] = normal;
  }
  polygon.m_centroid = ToBox2d((corners[0] + corners[1] + corners[2] + corners[3]) / 4);
  return polygon.m_count >= 3;
}

bool SameTransform(const b2Transform& a, const b2Transform& b) {
  return a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c;
}

}  // namespace

Fixtures::Fixtures(Collider& collider, std::uint64_t serial, Simulation& simulation)
    : collider(collider), serial(serial), simulation(simulation) {
  simulation.Enlist(*this);
}

Fixtures::~Fixtures() {
  Clear();
  UpdateBounds();
  if (onBody) anchor->RestoreMass();
  simulation.Discharge(*this);
}

Fixtures& Fixtures::Of(const b2Fixture& fixture) {
  // Box2D hands out a fixture's user data only from a fixture that may be changed.
  return *reinterpret_cast<Fixtures*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

b2AABB Fixtures::BoxOf(const Part& part) const {
  b2AABB box;
  part.shape->ComputeAABB(&box, Transform(), 0);
  return box;
}

Body* Fixtures::BodyOf(const Collider& collider) {
  const Fixtures* own = collider.fixtures.get();
  return own != nullptr && !own->bodiesChanged ? own->GetBody() : collider.GetBody();
}

void Fixtures::Refilter() {
  for (const Part& part : parts) {
    if (part.fixture != nullptr) part.fixture->Refilter();
  }
}

void Fixtures::Sync(b2Body& origin) {
  // Most chunks of a map are air.
  if (!piecesChanged && parts.empty() && !hasPieces) return;
  if (stationary && anchor != nullptr && !onBody && !piecesChanged && !bodiesChanged) return;
  // onBody outlives the body it speaks of: when it is set but the Ref is empty, the body is gone
  // and another anchor is needed.
  bool moved = onBody && (!body || watch.Changed(object, &body->GetObject()));
  if (bodiesChanged || moved || (!onBody && watch.Changed(object))) {
    Attach(origin);
    moved = true;
  }

  // The anchor of a collider without a body is its own, and scales only when it follows.
  if (moved || (onBody && scale != anchor->Scale())) {
    scale = anchor->Scale();
    Affine placed = Affine::Place({}, 0, scale);
    if (onBody) placed = placed * TransformWithin(object, body->GetObject());
    // The body's position and angle are not part of this transform, so a moving body keeps its
    // fixtures; a new scale or a shift within the body needs new shapes. Clear also sets
    // piecesChanged, which leads to the Rebuild below.
    if (std::exchange(toAnchor, placed) != placed) Clear();
  }
  if (const int wanted = std::clamp(object.layer, 0, layerCount - 1); layer != wanted) {
    layer = wanted;
    Refilter();
  }
  const bool reshaped = piecesChanged;
  if (reshaped) Rebuild();
  if (moved || reshaped) UpdateBounds();
}

void Fixtures::CatchUp() {
  if (onBody && !parts.empty() && !SameTransform(boundsAt, Transform())) UpdateBounds();
}

void Fixtures::UpdateBounds() {
  b2DynamicTree& tree = simulation.ColliderTree();
  if (parts.empty()) {
    if (proxy != b2_nullNode) tree.DestroyProxy(std::exchange(proxy, b2_nullNode));
    return;
  }
  boundsAt = Transform();
  const b2Vec2 was = bounds.GetCenter();
  for (bool first = true; const Part& part : parts) {
    const b2AABB box = BoxOf(part);
    if (std::exchange(first, false)) {
      bounds = box;
    } else {
      bounds.Combine(box);
    }
  }
  if (proxy == b2_nullNode) {
    proxy = tree.CreateProxy(bounds, this);
  } else {
    tree.MoveProxy(proxy, bounds, bounds.GetCenter() - was);
  }
}

// Finds the nearest Body, or else follows the collider's object with a static body of its own.
void Fixtures::Attach(b2Body& origin) {
  Body* nearest = collider.GetBody();
  bodiesChanged = false;
  if (anchor == nullptr || nearest != body.Get() || onBody != (nearest != nullptr)) {
    // Done while `anchor` is still the old one, as the fixtures must be destroyed on the body that
    // holds them. The shared pointer keeps that anchor alive even if its Body is gone.
    Clear();
    if (onBody) anchor->RestoreMass();
    body = nearest;
    onBody = nearest != nullptr;
    if (onBody) nearest->GetAnchor();
    anchor = onBody ? nearest->anchor
                    : std::make_shared<Anchor>(origin, object, BodySettings{BodyType::Static});
  }
  watch.Changed(object, onBody ? &nearest->GetObject() : nullptr);
  if (!onBody) anchor->Follow(object);
}

void Fixtures::Clear() {
  // Box2D searches its list from the newest fixture.
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part->fixture != nullptr) anchor->Handle().DestroyFixture(part->fixture);
  }
  parts.clear();
  ++shapeVersion;
  piecesChanged = true;
}

void Fixtures::Rebuild() {
  // The parts are still in this order from the last rebuild, so one merge walk suffices. With old
  // parts A, B, D and new pieces B, C, D it drops A, moves B over with its fixture and contacts,
  // creates C and moves D.
  std::ranges::sort(collider.pieces, [](auto& a, auto& b) { return Compare(a, b) < 0; });
  std::vector<Part> kept;
  kept.reserve(collider.pieces.size());
  auto old = parts.begin();
  const auto dropOld = [&] {
    if (old->fixture != nullptr) anchor->Handle().DestroyFixture(old->fixture);
    ++old;
  };
  for (const ColliderPiece& piece : collider.pieces) {
    while (old != parts.end() && Compare(old->piece, piece) < 0) dropOld();
    if (old != parts.end() && Compare(old->piece, piece) == 0) {
      kept.push_back(std::move(*old++));
    } else if (Part part{.piece = piece}; Create(part)) {
      kept.push_back(std::move(part));
    }
  }
  while (old != parts.end()) dropOld();
  parts = std::move(kept);
  // Pieces without area still count: a later change of scale may give them some, so Sync must not
  // take its early exit.
  hasPieces = !collider.pieces.empty();
  ++shapeVersion;
  piecesChanged = false;
  if (onBody) anchor->RestoreMass();
}

// False for a piece without a shape.
bool Fixtures::Create(Part& part) {
  Quad corners = part.piece.corners;
  for (Vec2& corner : corners) corner = toAnchor * corner;
  b2CircleShape circle;
  b2PolygonShape polygon;
  const b2Shape* shape = nullptr;
  if (part.piece.radius > 0) {
    circle.m_p = ToBox2d(corners[0]);
    // A circle cannot become an ellipse, so the longer axis decides: radius 0.5 under scale (2, 1)
    // gives 1.
    circle.m_radius =
        part.piece.radius * std::max(toAnchor.xAxis.Length(), toAnchor.yAxis.Length());
    if (!circle.m_p.IsValid() || !std::isnormal(circle.m_radius)) return false;
    shape = &circle;
  } else {
    if (!MakePolygon(corners, polygon)) return false;
    shape = &polygon;
  }

  if (trigger) {
    part.own = shape == &circle ? std::unique_ptr<b2Shape>(std::make_unique<b2CircleShape>(circle))
                                : std::make_unique<b2PolygonShape>(polygon);
    part.shape = part.own.get();
    return true;
  }
  b2FixtureDef definition;
  definition.shape = shape;
  definition.friction = collider.friction;
  definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  part.fixture = anchor->Handle().CreateFixture(&definition);
  // CreateFixture clones the shape, so the pointer must be to the fixture's copy, not to the local
  // one that goes at the end of this method.
  part.shape = part.fixture->GetShape();
  return true;
}

}  // namespace craterwind::inline engine
