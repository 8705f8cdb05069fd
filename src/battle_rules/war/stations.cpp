/*
 * Tracks which war units a fighter stands at and offers it their buttons. Zone events arrive
 * through Enter, Stay and Leave, are sorted by the zone's tag, and set or clear the references
 * that the fighter's orders later act on. Cannon seats and tower places are shared with other
 * fighters, so one taken here has to be given up again, on leaving the zone or through Vacate. A
 * change of shelter or siege engine ends in OfferSiege, which works out the engine's buttons
 * afresh.
 */
#include "battle_rules/war/stations.h"

#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/war/war_tags.h"

namespace craterwind::battle_rules {
namespace {

template <class Unit>
Unit& OwnerOf(const Collider& zone) {
  auto* unit = zone.GetObject().FindAbove<Unit>();
  // Callers get a reference and need no null check, because a zone without such a unit above it
  // ends here.
  if (unit == nullptr) Fail("the zone {} belongs to no unit of its kind", zone.GetObject().Path());
  return *unit;
}

template <class Unit>
bool IsPartOf(const Collider& zone, const Ref<Unit>& unit) {
  // It compares the very unit, not just its kind: where zones overlap, leaving one engine's zone
  // must not forget another that the fighter still uses.
  return unit && zone.GetObject().FindAbove<Unit>() == unit.Get();
}

bool IsShelter(std::string_view tag, int team) {
  return zone::Is(tag, zone::wallTop, team) || zone::Is(tag, zone::siegeTop, team);
}

}  // namespace

void Stations::Enter(const Collider& zone) {
  const std::string_view tag = zone.Tag();
  if (tag == zone::gateLock) {
    wallMotor = OwnerOf<WallMotor>(zone);
    fighter.Tell(motor::ShowLockGate{true});
  } else if (tag == zone::caravanPost) {
    ReachCaravan(OwnerOf<CaravanMotor>(zone));
  } else if (tag == zone::towerDoor) {
    ReachTowerDoor(OwnerOf<TowerMotor>(zone));
  } else if (tag == zone::towerTop) {
    EnterTower(OwnerOf<TowerMotor>(zone));
  } else {
    Stay(zone);
  }
}

void Stations::Stay(const Collider& zone) {
  if (zone::Is(zone.Tag(), zone::siegePush, fighter.Team())) {
    // The first engine is kept until its own zone is left. The next Stay then takes up another
    // whose zone still holds the fighter.
    if (!siegeMotor) siegeMotor = OwnerOf<SiegeMotor>(zone);
    // Again while it stays: a load put down here lets the climb sign show.
    if (IsPartOf(zone, siegeMotor)) OfferSiege();
  } else if (!shelter && IsShelter(zone.Tag(), fighter.Team())) {
    SetShelter(&OwnerOf<WarUnit>(zone));
  }
}

void Stations::Leave(const Collider& zone) {
  const std::string_view tag = zone.Tag();
  if (tag == zone::gateLock) {
    wallMotor = nullptr;
    fighter.Tell(motor::ShowLockGate{false});
  } else if (tag == zone::caravanPost) {
    if (IsPartOf(zone, cannonMotor)) LeaveCannon();
    if (IsPartOf(zone, healthMotor)) LeaveMedic();
  } else if (tag == zone::towerDoor) {
    towerMotor = nullptr;
    if (std::exchange(onEnterTower, false)) fighter.Tell(motor::ShowEtower{false});
  } else if (tag == zone::towerTop) {
    LeaveTower();
  } else if (zone::Is(tag, zone::siegePush, fighter.Team()) && IsPartOf(zone, siegeMotor)) {
    siegeMotor = nullptr;
    OfferSiege();
  } else if (IsShelter(tag, fighter.Team()) && IsPartOf(zone, shelter)) {
    SetShelter(nullptr);
  }
}

void Stations::Vacate() {
  LeaveCannon();
  LeaveTower();
}

void Stations::ReachCaravan(CaravanMotor& caravan) {
  // A gunner ignores further caravans, since replacing cannonMotor would leave this fighter in the
  // seat of the old cannon.
  if (caravan.Team() != fighter.Team() || IsInsideCannon() || healthMotor) return;
  if (caravan.Kind() == Load::Medic) {
    healthMotor = caravan.GetObject().Get<HealthMotor>();
    return fighter.Tell(motor::ShowEHealth{true, fighter.war.igotCaravan});
  }
  cannonMotor = caravan.GetObject().Get<CannonMotor>();
  // With the seat taken, cannonMotor is kept all the same: a second fighter cannot fire, but can
  // bring ammunition.
  if (!cannonMotor->gunner) {
    cannonMotor->gunner = fighter;
    fighter.Tell(motor::ShowECannon{true, fighter.war.igotCaravan});
    cannonMotor->HideZone(false);
  }
  if (HaulsAmmunition()) fighter.Tell(motor::ShowEReload{true});
}

void Stations::LeaveCannon() {
  if (IsInsideCannon()) {
    cannonMotor->gunner = nullptr;
    cannonMotor->HideZone(true);
    fighter.Tell(motor::ShowECannon{false, fighter.war.igotCaravan});
  }
  // With its button gone, the player could never end the charge.
  if (std::exchange(fighter.war.startCannonWeapon, false)) {
    fighter.Tell(motor::EndFireCLient{});
    fighter.arms.ShowAim();
  }
  // Also reached by one who only stood beside the cannon. On a second call the reference is
  // already empty and nothing is sent.
  if (std::exchange(cannonMotor, nullptr) && HaulsAmmunition()) {
    fighter.Tell(motor::ShowEReload{false});
  }
}

void Stations::LeaveMedic() {
  if (std::exchange(healthMotor, nullptr)) {
    fighter.Tell(motor::ShowEHealth{false, fighter.war.igotCaravan});
  }
}

void Stations::ReachTowerDoor(TowerMotor& tower) {
  towerMotor = tower;
  onEnterTower = !fighter.war.igotCaravan;
  if (onEnterTower && tower.Team() == fighter.Team()) fighter.Tell(motor::ShowEtower{true});
}

void Stations::EnterTower(TowerMotor& tower) {
  if (tower.Team() != fighter.Team() || shelter) return;
  tower.Admit();
  occupiedTower = tower;
  SetShelter(&tower);
  fighter.Tell(motor::ShowEexittower{true});
  if (!fighter.arms.HoldsLongRange()) fighter.arms.sSwitchWeapon();
}

void Stations::LeaveTower() {
  if (!occupiedTower) return;
  // Emptying the reference as it is used gives the place back once, whether the zone or Vacate
  // comes first.
  std::exchange(occupiedTower, nullptr)->Release();
  SetShelter(nullptr);
  fighter.Tell(motor::ShowEexittower{false});
}

void Stations::SetShelter(WarUnit* unit) {
  shelter = unit;
  fighter.war.isInsideTower = unit != nullptr;
  // Zero also stands for no shelter, so it has to be read together with isInsideTower.
  fighter.war.TowerLevel = unit != nullptr ? unit->Level() : 0;
  OfferSiege();
}

// One message shows or hides the push button and the climb sign together, but a show that says the
// fighter carries a load leaves the sign as it is. So the deck takes both away and gives the push
// button back alone, and steps off it show both again. A sign left hidden by a load is shown once
// the load is gone.
void Stations::OfferSiege() {
  using enum SiegeOffer;
  const SiegeOffer offer = !siegeMotor ? None : IsOnSiegeDeck() ? PushOnly : PushAndClimb;
  const bool carrying = fighter.war.igotCaravan;
  const bool signOwed = offer == PushAndClimb && signKept && !carrying;
  if (std::exchange(siegeOffer, offer) == offer && !signOwed) return;
  // Arriving with a load sets signKept. Once the load is dropped, the next Stay finds the same
  // offer but a sign owed, so it gets past the return above, clears signKept and sends {true,
  // false}.
  signKept = offer == PushAndClimb && carrying;
  fighter.Tell(motor::ShowEsiege{offer == PushAndClimb, carrying});
  if (offer == PushOnly) fighter.Tell(motor::ShowEsiege{true, true});
}

bool Stations::HaulsAmmunition() const { return fighter.playerMan->CaravanId == Load::Ammunition; }

}  // namespace craterwind::battle_rules
