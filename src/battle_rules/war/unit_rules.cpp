/*
 * Works out the numbers a war unit starts with and the damage one shot does to it. Sheets take
 * their values from tables by level, and a new unit's life equals its full health.
 */
#include "battle_rules/war/unit_rules.h"

#include <cmath>

#include "battle_rules/rules/damage.h"

namespace craterwind::battle_rules {

UnitSheet GuildSheet(const ServerData& data, const Banner& banner, Sturdiness build) {
  const float life = build.life * At(data.guildHp, banner.level);
  return {banner, life, build.defence * At(data.guildDef, banner.level),
          build.defence * At(data.guildDmrf, banner.level), life};
}

UnitSheet WallSheet(const ServerData& data, const Banner& banner) {
  const float life = At(data.WallHealth, banner.level);
  return {banner, life, 0, 0, life};
}

std::optional<float> UnitDamage(const ServerData& data, const Shot& shot, const UnitTarget& target,
                                float distanceFactor) {
  if (target.TowerLevel && !ReachesIntoTowers(shot)) return std::nullopt;
  float damage = Against(shot.attack.AttackHit, target.defence);
  if (shot.IsHammerBlow()) damage += damage * At(data.HammerAdd, shot.Weaponlevel);
  // Each addition builds on the last: 100 with a HammerAdd of 0.25 and a PowDamage of 0.5 becomes
  // 125, then 187.5.
  if (shot.isPow) damage += damage * At(data.PowDamage, shot.Weaponlevel);
  damage *= distanceFactor;

  // A shelter takes nothing off the bonus.
  const float bonus = AccuracyBonus(data, shot, target.position, damage);
  if (target.TowerLevel) {
    // With 93.75 damage, a TowerDef of 0.25 and a bonus of 4.5, this gives 70 and the result is
    // 74.
    damage = std::floor(damage - damage * At(data.TowerDef, *target.TowerLevel));
  }
  return std::floor(damage + bonus);
}

bool HasTippedOver(float degrees) {
  // One side lies around 90 and the other around 270; 0 and 180 fall in neither range.
  const float tilt = NormalAngle(degrees);
  return (tilt >= 80 && tilt <= 160) || (tilt >= 200 && tilt <= 280);
}

}  // namespace craterwind::battle_rules
