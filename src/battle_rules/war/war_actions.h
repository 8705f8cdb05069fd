// A player's commands on a war map. Each needs a fighter who may act, at a unit that still stands.
#pragma once

#include "battle_rules/war/haul.h"
#include "battle_rules/war/stations.h"

namespace craterwind::battle_rules {

class WarActions {
 public:
  WarActions(MotorRB& fighter, Stations& at, Haul& haul) : fighter(fighter), at(at), haul(haul) {}

  void TakeCommands();

 private:
  void sGotoSiege();
  void sPushSiege();
  void sGoLockgate();
  void GoThisTower();
  void DownThisTower();
  void sEquipCannon() { Equip(at.cannonMotor.Get(), at.IsInsideCannon()); }
  void sEquipHealth() { Equip(at.healthMotor.Get(), true); }
  void sOffLoadCaravan();
  void sReloadCaravan();
  void sHealCaravan();
  void sStartCannon();
  void sEndCannon(float power);

  void Equip(CaravanMotor* caravan, bool mayTake);
  void FireCannon(float power);
  // The cost of most actions.
  float Effort() const;
  // Spends it, or tells the player that there is too little.
  bool Pay(float cost);

  MotorRB& fighter;
  Stations& at;
  Haul& haul;
};

}  // namespace craterwind::battle_rules
