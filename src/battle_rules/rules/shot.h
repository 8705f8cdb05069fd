// What a fighter has armed, what a projectile carries, and what makes it explode.
#pragma once

#include <string_view>

#include "battle_rules/names.h"
#include "battle_rules/rules/stats.h"
#include "engine/core/geometry.h"

namespace craterwind::battle_rules {

// All that the next release will fire.
struct ArmedShot {
  int add50 = 0;  // shells: each adds to the attack
  int add2 = 0;   // doubles: each adds two weaker volleys
  bool isTriden = false;
  float spUsedHit = 0;  // spent on those three
  BulletType bulletType = BulletType::Plain;
  int IsUseItemId = item::none;  // the bomb in hand
  bool isWeaponEffect = false;   // of the weapon's special, or of the bomb
  EffectType effectType = EffectType::None;
  bool isPow = false;

  int NumberOfShot() const { return 1 + 2 * add2; }
  bool IsUseItem() const { return IsUseItemId != item::none; }
  // The power shot only adds to a shot.
  bool CanFire() const { return add50 > 0 || add2 > 0 || isTriden || HasPayload(); }
  // A special or a bomb; a shot carries only one of them.
  bool HasPayload() const { return isWeaponEffect || bulletType != BulletType::Plain; }

  friend bool operator==(const ArmedShot&, const ArmedShot&) = default;
};

struct AttackValue {
  float AttackHit = 0;
  bool isDamage = true;
  // The shares of the attack that shells added and that doubles and the trident took away.
  float damageAdd = 0;
  float damageReduction = 0;
};

AttackValue ComputeAttack(const ServerData& data, const Stats& stats, const ArmedShot& armed,
                          bool isGeneralBoost);

// The power that a client reports, within [0, range]. An honest bar can end a little below 0.
float ClampPower(float power, float range);

// Everything about one projectile that decides its damage.
struct Shot {
  // Fixed at the release.
  AttackValue attack;
  bool isWeaponEffect = false;
  EffectType effectType = EffectType::None;
  BulletType bulletType = BulletType::Plain;
  int ItemId = item::none;
  bool isPow = false;
  bool isDark = false;
  bool cannon = false;
  Vec2 ShotPos;
  bool isInsideTower = false;
  int TowerLevel = 0;

  // Read from the shooter again for every volley.
  int TeamId = 0;
  int TagId = 1;  // the number in the tags of the shooter's own side
  int WeaponId = 0;
  int Weaponlevel = 0;
  Stats stats;

  bool Has(EffectType effect) const { return isWeaponEffect && effectType == effect; }
  // The hammer's special or power shot, which wrecks buildings.
  bool IsHammerBlow() const {
    return Has(EffectType::Dig) || (WeaponId == weapon::hammer && isPow);
  }
  bool IsBomb() const {
    return ItemId == item::iceBomb || ItemId == item::fireBomb || ItemId == item::siegeBomb;
  }
  bool BreaksWalls() const { return cannon || ItemId == item::siegeBomb || IsHammerBlow(); }
};

enum class Contact {
  FliesOn,
  Absorbed,  // it bursts on a shield and harms nothing
  Explodes,
};

Contact ContactWith(const Shot& shot, std::string_view touchedTag);

}  // namespace craterwind::battle_rules
