// The Box2D world behind Physics, and all that lives in it. Private to the physics folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/physics/fixtures.h"

namespace craterwind::inline engine {

// Box2D resolves solid contacts only. Its sensors miss each other on kinematic bodies and pass
// through thin things, so triggers are merely kept in its tree, for FindTouches to query.
class Simulation : private b2ContactFilter {
 public:
  Simulation();

  b2World& Box2d() { return world; }
  // In the order in which they woke. The list holds no handles, as it is walked every step.
  const std::vector<Fixtures*>& Colliders() const { return colliders; }
  // A box around each collider with a shape; only those on bodies need be brought up to date.
  b2DynamicTree& ColliderTree() { return colliderTree; }

  std::shared_ptr<Anchor> Add(Body& body);
  std::unique_ptr<Fixtures> Add(Collider& collider);
  void Enlist(Fixtures& collider) { colliders.push_back(&collider); }
  void Discharge(const Fixtures& collider) { std::erase(colliders, &collider); }
  void Add(ForceArea& area) { areas.emplace_back(area); }

  void SetLayersTouch(int a, int b, bool touch);
  bool LayersTouch(int a, int b) const {
    return (touching[static_cast<std::size_t>(a)] & LayerBit(b)) != 0;
  }

  // Brings Box2D up to date with the scene.
  void Sync();
  void Step(float seconds);

  // Calls `visit` for every fixture that may reach into the box.
  template <class Visit>
  void Query(const b2AABB& box, Visit visit) {
    struct Callback : b2QueryCallback {
      explicit Callback(Visit& visit) : visit(visit) {}
      bool ReportFixture(b2Fixture* fixture) override {
        visit(*fixture);
        return true;
      }
      Visit& visit;
    } callback(visit);
    world.QueryAABB(&callback, box);
  }

 private:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void ApplyForceAreas();
  bool CouldTunnel(float seconds) const;

  b2World world{{0, -9.81f}};
  b2DynamicTree colliderTree;
  b2Body* origin = nullptr;
  std::array<LayerMask, layerCount> touching{};
  std::vector<Ref<Body>> bodies;
  std::vector<Fixtures*> colliders;
  std::vector<Ref<ForceArea>> areas;
  std::uint64_t nextSerial = 1;
};

}  // namespace craterwind::inline engine
