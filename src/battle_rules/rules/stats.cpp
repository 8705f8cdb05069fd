/*
 * Builds Stats from three sources: a player's sheet, a default monster sheet grown by level, and
 * for bots an average of players. The last two loop over scaledStats and treat agility and SP
 * apart.
 */
#include "battle_rules/rules/stats.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/error.h"

namespace craterwind::battle_rules {
namespace {

// A statistic missing from this list neither grows with a monster's level nor passes from the
// players to a bot.
constexpr std::array scaledStats{
    &Stats::HpStat,  &Stats::DefStat, &Stats::MdefStat,    &Stats::DmrStat,  &Stats::AttackStat,
    &Stats::DmgStat, &Stats::CrtStat, &Stats::MattackStat, &Stats::LuckStat, &Stats::ResStat};

constexpr float growthPerLevel = 0.1f;
constexpr float agilityPerSp = 10;
constexpr float botAgility = 3000;

float SpFromAgility(float agility) { return std::floor(agility / agilityPerSp); }

template <class Sheet>
Stats FromSheet(const Sheet& sheet) {
  const auto real = [](int value) { return static_cast<float>(value); };
  return {.HpStat = real(sheet.hp),
          .DefStat = real(sheet.def),
          .MdefStat = real(sheet.mdef),
          .DmrStat = real(sheet.dmr),
          .AgilityStat = real(sheet.agi),
          .AttackStat = real(sheet.atk),
          .MattackStat = real(sheet.matk),
          .DmgStat = real(sheet.dmg),
          .CrtStat = real(sheet.crt),
          .LuckStat = real(sheet.luck),
          .ResStat = real(sheet.res)};
}

int BotTier(int botLevel) {
  constexpr std::array highestLevels{5, 10, 20, 30, 40, 50};
  // The first limit not below the level gives the tier: 5 is tier 0, 6 is tier 1, and a level
  // above 50 takes tier 0.
  const auto tier = std::ranges::lower_bound(highestLevels, botLevel);
  return tier == highestLevels.end() ? 0 : static_cast<int>(tier - highestLevels.begin());
}

}  // namespace

Stats PlayerStats(const battle_server::FighterStats& sheet) {
  Stats stats = FromSheet(sheet);
  stats.SpStat = static_cast<float>(sheet.sp);
  return stats;
}

Stats MonsterStats(int level) {
  Stats stats = FromSheet(battle_server::MonsterStats{});
  stats.SpStat = SpFromAgility(stats.AgilityStat);
  for (int i = 0; i < level; ++i) {
    // Growth compounds: 100 becomes 110 at level 1 and 121 at level 2.
    for (const auto stat : scaledStats) stats.*stat += stats.*stat * growthPerLevel;
  }
  return stats;
}

void BotStatPool::Add(const Stats& player) {
  ++numbPlayerSpawn;
  for (const auto stat : scaledStats) sum.*stat += player.*stat;
}

Stats BotStatPool::BotStats(const ServerData& data, int botLevel) const {
  const float factor = At(data.DeductBot, BotTier(botLevel));
  // At least 1, which avoids a division by zero when no player was added; the scaled statistics
  // are then 0.
  const auto players = static_cast<float>(std::max(numbPlayerSpawn, 1));
  Stats bot{.AgilityStat = botAgility, .SpStat = SpFromAgility(botAgility)};
  // Two players with an HpStat of 1000 and 2000 and a factor of 0.8 give a bot 1200.
  for (const auto stat : scaledStats) bot.*stat = sum.*stat / players * factor;
  return bot;
}

}  // namespace craterwind::battle_rules
