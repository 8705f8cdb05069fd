/*
 * Carries out what a player orders at war units: climbing, pushing, hauling, healing and firing.
 * TakeCommands binds each message to an action, which checks the unit that Stations holds, the
 * energy and the load before anything is paid. Going into a tower only places the fighter;
 * Stations books the place when the zone reports it. A cannon shot takes two orders, paid for at
 * the start and fired at the end, with startCannonWeapon joining them.
 */
#include "battle_rules/war/war_actions.h"

#include <algorithm>
#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"

namespace craterwind::battle_rules {
namespace {

constexpr float pushCost = 100;
constexpr float healCost = 100;
constexpr float cannonBarRange = 1;
// Of the bar. A press too short to charge would drop the ball on the cannon's own wheels, with its
// ammunition and energy spent; this much lobs it clear of the barrel, some ten units away.
constexpr float leastCannonPower = 0.3f;

// A unit's zones report its end only after the next physics step, and commands can come first.
bool Stands(const WarUnit* unit) {
  return unit != nullptr && !unit->IsDead() && !unit->GetObject().Doomed();
}

}  // namespace

void WarActions::TakeCommands() {
  // The Command value is there only to name the message type. A locked fighter's order is dropped
  // without a reply.
  const auto take = [this]<class Command>(Command, void (WarActions::*action)()) {
    fighter.port.On<Command>([this, action] {
      if (!fighter.LockPlayer) (this->*action)();
    });
  };
  take(motor::GotoSiege{}, &WarActions::sGotoSiege);
  take(motor::PushSiege{}, &WarActions::sPushSiege);
  take(motor::GoLockgate{}, &WarActions::sGoLockgate);
  take(motor::GoToTower{}, &WarActions::GoThisTower);
  take(motor::DownToTower{}, &WarActions::DownThisTower);
  take(motor::EquipCannon{}, &WarActions::sEquipCannon);
  take(motor::EquipHealth{}, &WarActions::sEquipHealth);
  take(motor::OffLoadCaravan{}, &WarActions::sOffLoadCaravan);
  take(motor::ReloadCaravan{}, &WarActions::sReloadCaravan);
  take(motor::HealCaravan{}, &WarActions::sHealCaravan);
  take(motor::StartCannon{}, &WarActions::sStartCannon);
  // Even a locked fighter's bar has to be stopped.
  fighter.port.On<motor::EndCannon>([this](const motor::EndCannon& end) { sEndCannon(end.power); });
}

// Who stands on the deck already would pay to be put back where it stands.
void WarActions::sGotoSiege() {
  if (!Stands(at.siegeMotor.Get()) || at.IsOnSiegeDeck() || !fighter.CanAfford(Effort())) return;
  if (fighter.war.igotCaravan) return fighter.Refuse(ErrorCode::CaravanInTower);
  fighter.Spend(Effort());
  fighter.legs.PlaceAt(at.siegeMotor->EnterPoint->WorldPosition());
}

void WarActions::sPushSiege() {
  if (!fighter.CanAfford(pushCost) || !Stands(at.siegeMotor.Get())) return;
  fighter.Spend(pushCost);
  at.siegeMotor->RunSiege();
}

// Whoever has got as far as the lock may work it.
void WarActions::sGoLockgate() {
  if (Stands(at.wallMotor.Get()) && Pay(Effort())) at.wallMotor->SwitchGate();
}

void WarActions::GoThisTower() {
  const TowerMotor* tower = at.towerMotor.Get();
  if (!Stands(tower) || !fighter.CanAfford(Effort())) return;
  if (tower->IsFull()) return fighter.Refuse(ErrorCode::TowerFull);
  if (fighter.war.igotCaravan) return fighter.Refuse(ErrorCode::CaravanInTower);
  // onEnterTower dates from the arrival at the door, so a load taken up since then needs the check
  // above.
  if (tower->Team() != fighter.Team() || !at.onEnterTower) return;
  fighter.Tell(motor::ShowEtower{false});
  fighter.Spend(Effort());
  fighter.legs.PlaceAt(tower->positionTower->WorldPosition());
}

void WarActions::DownThisTower() {
  if (!Stands(at.occupiedTower.Get()) || !Pay(Effort())) return;
  fighter.legs.PlaceAt(at.occupiedTower->exitPositionTower->WorldPosition());
}

void WarActions::Equip(CaravanMotor* caravan, bool mayTake) {
  if (!mayTake || !Stands(caravan) || !haul.CanTake() || !Pay(Effort())) return;
  haul.PickUp(*caravan);
  // The reference and the button go now, not when the zone reports it. Coming after PickUp, the
  // message already says that a load is carried.
  caravan->Kind() == Load::Cannon ? at.LeaveCannon() : at.LeaveMedic();
}

void WarActions::sOffLoadCaravan() {
  if (!fighter.war.igotCaravan) return fighter.Refuse(ErrorCode::InsufficientEnergy);
  if (!Pay(Effort())) return;
  // This has to come before Drop, which sets the load to None.
  if (haul.CaravanId() == Load::Ammunition) fighter.Tell(motor::ShowEReload{false});
  haul.Drop();
}

void WarActions::sReloadCaravan() {
  if (haul.CaravanId() != Load::Ammunition || !Stands(at.cannonMotor.Get())) {
    return fighter.Refuse(ErrorCode::InsufficientEnergy);
  }
  if (!Pay(Effort())) return;
  // Ammunition has no record to put down, so Drop only clears the cart. The whole load is used up
  // even when the cannon has less room: a stock of 5 with a limit of 6 and a reload of 3 ends at
  // 6.
  haul.Drop();
  at.cannonMotor->ReloadBulletIni();
  // Drop has already cleared the load, so leaving the cannon later would no longer hide this
  // button.
  fighter.Tell(motor::ShowEReload{false});
}

void WarActions::sHealCaravan() {
  HealthMotor* medic = at.healthMotor.Get();
  if (!fighter.CanAfford(healCost) || !Stands(medic)) return;
  // A heal is given whole or not at all: at 200 a heal, a stock of 500 serves two and then refuses
  // at 100, while 600 serves three and the medic is gone.
  if (medic->Stock() < medic->ReloadBullet()) return fighter.Refuse(ErrorCode::HealthEmpty);
  medic->ReloadBulletIni();
  fighter.Spend(healCost);
  fighter.Heal(static_cast<float>(medic->ReloadBullet()));
}

void WarActions::sStartCannon() {
  const auto cost = static_cast<float>(fighter.Data().CannonCost);
  if (!fighter.CanAfford(cost) || fighter.war.startCannonWeapon || !fighter.arms.CanArm() ||
      !at.IsInsideCannon() || !Stands(at.cannonMotor.Get())) {
    return;
  }
  // Attack does not look at the stock, and SetStock would merely stay at 0, so an empty cannon has
  // to be turned away here.
  if (at.cannonMotor->Stock() < 1) return fighter.Refuse(ErrorCode::CannonEmpty);
  fighter.war.startCannonWeapon = true;
  fighter.Spend(cost);
  fighter.Tell(motor::StartFireCLient{});
  fighter.arms.ShowAim(cannonBarRange);
}

// Only its one gunner uses a cannon's balls, so the one that it had at the start is still there.
void WarActions::sEndCannon(float power) {
  fighter.Tell(motor::EndFireCLient{});
  // The flag allows one shot for each charge. LeaveCannon clears it too, so an end that arrives
  // after the fighter has left the cannon fires nothing.
  if (!std::exchange(fighter.war.startCannonWeapon, false)) return;
  if (fighter.arms.CanArm() && Stands(at.cannonMotor.Get())) {
    // A clamped power of 0.1 is fired as 0.3, while 0.8 stays 0.8.
    FireCannon(std::max(ClampPower(power, fighter.arms.CurrentRange()), leastCannonPower));
  }
  fighter.arms.ShowAim();
}

void WarActions::FireCannon(float power) {
  const Stats& stats = fighter.stats;
  const float attack = (stats.AttackStat + stats.MattackStat + stats.DmgStat) *
                       At(fighter.Data().CannonAtk, at.cannonMotor->Level());
  // Attack runs once, as the lambda is made, so one ball is used however often aim is called.
  fighter.Battle().EndFire({.shooter = fighter,
                            .aim = [muzzle = at.cannonMotor->Attack()] { return muzzle; },
                            .powerForce = power,
                            .shot = {.attack = {.AttackHit = attack},
                                     .isWeaponEffect = true,
                                     .effectType = EffectType::Stun,
                                     .cannon = true,
                                     .ShotPos = fighter.GetObject().position,
                                     .isInsideTower = fighter.war.isInsideTower,
                                     .TowerLevel = fighter.war.TowerLevel}});
}

float WarActions::Effort() const { return static_cast<float>(fighter.Data().JumpCost); }

// Takes the whole cost or nothing. In a condition it has to come last, since it spends as it
// tests.
bool WarActions::Pay(float cost) {
  if (!fighter.CanAfford(cost)) return false;
  fighter.Spend(cost);
  return true;
}

}  // namespace craterwind::battle_rules
