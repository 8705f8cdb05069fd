// A fighter's two weapons, and the life of a shot: armed, charged, released.
#pragma once

#include "battle_rules/rules/shot.h"

namespace craterwind::battle_rules {

class MotorRB;

struct WeaponSlot {
  int id = 0;
  int level = 0;
  int skill = 0;    // the weapon whose special it has; a monster's is another's
  float angle = 0;  // of its shots, in degrees above the fighter's own horizon
  float range = 0;  // the most power that it takes
  Stats stats;      // of the fighter who holds it
};

class Arms {
 public:
  explicit Arms(MotorRB& fighter) : fighter(fighter) {}

  // A secondary weapon with the id 0 is none.
  void Equip(const WeaponSlot& primary, const WeaponSlot& secondary);

  // Commands.
  void sSwitchWeapon();
  void sAddShell();
  void sDoubleSHot();
  void sTridenSHot();
  void sStartFire();
  void sEndFire(float power);

  // Drops the armed shot. After a `failed` release the weapon's special stays for the next.
  void fireingReset(bool failed);
  // Turns the barrel, and tells the owner the top of its power bar.
  void ShowAim() const { ShowAim(CurrentRange()); }
  void ShowAim(float range) const;
  void SetShoot() const;
  void StopShoot() const;

  const WeaponSlot& InHand() const { return isPrimary ? primary : secondary; }
  bool IsPrimary() const { return isPrimary; }
  bool HoldsLongRange() const { return InHand().id == secondary.id; }
  // Those of the weapon in hand, or of a throw while it holds a bomb.
  float CurrentAngle() const;
  float CurrentRange() const;
  // Free to act, and neither charging nor firing.
  bool Idle() const;
  // Idle, and not held by a block of ice.
  bool CanArm() const;

  ArmedShot armed;
  bool isStartFire = false;  // the fire control is held
  bool isClearShot = true;   // no volleys are under way

 private:
  bool MayAdd(float cost) const;
  void PayForAdding(float cost, battle_protocol::NormalSkillId skill);
  void Fire(float power);

  MotorRB& fighter;
  WeaponSlot primary;
  WeaponSlot secondary;
  bool isPrimary = true;
};

}  // namespace craterwind::battle_rules
