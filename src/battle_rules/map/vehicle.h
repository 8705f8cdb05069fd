// Something that fighters stand on and that takes them along: a ship or a siege engine.
#pragma once

#include "engine/physics/body.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_rules {

class Vehicle : public net::NetworkBehaviour {
 public:
  // The one that the collider is a part of, or null.
  static Vehicle* Of(const Collider& part) {
    return part.AttachedBody() != nullptr ? part.GetObject().FindAbove<Vehicle>() : nullptr;
  }

  // Units a second, positive to the right.
  virtual float GroundSpeed() const = 0;
};

}  // namespace craterwind::battle_rules
