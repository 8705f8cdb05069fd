// The wind as the battle server feels it: a steady force on every projectile.
#pragma once

#include "common/wind.h"
#include "engine/physics/body.h"

namespace craterwind::battle_rules {

// Beside the ForceArea that it sets.
class WindControllFish final : public Behaviour {
 public:
  // Directions 1 to 5 blow to the right, 6 to 9 to the left.
  void AssignWind(float WindF, int WindDirectc) {
    auto& WindMill = GetObject().Get<ForceArea>();
    WindMill.magnitude = WindF;
    WindMill.angle = common::WindAngle(WindDirectc);
  }
};

}  // namespace craterwind::battle_rules
