#include "engine/physics/touches.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/simulation.h"

namespace craterwind::inline engine {
namespace {

Touch::Key KeyOf(const Fixtures& a, const Fixtures& b) {
  return {std::min(a.Serial(), b.Serial()), std::max(a.Serial(), b.Serial())};
}

bool Overlap(const Fixtures& a, const b2Shape& partA, const Fixtures& b, const b2Shape& partB) {
  return b2TestOverlap(&partA, 0, &partB, 0, a.Transform(), b.Transform());
}

// The way of a circle during the last step.
struct Sweep {
  b2Vec2 from;
  b2Vec2 to;
  float radius = 0;

  bool Reaches(const b2Shape& other, const b2Transform& placed, float share) const {
    const std::array ends{from, from + share * (to - from)};
    b2DistanceInput input;
    input.proxyA.Set(ends.data(), ends.size(), radius);
    input.proxyB.Set(&other, 0);
    input.transformA.SetIdentity();
    input.transformB = placed;
    input.useRadii = true;
    b2SimplexCache cache{};
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10 * b2_epsilon;
  }

  // The share of the way after which it first touches `other`, to a hundredth or so.
  std::optional<float> Meets(const b2Shape& other, const b2Transform& placed) const {
    if (!Reaches(other, placed, 1)) return std::nullopt;
    float clear = 0;
    float touching = 1;
    for (int halvings = 0; halvings < 7; ++halvings) {
      const float middle = (clear + touching) / 2;
      (Reaches(other, placed, middle) ? touching : clear) = middle;
    }
    return touching;
  }
};

class Search {
 public:
  Search(Simulation& simulation, const std::vector<Touch>& before)
      : simulation(simulation), before(before) {}

  void AddSolidContacts() {
    for (b2Contact* contact = simulation.Box2d().GetContactList(); contact != nullptr;
         contact = contact->GetNext()) {
      if (!contact->IsTouching()) continue;
      const Fixtures& a = Fixtures::Of(*contact->GetFixtureA());
      const Fixtures& b = Fixtures::Of(*contact->GetFixtureB());
      if (Find(KeyOf(a, b)) == nullptr) Add(a, b, false);
    }
  }

  // Its body's colliders are looked for together, as a fighter has several.
  void NoteMover(const Fixtures& mover) {
    Surroundings& around = aroundBody[&BodyOf(mover)];
    around.layers |= simulation.LayersTouchedBy(mover.Layer());
    around.trigger = around.trigger || mover.Trigger();
    if (std::exchange(around.empty, false)) {
      around.bounds = mover.Bounds();
    } else {
      around.bounds.Combine(mover.Bounds());
    }
  }

  // Against every collider whose box meets the mover's, as the ground holds many pieces to a box.
  void AddOverlaps(const Fixtures& own) {
    const b2Body& body = BodyOf(own);
    for (const Near& near : NearBody(body)) {
      const Fixtures& other = *near.collider;
      if (!b2TestOverlap(own.Bounds(), near.bounds) || (!own.Trigger() && !near.trigger)) continue;
      if (!simulation.LayersTouch(own.Layer(), near.layer)) continue;
      if (Find(KeyOf(own, other)) != nullptr) continue;
      const Touch* last = Before(KeyOf(own, other));
      std::optional<Touch::Witness> witness = last ? StillMeet(*last, own, other) : std::nullopt;
      if (!witness) witness = AnyPartsOverlap(own, other);
      if (witness) Add(own, other, true).witness = witness;
    }
  }

