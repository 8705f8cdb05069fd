// The Box2D world behind Physics, and all that lives in it. Private to the physics folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/physics/fixtures.h"
#include "engine/physics/wheel_joint.h"

namespace craterwind::inline engine {

// Box2D resolves solid contacts only. Its sensors miss each other on kinematic bodies and pass
// through thin things, so triggers are not in its world at all: their shapes are found through the
// tree of colliders, by FindTouches and by the queries here.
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
  void Add(WheelJoint& joint) { joints.emplace_back(joint); }

  void SetLayersTouch(int a, int b, bool touch);
  bool LayersTouch(int a, int b) const { return (LayersTouchedBy(a) & LayerBit(b)) != 0; }
  LayerMask LayersTouchedBy(int layer) const { return touching[static_cast<std::size_t>(layer)]; }

  // Kept from step to step for the search for touches, which in a crowd fills tens of kilobytes
  // with short-lived nodes and lists: from fresh memory, that cost page faults on every step.
  std::pmr::memory_resource& SearchMemory() { return searchMemory; }

  // Brings Box2D up to date with the scene.
  void Sync();
  // Also the tree of colliders, for a query between steps.
  void SyncForQuery();
  void Step(float seconds);

  // Calls `visit` for every solid fixture that may reach into the box.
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

  // Calls `visit` for every collider whose box meets this one.
  template <class Visit>
  void QueryColliders(const b2AABB& box, Visit visit) {
    struct Callback {
      bool QueryCallback(int proxy) {
        visit(*static_cast<const Fixtures*>(tree.GetUserData(proxy)));
        return true;
      }
      const b2DynamicTree& tree;
      Visit& visit;
    } callback{colliderTree, visit};
    colliderTree.Query(&callback, box);
  }

  // Calls `visit(collider, shape)` for every part, solid or trigger, on a body that is switched on,
  // that may reach into the box.
  template <class Visit>
  void QueryParts(const b2AABB& box, Visit visit) {
    Query(box,
          [&](const b2Fixture& fixture) { visit(Fixtures::Of(fixture), *fixture.GetShape()); });
    QueryColliders(box, [&](const Fixtures& collider) {
      if (!collider.Trigger() || !collider.Handle().IsEnabled()) return;
      for (const Fixtures::Part& part : collider.Parts()) {
        if (b2TestOverlap(collider.BoxOf(part), box)) visit(collider, *part.shape);
      }
    });
  }

  // Calls `visit(collider)` for every trigger whose box the ray crosses, nearest or not.
  template <class Visit>
  void RayCastTriggers(const b2RayCastInput& ray, Visit visit) {
    struct Callback {
      float RayCastCallback(const b2RayCastInput& input, int proxy) {
        const auto& collider = *static_cast<const Fixtures*>(tree.GetUserData(proxy));
        if (collider.Trigger() && collider.Handle().IsEnabled()) visit(collider);
        return input.maxFraction;
      }
      const b2DynamicTree& tree;
      Visit& visit;
    } callback{colliderTree, visit};
    colliderTree.RayCast(&callback, ray);
  }

 private:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void ApplyForceAreas();
  void OrderBodies();
  bool CouldTunnel(float seconds) const;

  b2World world{{0, -9.81f}};
  b2DynamicTree colliderTree;
  b2Body* origin = nullptr;
  std::array<LayerMask, layerCount> touching{};
  std::vector<Ref<Body>> bodies;
  std::vector<Fixtures*> colliders;
  std::vector<Ref<ForceArea>> areas;
  std::vector<Ref<WheelJoint>> joints;
  // A body below another is put in place after it, from the carrier's new pose.
  bool bodiesInOrder = true;
  std::uint64_t nextSerial = 1;
  std::pmr::unsynchronized_pool_resource searchMemory{{.largest_required_pool_block = 1 << 20}};
};

}  // namespace craterwind::inline engine
