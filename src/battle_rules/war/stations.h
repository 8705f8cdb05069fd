// The war units that a fighter stands at or in. It offers their buttons to the fighter's player,
// and forgets each unit as the fighter leaves its zone, so that none can be used from afar.
#pragma once

#include "battle_rules/war/buildings.h"
#include "battle_rules/war/caravan_motor.h"
#include "battle_rules/war/siege_motor.h"

namespace craterwind::battle_rules {

class Stations {
 public:
  explicit Stations(MotorRB& fighter) : fighter(fighter) {}

  void Enter(const Collider& zone);
  // Siege engines can stand in one place: who leaves the zone of one may still be in another's.
  void Stay(const Collider& zone);
  void Leave(const Collider& zone);

  void LeaveCannon();
  void LeaveMedic();
  // It gives up the places that others could take.
  void Vacate();

  // It has the cannon's controls, and is not merely beside it.
  bool IsInsideCannon() const { return cannonMotor && cannonMotor->gunner == Ref(fighter); }
  // It stands on the deck of the engine that it may push, and has nothing left to climb.
  bool IsOnSiegeDeck() const { return siegeMotor && shelter.Get() == siegeMotor.Get(); }

  Ref<WallMotor> wallMotor;  // at whose gate lock it stands
  Ref<SiegeMotor> siegeMotor;
  Ref<CannonMotor> cannonMotor;
  Ref<HealthMotor> healthMotor;
  Ref<TowerMotor> towerMotor;  // at whose door it stands
  bool onEnterTower = false;   // it came to that door without a load
  Ref<TowerMotor> occupiedTower;

 private:
  void ReachCaravan(CaravanMotor& caravan);
  void ReachTowerDoor(TowerMotor& tower);
  void EnterTower(TowerMotor& tower);
  void LeaveTower();
  // Behind the battlements of a wall, a siege engine or a tower; null for none.
  void SetShelter(WarUnit* unit);
  bool HaulsAmmunition() const;
  // Brings the engine's push button and climb sign to where the fighter stands.
  void OfferSiege();

  enum class SiegeOffer { None, PushAndClimb, PushOnly };

  MotorRB& fighter;
  Ref<WarUnit> shelter;
  SiegeOffer siegeOffer = SiegeOffer::None;
  bool signKept = false;  // the climb sign was offered while a load was carried, and stayed hidden
};

}  // namespace craterwind::battle_rules