  // Only new touches: one that is being left behind must end.
  void AddSwept(const Fixtures& own, const b2Shape& part) {
    const auto& circle = static_cast<const b2CircleShape&>(part);
    const Sweep sweep{own.sweepStart, b2Mul(own.Transform(), circle.m_p), circle.m_radius};
    const b2Vec2 margin{sweep.radius, sweep.radius};
    const b2AABB box{b2Min(sweep.from, sweep.to) - margin, b2Max(sweep.from, sweep.to) + margin};
    simulation.QueryParts(box, [&](const Fixtures& other, const b2Shape& candidate) {
      // A swept collider is a trigger, so it may meet anything on another body.
      if (&other.Handle() == &own.Handle()) return;
      if (!simulation.LayersTouch(own.Layer(), other.Layer())) return;
      if (Holds(before, KeyOf(own, other))) return;
      Touch* touch = Find(KeyOf(own, other));
      const b2Transform& placed = other.Transform();
      if (touch != nullptr &&
          (touch->a.Get() != &own.GetCollider() || !sweep.Reaches(candidate, placed, touch->when)))
        return;
      const std::optional<float> when = sweep.Meets(candidate, placed);
      if (!when) return;
      if (touch == nullptr) touch = &Add(own, other, true);
      touch->when = *when;
      touch->overshoot = FromBox2d((1 - *when) * (sweep.to - sweep.from));
    });
  }

  std::vector<Touch> Finish() {
    std::ranges::sort(found, {}, &Touch::key);
    return std::move(found);
  }

 private:
  static const b2Body& BodyOf(const Fixtures& collider) { return collider.Handle(); }

  // What the search of each collider of a body needs, gathered once for all of them.
  struct Near {
    const Fixtures* collider = nullptr;
    b2AABB bounds;
    bool trigger = false;
    int layer = 0;
  };

  struct Surroundings {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    explicit Surroundings(const allocator_type& memory) : near(memory) {}

    b2AABB bounds{};
    // What any of the body's colliders may touch: in a crowd, most neighbours are none of it.
    LayerMask layers = 0;
    bool trigger = false;
    bool empty = true;
    bool searched = false;
    std::pmr::vector<Near> near;
  };

  const std::pmr::vector<Near>& NearBody(const b2Body& body) {
    Surroundings& around = aroundBody.at(&body);
    if (!std::exchange(around.searched, true)) {
      // A body's own colliders never touch, nor do those of a body that is switched off.
      simulation.QueryColliders(around.bounds, [&](const Fixtures& other) {
        const b2Body& otherBody = BodyOf(other);
        if (&otherBody == &body || !otherBody.IsEnabled()) return;
        if ((around.layers & LayerBit(other.Layer())) == 0 || (!around.trigger && !other.Trigger()))
          return;
        around.near.push_back({&other, other.Bounds(), other.Trigger(), other.Layer()});
      });
    }
    return around.near;
  }

  std::optional<Touch::Witness> AnyPartsOverlap(const Fixtures& a, const Fixtures& b) {
    const auto witness = [&](const b2Shape& partA, const b2Shape& partB) {
      return Touch::Witness{a.ShapeVersion(), b.ShapeVersion(), &partA, &partB};
    };
    // The ground of a war has hundreds of pieces, of which Box2D's tree finds the few near a foot.
    // A dozen are quicker to walk than the tree, whose nodes are cold after the server's sleep.
    constexpr std::size_t fewParts = 64;
    const auto many = [](const Fixtures& collider) {
      return !collider.Trigger() && collider.Parts().size() > fewParts;
    };
    if (many(b) && b.Parts().size() > a.Parts().size()) {
      for (const auto& part : a.Parts()) {
        const b2Shape* met = nullptr;
        simulation.Query(a.BoxOf(part), [&](const b2Fixture& candidate) {
          if (met == nullptr && &Fixtures::Of(candidate) == &b &&
              Overlap(a, *part.shape, b, *candidate.GetShape()))
            met = candidate.GetShape();
        });
        if (met != nullptr) return witness(*part.shape, *met);
      }
      return std::nullopt;
    }
    if (many(a)) {
      std::optional<Touch::Witness> found = AnyPartsOverlap(b, a);
      if (found) found = witness(*found->partB, *found->partA);
      return found;
    }
    for (const auto& partA : a.Parts()) {
      const b2AABB box = a.BoxOf(partA);
      for (const auto& partB : b.Parts()) {
        const b2AABB other = partB.fixture ? partB.fixture->GetAABB(0) : b.BoxOf(partB);
        if (b2TestOverlap(box, other) && Overlap(a, *partA.shape, b, *partB.shape))
          return witness(*partA.shape, *partB.shape);
      }
    }
    return std::nullopt;
  }

