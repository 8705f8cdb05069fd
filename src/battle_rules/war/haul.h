// What a rider pulls on a cart: treasure, cannon balls, or a whole cannon or medic.
#pragma once

#include "battle_rules/war/caravan_motor.h"

namespace craterwind::battle_rules {

class Haul {
 public:
  explicit Haul(MotorRB& fighter) : fighter(fighter) {}

  Load CaravanId() const;
  // It has a mount, and no load yet.
  bool CanTake() const;

  void Take(Load load);
  // The caravan leaves the map, and exists only as the load.
  void PickUp(CaravanMotor& caravan);
  // A cannon or a medic is put down behind the fighter, facing away; any other load is gone.
  // Without a load it does nothing, so a caravan is put down once whatever befalls its carrier.
  void Drop();

 private:
  void SetLoad(Load load);

  MotorRB& fighter;
  std::optional<CannonManager> cannonManager;
};

}  // namespace craterwind::battle_rules
