// Notices when an object has been moved, turned, scaled or reparented, itself or with an ancestor.
#pragma once

#include <boost/container/small_vector.hpp>

#include "engine/scene/object.h"

namespace craterwind::inline engine {

// It compares local poses: a map has hundreds of colliders that never move, and working out their
// world transforms every step would cost more than the step.
class PoseWatch {
 public:
  // Since the last call; true on the first. The poses of `top` and above do not count.
  bool Changed(const Object& object, const Object* top = nullptr) {
    if (Matches(object, top)) return false;
    chain.clear();
    for (const Object* link = &object; link != top && link != nullptr; link = link->Parent()) {
      chain.push_back(PoseOf(*link));
    }
    return true;
  }

 private:
  struct Pose {
    const Object* parent = nullptr;
    Vec2 position;
    float angle = 0;
    Vec2 scale;
    bool operator==(const Pose&) const = default;
  };

  static Pose PoseOf(const Object& object) {
    return {object.Parent(), object.position, object.angle, object.scale};
  }

  bool Matches(const Object& object, const Object* top) const {
    const Object* link = &object;
    for (const Pose& pose : chain) {
      if (link == top || link == nullptr || PoseOf(*link) != pose) return false;
      link = link->Parent();
    }
    return link == top || link == nullptr;
  }

  // Most colliders sit a few objects below the root, so their chain needs no memory of its own.
  boost::container::small_vector<Pose, 6> chain;
};

}  // namespace craterwind::inline engine