  // A foot stays on the same piece of ground for many steps, of the hundreds that the ground has.
  static std::optional<Touch::Witness> StillMeet(const Touch& last, const Fixtures& a,
                                                 const Fixtures& b) {
    if (!last.witness) return std::nullopt;
    Touch::Witness witness = *last.witness;
    if (last.a.Get() != &a.GetCollider()) {
      std::swap(witness.shapeA, witness.shapeB);
      std::swap(witness.partA, witness.partB);
    }
    if (witness.shapeA != a.ShapeVersion() || witness.shapeB != b.ShapeVersion()) {
      return std::nullopt;
    }
    if (!Overlap(a, *witness.partA, b, *witness.partB)) return std::nullopt;
    return witness;
  }

  const Touch* Before(Touch::Key key) const {
    const auto found = std::ranges::lower_bound(before, key, {}, &Touch::key);
    return found != before.end() && found->key == key ? &*found : nullptr;
  }

  struct KeyHash {
    std::size_t operator()(const Touch::Key& key) const {
      return std::hash<std::uint64_t>{}(key.first) ^ std::hash<std::uint64_t>{}(key.second) << 1;
    }
  };

  // A crowd has many pieces near each other, so touches are looked up by key, not searched for.
  Touch* Find(Touch::Key key) {
    const auto index = indexOf.find(key);
    return index == indexOf.end() ? nullptr : &found[index->second];
  }

  Touch& Add(const Fixtures& a, const Fixtures& b, bool trigger) {
    const Touch::Key key = KeyOf(a, b);
    indexOf.emplace(key, found.size());
    return found.emplace_back(Touch{key, trigger, a.GetCollider(), b.GetCollider()});
  }

  Simulation& simulation;
  const std::vector<Touch>& before;
  std::vector<Touch> found;
  // Its nodes come out of a few blocks, which go back all at once when the search ends.
  static constexpr std::size_t firstBlock = 64 << 10;
  std::pmr::monotonic_buffer_resource nodes{firstBlock, &simulation.SearchMemory()};
  std::pmr::unordered_map<Touch::Key, std::size_t, KeyHash> indexOf{&nodes};  // into `found`
  std::pmr::unordered_map<const b2Body*, Surroundings> aroundBody{&nodes};
};

bool OnAwakeBody(const Fixtures& collider) {
  return collider.OnBody() && collider.GetBody() != nullptr && collider.GetBody()->Awake();
}

}  // namespace

std::vector<Touch> FindTouches(Simulation& simulation, const std::vector<Touch>& before) {
  Search search(simulation, before);
  std::vector<const Fixtures*> movers;
  for (Fixtures* collider : simulation.Colliders()) {
    if (!OnAwakeBody(*collider)) continue;
    collider->UpdateBounds();
    movers.push_back(collider);
  }
  for (const Fixtures* mover : movers) {
    if (!mover->Parts().empty()) search.NoteMover(*mover);
  }
  for (const Fixtures* mover : movers) {
    if (!mover->Swept()) continue;
    for (const auto& part : mover->Parts()) search.AddSwept(*mover, *part.shape);
  }
  for (const Fixtures* mover : movers) {
    if (!mover->Parts().empty()) search.AddOverlaps(*mover);
  }
  search.AddSolidContacts();
  return search.Finish();
}

bool Holds(const std::vector<Touch>& touches, Touch::Key key) {
  return std::ranges::binary_search(touches, key, {}, &Touch::key);
}

}  // namespace craterwind::inline engine
