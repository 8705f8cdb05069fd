/*
 * Works out a fighter's stats twice, once for each weapon in hand. Both passes start from the same
 * level growth, mount and clothing, and differ only in the weapon and its multiplier. Every rate
 * and gear value comes from the table passed in, so nothing is kept between calls.
 */
#include "practice/battle/fighter_build.h"

#include <cmath>
#include <string_view>

#include <fmt/core.h>

namespace craterwind::practice {
namespace {

struct Stat {
  std::string_view key;
  int FighterStats::* field;
};

// In the order of "BaseStat_".
constexpr Stat stats[] = {
    {"atk", &FighterStats::atk},   {"def", &FighterStats::def}, {"matk", &FighterStats::matk},
    {"mdef", &FighterStats::mdef}, {"dmg", &FighterStats::dmg}, {"dmr", &FighterStats::dmr},
    {"luck", &FighterStats::luck}, {"crt", &FighterStats::crt}, {"hp", &FighterStats::hp},
    {"agi", &FighterStats::agi},   {"res", &FighterStats::res},
};

// 0 where that kind of gear does not give the stat.
float GearValue(const ValueTable& table, char kind, std::string_view stat, int id) {
  const std::string key = fmt::format("{}_{}_{}", kind, stat, id);
  return table.Has(key) ? table.Float(key) : 0;
}

// Compounds per step: a rate of 0.1 over 2 steps gives 1.21, and 0 steps give 1, so level 1 has
// the plain base stats.
float Growth(float rate, int steps) { return std::pow(1 + rate, static_cast<float>(steps)); }

FighterStats StatsWith(const Character& character, const ValueTable& table, int weapon,
                       float weaponGrowth) {
  const float growth = Growth(table.Float("BaseLevel"), character.level - 1);
  const Look& look = character.look;
  FighterStats total{.hp = table.Int("HpStat"), .agi = table.Int("AgiStat")};
  for (int index = 0; const auto& [key, field] : stats) {
    // The index makes the table key, so reordering the stats array would give them each other's
    // base values.
    float value = table.Float("BaseStat_", index++) * growth +
                  GearValue(table, 'w', key, weapon) * weaponGrowth +
                  GearValue(table, 'm', key, look.mount);
    for (const int piece : {look.cupId, look.dressId}) {
      value += GearValue(table, 'a', key, table.Int("equip_", piece));
    }
    // Truncated once, after the sum: 1.6 and 1.6 add 3, not 2.
    total.*field += TruncateToInt(value);
  }
  // Must follow the loop, which adds level and gear to agi.
  total.sp = total.agi / table.Int("SpValue");
  return total;
}

}  // namespace

FighterBuild BuildFromLook(const Character& character, const ValueTable& statTable) {
  const Look& look = character.look;
  const float evolution =
      1 + statTable.Float("WeaponQuality") * static_cast<float>(look.energylevel);
  const float forging = Growth(statTable.Float("WeaponLevel"), look.weaponlevel);
  // The secondary weapon's values count unmultiplied.
  return {.stats = {StatsWith(character, statTable, look.gunId, evolution * forging),
                    StatsWith(character, statTable, look.gunId2, 1)}};
}

}  // namespace craterwind::practice
