/*
 * Maps levels, tiers and evolution stages to what the screens draw, with a neutral result for
 * values outside the tables.
 */
#include "items/model/grades.h"

#include <algorithm>
#include <array>

#include "avatar/look.h"
#include "engine/core/error.h"

namespace craterwind::items {
namespace {

using avatar::lastEvolution;

// The first level of each tier; the last tier has only one.
using TierStarts = std::array<int, 6>;

// Counts the starts at or below the level: item level 8 has passed 1, 4 and 7, so it is tier 3. A
// level below the first start counts none and gives 0 as well.
int Tier(const TierStarts& starts, int level) {
  if (level > starts.back()) return 0;
  return static_cast<int>(std::ranges::upper_bound(starts, level) - starts.begin());
}

}  // namespace

int ItemTier(int level) { return Tier({1, 4, 7, 10, 15, 20}, level); }

int MountTier(int level) { return Tier({1, 20, 40, 60, 80, 100}, level); }

Color TierColor(int tier) {
  constexpr Color grey{169, 169, 169};
  constexpr std::array<Color, 7> colors{
      {grey, grey, {20, 255, 20}, {0, 129, 231}, {231, 0, 220}, {255, 215, 0}, {255, 0, 0}}};
  return AtOr(colors, tier, grey);
}

// Evolution 4 shows quality 3, and evolutions up to 2 show 1. Beyond the last evolution the stored
// quality is shown.
int ShownQuality(const Item& item) {
  if (!IsWeapon(item.TypeClass) || item.EnergyLvl > lastEvolution) return item.Quality;
  return std::max(item.EnergyLvl, 2) - 1;
}

Mark EvolutionMark(int energyLevel) {
  constexpr std::array<std::string_view, lastEvolution + 1> numerals{"",   "I", "II", "III",
                                                                     "IV", "V", "VI"};
  return {AtOr(numerals, std::max(energyLevel, 0), "I"), TierColor(energyLevel)};
}

}  // namespace craterwind::items
