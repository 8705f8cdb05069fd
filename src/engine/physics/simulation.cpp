#include "engine/physics/simulation.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>

#include "engine/core/error.h"

namespace craterwind::inline engine {
namespace {

constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;
// A solid body that moves less in a step cannot get far enough into the ground to come out on the
// wrong side.
constexpr float safeStride = 0.15f;

template <class T>
void DropGone(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& entry) { return !entry; });
}

}  // namespace

Simulation::Simulation() {
  const b2BodyDef definition;
  origin = world.CreateBody(&definition);
  world.SetContactFilter(this);
  // A sleeping body would hang in the air when the ground under it is dug away.
  world.SetAllowSleeping(false);
  touching.fill(allLayers);
}

std::shared_ptr<Anchor> Simulation::Add(Body& body) {
  bodies.emplace_back(body);
  bodiesInOrder = false;
  for (const Collider* collider : body.GetObject().FindAllBelow<Collider>()) {
    if (collider->fixtures) collider->fixtures->NoteBodiesChanged();
  }
  auto anchor = std::make_shared<Anchor>(*origin, body.GetObject(), body.settings);
  anchor->Handle().SetEnabled(body.Awake());
  return anchor;
}

std::unique_ptr<Fixtures> Simulation::Add(Collider& collider) {
  return std::make_unique<Fixtures>(collider, nextSerial++, *this);
}

void Simulation::SetLayersTouch(int a, int b, bool touch) {
  LayerMask& rowA = At(touching, a);
  LayerMask& rowB = At(touching, b);
  if (LayersTouch(a, b) == touch) return;
  rowA ^= LayerBit(b);
  if (a != b) rowB ^= LayerBit(a);
  for (Fixtures* collider : colliders) {
    if (collider->Layer() == a) collider->Refilter();
  }
}

bool Simulation::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return LayersTouch(Fixtures::Of(*a).Layer(), Fixtures::Of(*b).Layer());
}

void Simulation::Sync() {
  DropGone(bodies);
  DropGone(areas);
  DropGone(joints);
  for (const Ref<Body>& body : bodies) body->anchor->Follow(body->GetObject());
  for (Fixtures* collider : colliders) collider->Sync(*origin);
  for (const Ref<WheelJoint>& joint : joints) {
    if (joint->Awake()) joint->Refresh();
  }
}

// A wheel is created before the body that carries it, since children come first.
void Simulation::OrderBodies() {
  if (std::exchange(bodiesInOrder, true)) return;
  const auto depth = [](const Ref<Body>& body) {
    int levels = 0;
    for (const Object* link = body->GetObject().Parent(); link != nullptr; link = link->Parent()) {
      ++levels;
    }
    return levels;
  };
  std::ranges::stable_sort(bodies, {}, depth);
}

void Simulation::SyncForQuery() {
  Sync();
  for (Fixtures* collider : colliders) {
    if (collider->Trigger()) collider->CatchUp();
  }
}

void Simulation::Step(float seconds) {
  Sync();
  ApplyForceAreas();
  for (Fixtures* collider : colliders) {
    if (!collider->Swept() || collider->Parts().empty()) continue;
    const auto& circle = static_cast<const b2CircleShape&>(*collider->Parts().front().shape);
    collider->sweepStart = b2Mul(collider->Transform(), circle.m_p);
  }
  // Times of impact are half the cost of a step on ground that is made of small boxes.
  world.SetContinuousPhysics(CouldTunnel(seconds));
  world.Step(seconds, velocityIterations, positionIterations);
  OrderBodies();
  for (const Ref<Body>& body : bodies) body->anchor->Lead(body->GetObject());
}

void Simulation::ApplyForceAreas() {
  for (const Ref<ForceArea>& area : areas) {
    if (!area->Awake() || area->magnitude == 0) continue;
    const Vec2 force = Vec2{area->magnitude, 0}.Rotated(area->angle);
    for (const Ref<Body>& body : bodies) {
      if (body->Awake() && area->Covers(body->GetObject())) body->AddForce(force);
    }
  }
}

bool Simulation::CouldTunnel(float seconds) const {
  return std::ranges::any_of(bodies, [seconds](const Ref<Body>& body) {
    const b2Body& handle = body->anchor->Handle();
    return handle.IsEnabled() && handle.GetLinearVelocity().Length() * seconds > safeStride &&
           handle.GetFixtureList() != nullptr;
  });
}

}  // namespace craterwind::inline engine
