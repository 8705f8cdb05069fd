/*
 * Arms a shot, holds it through the charge and hands it to the battle. The skill commands build up
 * `armed` and take energy for it, sStartFire raises `isStartFire`, and sEndFire needs that flag
 * before it lets Fire pass the shot on. Every release, good or failed, ends in fireingReset, which
 * replaces `armed` and sends the weapon's own aim. The lock, a running charge, volleys under way
 * and ice hold back new skills and a switch of weapon.
 */
#include "battle_rules/fighter/arms.h"

#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::AimKind;
using battle_protocol::NormalSkillId;

// Energy prices. The first three also count towards the limit of a single shot; a switch does not.
constexpr float addShellCost = 70;
constexpr float doubleCost = 100;
constexpr float tridenCost = 100;
constexpr float switchCost = 100;
// In units of power, either way.
constexpr float stunSpread = 0.25f;

}  // namespace

// `fighter.stats` is the working set of the weapon in hand. `isPrimary` is left as it is, so this
// suits a fighter that still holds its primary.
void Arms::Equip(const WeaponSlot& newPrimary, const WeaponSlot& newSecondary) {
  primary = newPrimary;
  secondary = newSecondary;
  fighter.stats = primary.stats;
  // A switch changes neither life nor its maximum.
  secondary.stats.HpStat = primary.stats.HpStat;
  fighter.playerMan->AngleActionEnemy(primary.angle);
}

void Arms::sSwitchWeapon() {
  if (!fighter.CanAfford(switchCost)) return;
  if (secondary.id < 1) return fighter.Refuse(ErrorCode::NoOtherWeapon);
  // Which added shot blocks the switch depends on the hand: a double shot with the primary, a
  // trident with the secondary.
  if (armed.HasPayload() || (isPrimary ? armed.add2 > 0 : armed.isTriden)) {
    return fighter.Refuse(ErrorCode::WeaponSkillInUse);
  }
  if (fighter.LockPlayer || fighter.status.InIce() || isStartFire) return;
  fighter.Spend(switchCost);
  // The flag turns first, because InHand() reads it: the stats, the aim and the message below must
  // all be those of the new weapon.
  isPrimary = !isPrimary;
  fighter.stats = InHand().stats;
  ShowAim();
  fighter.playerMan->Send(
      presentation::Switch{InHand().id, InHand().level, fighter.Cid(), isPrimary});
}

// Shells may be stacked on one shot for as long as MayAdd agrees.
void Arms::sAddShell() {
  if (!MayAdd(addShellCost)) return;
  ++armed.add50;
  PayForAdding(addShellCost, NormalSkillId::AddShell);
}

void Arms::sDoubleSHot() {
  if (!MayAdd(doubleCost)) return;
  ++armed.add2;
  PayForAdding(doubleCost, NormalSkillId::DoubleShot);
}

void Arms::sTridenSHot() {
  // A trident is a flag and not a count, so a second one is turned away before anything is paid.
  if (!MayAdd(tridenCost) || armed.isTriden) return;
  armed.isTriden = true;
  PayForAdding(tridenCost, NormalSkillId::TridentShot);
}

bool Arms::MayAdd(float cost) const {
  if (!fighter.CanAfford(cost)) return false;
  // The sum is tested before the new cost joins it, so the last skill may overshoot. With a limit
  // of 200, three shells pass at 0, 70 and 140 and bring it to 210; a fourth is refused.
  if (armed.spUsedHit < static_cast<float>(fighter.Data().SpMaxUsed)) return CanArm();
  fighter.Refuse(ErrorCode::SkillLimitReached);
  return false;
}

void Arms::PayForAdding(float cost, NormalSkillId skill) {
  // This sum belongs to the armed shot and goes with it in fireingReset, even after a failed
  // release.
  armed.spUsedHit += cost;
  fighter.Spend(cost);
  fighter.playerMan->Send(presentation::ONormalSkill{skill});
  if (fighter.Battle().IsTutorial()) fighter.ShowTutorial(TutorialStep::Fire);
}

void Arms::sStartFire() {
  if (!armed.CanFire()) return fighter.Refuse(ErrorCode::NoSkill);
  if (!CanArm() || fighter.war.startCannonWeapon) return;
  // From here Idle() is false, which holds off skills, a switch and a second start until the
  // release.
  isStartFire = true;
  fighter.Tell(motor::StartFireCLient{});
  fighter.playerMan->Send(presentation::StartFire{
      fighter.legs.IsWalking(), armed.isWeaponEffect && !armed.IsUseItem(), fighter.legs.OnJump(),
      armed.IsUseItem(), armed.effectType, armed.isPow, isPrimary});
}

