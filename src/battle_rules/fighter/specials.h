// What a fighter can do beyond shooting: the specials of its weapon and its mount, the power shot
// and its battle items.
#pragma once

#include <array>

#include "battle_rules/names.h"
#include "battle_rules/rules/timers.h"

namespace craterwind::battle_rules {

class MotorRB;

// The HP that a heal item gives back, here and in the turn battle.
inline constexpr float healItemLife = 500;

class Specials {
 public:
  explicit Specials(MotorRB& fighter) : fighter(fighter) {}

  // Commands.
  void sWeaponSpecial();
  void SmountSpecial();
  void sPow();
  void sUseItem(int slot);

  void Tick();
  // Only that of the item: a mount's camouflage outlasts a hit.
  void EndInvisibility();
  // They end with the next tick.
  void DropShields();

  // The power shot is ready from 1.
  float PowS() const { return power; }
  void SetPower(float gauge);

  // What the mount's special gives while it runs.
  float RunBoost() const;
  float JumpBoost() const;
  float AirBoost() const;
  bool GuardsGround() const { return OnMount(mount::topazDragon); }
  bool HasHardSkin() const { return OnMount(mount::blackDragon); }

  std::array<int, battle_protocol::itemSlotCount> itemData{};
  bool pSkill = false;  // its weapon's special knows no cool-down

 private:
  bool OnMount(int mountId) const;
  bool RaiseShield(float cost);
  bool ArmEffect(float cost);
  void PayForSpecial(float cost);
  bool MayUse(int kind) const;
  void ApplyItem(int kind);
  void TakeBomb(int kind, BulletType bomb, EffectType effect);
  void Vanish() const;
  void Reappear() const;
  void TickCoolDowns(float step);

  MotorRB& fighter;
  float power = 0;
  Timer dShield;
  Timer vShield;
  Timer mountSpecial;
  Timer invisibility;
  CoolDown weaponCoolDown;
  CoolDown mountCoolDown;
};

}  // namespace craterwind::battle_rules
