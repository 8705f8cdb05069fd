// Finds which colliders touch after a step. Private to the physics folder.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/body.h"

class b2Shape;

namespace craterwind::inline engine {

// One pair of colliders, however many of their pieces meet.
struct Touch {
  // The colliders' serials, the lower first. A collider that was hidden and shown again has a new
  // one, so its old touches end and new ones begin.
  struct Key {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    auto operator<=>(const Key&) const = default;
  };

  Key key;
  bool trigger = false;
  Ref<Collider> a;
  Ref<Collider> b;
  // When `a` is swept: the share of the step after which it met `b`, and how far it went on.
  float when = 1;
  Vec2 overshoot;
  // A piece of each that overlapped, which a trigger's next step tries before all the others.
  // The shapes live as long as both colliders keep these shape versions.
  struct Witness {
    std::uint32_t shapeA = 0;
    std::uint32_t shapeB = 0;
    const b2Shape* partA = nullptr;
    const b2Shape* partB = nullptr;
  };
  std::optional<Witness> witness;
};

// Sorted by key, as is `before`: the touches of the last step.
std::vector<Touch> FindTouches(Simulation& simulation, const std::vector<Touch>& before);

bool Holds(const std::vector<Touch>& touches, Touch::Key key);

}  // namespace craterwind::inline engine
