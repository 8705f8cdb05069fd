/*
 * Computes what an explosion does to a fighter from the shot, the victim and the tables in
 * ServerData, with no state of its own. FighterDamage gets the distance factor and the critical
 * roll from its caller, sets attack against defence, adds bonuses, accuracy and the critical
 * share, and applies towers last. Burns and poison are worked out apart from the hit, straight
 * from the shooter's stats.
 */
#include "battle_rules/rules/damage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace craterwind::battle_rules {
namespace {

constexpr float markedFactor = 1.5f;
constexpr float hardSkinFactor = 3;

bool IsCritical(const ServerData& data, float luck, int roll) {
  // Luck counts up to MaxLuck: half of it gives half of MaxLuckChance, and a surplus adds nothing.
  const float chance = data.MaxLuckChance * (std::min(luck, data.MaxLuck) / data.MaxLuck);
  return chance * criticalRolls >= static_cast<float>(roll);
}

float CriticalStat(const Shot& shot) {
  const float stat = shot.stats.CrtStat;
  // Shells, doubles and the trident shift it by the same shares as the attack in ComputeAttack: a
  // CrtStat of 100 with 0.2 added and 0.3 taken away gives 20 + 70 = 90.
  return stat * shot.attack.damageAdd + (stat - stat * shot.attack.damageReduction);
}

float WithBonuses(const ServerData& data, const Shot& shot, const Victim& victim, float damage) {
  if (victim.isTarget) damage *= markedFactor;
  // Each bonus builds on the one before: 100 on a marked target is 150 by now, and a PowDamage of
  // 0.2 makes it 180.
  if (shot.isPow) damage += damage * At(data.PowDamage, shot.Weaponlevel);
  // Ice goes before freeze, so a fighter with both takes only IceImpact.
  if (victim.iceStatus) return damage + damage * data.IceImpact;
  if (victim.isFreeze) return damage + damage * At(data.FreezeImpact, shot.Weaponlevel);
  return damage;
}

float WithTowers(const ServerData& data, const Shot& shot, const Victim& victim, float damage) {
  // Both tower steps round down in turn: 101 with a TowerAtk of 0.1 becomes 111, and a TowerDef of
  // 0.2 then leaves 88.
  if (shot.isInsideTower) damage = std::floor(damage + damage * At(data.TowerAtk, shot.TowerLevel));
  if (!victim.isInsideTower) return damage;
  return std::floor(damage - damage * At(data.TowerDef, victim.TowerLevel));
}

}  // namespace

float Against(float attack, float defence) { return attack * 100 / (defence + 100); }

float BlastRadius(const ServerData& data, const Shot& shot) {
  if (shot.cannon) return data.CannonRange;
  if (shot.ItemId != item::none) return At(data.ItemRange, shot.ItemId);
  return At(data.WeapondRange, shot.WeaponId) +
         At(data.WeaponmRange, shot.WeaponId) * static_cast<float>(shot.Weaponlevel);
}

float DistanceFactor(float distance, float radius) {
  struct Band {
    float upTo;
    float factor;
  };
  constexpr std::array<Band, 7> bands{{{0.25f, 1.0f},
                                       {0.35f, 0.9f},
                                       {0.45f, 0.8f},
                                       {0.55f, 0.7f},
                                       {0.65f, 0.6f},
                                       {0.75f, 0.5f},
                                       {0.9f, 0.3f}}};
  for (const Band& band : bands) {
    // The first band that fits wins, so they must stay in rising order: at distance 1.5 in a
    // radius of 4, the limit of 1.4 is too short and 1.8 fits, which gives 0.8.
    if (distance <= band.upTo * radius) return band.factor;
  }
  return 0.1f;
}

bool ReachesIntoTowers(const Shot& shot) {
  constexpr std::array longRange{weapon::fireBow, weapon::lightWand, weapon::darkStaff,
                                 weapon::iceBow};
  return shot.cannon || shot.IsBomb() || std::ranges::count(longRange, shot.WeaponId) > 0;
}

float AccuracyBonus(const ServerData& data, const Shot& shot, Vec2 target, float damage) {
  const float range = Distance(shot.ShotPos, target);
  const bool accurate =
      At(data.WeaponEMin, shot.WeaponId) <= range && range <= At(data.WeaponEMax, shot.WeaponId);
  return accurate ? damage * data.Accuracy : 0;
}

Burn BurnOf(const ServerData& data, const Shot& shot) {
  const auto byLevel = [&](const auto& share, const auto& fireSeconds, const auto& duration) {
    const int level = shot.Weaponlevel;
    return Burn{std::nearbyint(At(share, level) * shot.stats.MattackStat), At(fireSeconds, level),
                At(duration, level)};
  };
  // The fire bomb burns by AttackStat and flat values, a weapon's burn by MattackStat and the
  // weapon's level.
  if (shot.bulletType == BulletType::FireBomb && shot.effectType == EffectType::Burn) {
    return {std::nearbyint(data.BurnItemDmg * shot.stats.AttackStat), data.BurnItemTime,
            data.BurnItemDuration};
  }
  if (shot.bulletType != BulletType::Plain) return {};
  if (shot.effectType == EffectType::Burn) {
    return byLevel(data.BurnEffect, data.BurnTime, data.BurnDuration);
  }
  if (shot.effectType == EffectType::Shield) {
    return byLevel(data.BurnShield, data.BurnSTime, data.BurnSDuration);
  }
  return {};
}

float PoisonOf(const ServerData& data, const Shot& shot) {
  if (shot.bulletType != BulletType::Plain || shot.effectType != EffectType::Poison) return 0;
  return std::nearbyint(At(data.PoisonDmg, shot.Weaponlevel) * shot.stats.AttackStat);
}

Hit FighterDamage(const ServerData& data, const Shot& shot, const Victim& victim,
                  float distanceFactor, int criticalRoll) {
  const Stats& own = victim.stats;
  const float skin = victim.isMshield ? hardSkinFactor : 1;
  const float darkness = shot.isDark ? At(data.CursePercent, shot.Weaponlevel) : 1;
  // The same choice as in ComputeAttack, so that magic attack meets magic defence; the two must
  // change together.
  const bool magic = shot.isWeaponEffect || shot.isPow;
  const float defence = (magic ? own.MdefStat : own.DefStat) + own.DmrStat;

  const float base = Against(shot.attack.AttackHit * darkness, defence * skin);
  const float damage = WithBonuses(data, shot, victim, base) * distanceFactor;
  const bool critical = IsCritical(data, shot.stats.LuckStat, criticalRoll);
  // The critical share meets ResStat instead of the defence, and gets neither the bonuses nor
  // accuracy.
  const float extra =
      critical ? Against(CriticalStat(shot) * darkness, own.ResStat * skin) * distanceFactor : 0;
  const float sum = std::floor(damage + AccuracyBonus(data, shot, victim.position, damage) + extra);
  return {WithTowers(data, shot, victim, sum), critical};
}

float CurseDamage(float damage, const Stats& stats) {
  return std::nearbyint(Against(damage, stats.DmrStat + stats.MdefStat));
}

}  // namespace craterwind::battle_rules