void Arms::sEndFire(float power) {
  // Sent ahead of the checks, so that the owner hears of the end of the charge even if the release
  // fails.
  fighter.Tell(motor::EndFireCLient{});
  // A failed release leaves here, before `isPow` is cleared below, so the fighter keeps it.
  if (fighter.LockPlayer || !isStartFire || !isClearShot || fighter.status.InIce()) {
    return fireingReset(true);
  }
  isStartFire = false;
  power = ClampPower(power, CurrentRange());
  if (fighter.status.Has(Mark::Stun)) {
    // The shake comes after the clamp: a stunned shot may fly past the weapon's range.
    power += fighter.GetRuntime().Rng().Float(-stunSpread, stunSpread);
    fighter.Tell(motor::ForceChange{power});
  }

  const auto& playerMan = *fighter.playerMan;
  // In a tower the secondary counts as the long-range weapon, and a thrown item passes with
  // either. A refused shot still runs into the full reset below: its skills and its special are
  // spent.
  if (fighter.war.isInsideTower && !HoldsLongRange() && !armed.IsUseItem()) {
    fighter.ShowStance(Stance::Stand);
    fighter.Refuse(ErrorCode::LongRangeOnlyInTower);
  } else {
    Fire(power);
  }
  if (armed.isPow || (armed.isWeaponEffect && !armed.IsUseItem())) {
    playerMan.Send(presentation::ClearChargeFx{isPrimary});
  }
  // It must be cleared before the reset, which carries `isPow` over to the next shot; otherwise
  // one use would strengthen two shots.
  if (std::exchange(armed.isPow, false)) playerMan.Send(presentation::UnPowUse{});
  fireingReset(false);
  if (fighter.Battle().IsTutorial()) fighter.ShowTutorial(TutorialStep::Done);
}

void Arms::Fire(float power) {
  // Read whenever the battle calls it, not now: a volley that leaves later starts from where the
  // fighter then stands, at its tilt and facing of that moment. The attack below is worked out at
  // once, since `armed` is dropped right after this call.
  const auto aim = [shooter = Ref(fighter)] {
    return Muzzle{shooter->playerMan->bulletSpawnPoint->WorldPosition(),
                  shooter->playerMan->ArrowPanel->WorldAngle(), shooter->legs.FacingRight()};
  };
  const WarState& war = fighter.war;
  fighter.Battle().EndFire(
      {.shooter = fighter,
       .aim = aim,
       .powerForce = power,
       .NumberOfShot = armed.NumberOfShot(),
       .isTriden = armed.isTriden,
       .shot = {.attack = ComputeAttack(fighter.Data(), fighter.stats, armed, war.isGeneralBoost),
                .isWeaponEffect = armed.isWeaponEffect,
                .effectType = armed.effectType,
                .bulletType = armed.bulletType,
                .ItemId = armed.IsUseItemId,
                .isPow = armed.isPow,
                .isDark = fighter.status.Has(Mark::Dark),
                .ShotPos = fighter.GetObject().position,
                .isInsideTower = war.isInsideTower,
                .TowerLevel = war.TowerLevel}});
}

// The aim goes out before the shot is dropped: as the weapon's, but with the thrown item's id.
void Arms::fireingReset(bool failed) {
  // Must come before the exchange below, while `bulletType` still names the bomb.
  if (armed.IsUseItem()) {
    fighter.playerMan->Send(presentation::HideItemBomb{fighter.legs.IsWalking(),
                                                       fighter.legs.OnJump(), armed.bulletType});
  }
  // ShowAim would not do here: with a bomb still armed it would send the angle and range of the
  // throw.
  fighter.playerMan->AngleAction({.angle = InHand().angle,
                                  .range = InHand().range,
                                  .typeAngle = AimKind::Weapon,
                                  .weaponId = InHand().id,
                                  .weaponLevel = InHand().level,
                                  .itemId = armed.IsUseItemId,
                                  .isPrimary = isPrimary});
  // Only `isPow` outlives the shot; added shells, double, trident and their sum go back to their
  // defaults.
  const ArmedShot dropped = std::exchange(armed, {.isPow = armed.isPow});
  // A bomb's effect goes with the bomb, or it would become a free special.
  if (failed && !dropped.IsUseItem()) {
    // Say a shot with a special and a double shot fails: the special is put back, the double shot
    // is not, and its energy is not returned.
    armed.isWeaponEffect = dropped.isWeaponEffect;
    armed.effectType = dropped.effectType;
  } else {
    fighter.playerMan->Send(presentation::OClearSkill{});
  }
}

// The range is the caller's choice, but the angle and the kind of aim still follow what is armed.
void Arms::ShowAim(float range) const {
  fighter.playerMan->AngleAction(
      {.angle = CurrentAngle(),
       .range = range,
       .typeAngle = armed.IsUseItem() ? AimKind::ThrownItem : AimKind::Weapon,
       .weaponId = InHand().id,
       .weaponLevel = InHand().level,
       .itemId = armed.IsUseItemId,
       .isPrimary = isPrimary});
}

void Arms::SetShoot() const { fighter.playerMan->Send(presentation::OSetShoot{}); }

void Arms::StopShoot() const {
  fighter.playerMan->Send(presentation::OStopShoot{fighter.legs.IsWalking()});
}

// A throw has one angle and one range, the fighter's own, whichever weapon is in hand.
float Arms::CurrentAngle() const {
  return armed.IsUseItem() ? fighter.Data().ThrowAngle : InHand().angle;
}

float Arms::CurrentRange() const {
  return armed.IsUseItem() ? fighter.Data().ThrowRange : InHand().range;
}

bool Arms::Idle() const { return !fighter.LockPlayer && !isStartFire && isClearShot; }

bool Arms::CanArm() const { return Idle() && !fighter.status.InIce(); }

}  // namespace craterwind::battle_rules
