/*
 * Computes the smithy's rates, prices and confirmation questions from plain values, without
 * touching the inventory. The functions keep no state, so they can be called in any order. Prices
 * share one range-checked table lookup, and the two forge functions cap their results at
 * `certain`.
 */
#include "items/model/smithy_rules.h"

#include <algorithm>

#include "avatar/look.h"
#include "engine/core/error.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

// Past this many halvings or quadruplings a rate is 0, or beyond certain, whatever it began as: a
// level that a peer chose takes no longer than that.
constexpr int mostSteps = 200;

template <std::size_t N>
std::optional<int> Price(const std::array<int, N>& table, int index) {
  if (!InRange(table, index)) return std::nullopt;
  return At(table, index);
}

}  // namespace

// Halves 100 once for level 0 and once more per piece level, then quadruples a stone's share for
// each stone level above 1. A level 2 piece starts from 12.5, so stones of levels 1 and 2 give
// 12.5 + 50 = 62.5.
float ForgeRate(bool hasPiece, int pieceLevel, std::span<const int> stoneLevels) {
  float base = hasPiece ? 100.0f : 0.0f;
  for (int halving = 0; halving <= std::min(pieceLevel, mostSteps); ++halving) base /= 2;
  float sum = 0;
  for (const int level : stoneLevels) {
    if (level < 1) continue;
    float share = base;
    for (int step = 1; step < std::min(level, mostSteps); ++step) share *= 4;
    sum += share;
  }
  return std::min(sum, certain);
}

float ForgeExperience(float levelExp, float rate) { return std::min(levelExp + rate, certain); }

float ElementRate(int gemId, int element, int elementLevel) {
  if (gemId == changeElementGem && element >= 1) {
    if (elementLevel == 1) return 10;
    if (elementLevel == 2) return 5;
  }
  // Element 0 means that the piece has none yet. At element level 2 this gem falls through to 0,
  // as there is no higher level to reach.
  if (gemId == elementGem) {
    if (element == 0 && elementLevel == 0) return 5;
    if (element >= 1 && elementLevel == 1) return 3;
  }
  return 0;
}

bool FusionMatches(std::span<const Item> stones) {
  // Also keeps front() from being called on an empty span.
  if (stones.size() != trayHolders) return false;
  const Item& first = stones.front();
  // Growth is tested on the first stone alone; the others must then equal its class, id and
  // CombineLvl.
  if (first.TypeClass != Kind::Material || first.CombineLvl == 0 ||
      first.CombineLvl >= first.CombineLvlMax) {
    return false;
  }
  return std::ranges::all_of(stones, [&](const Item& stone) {
    return stone.TypeClass == first.TypeClass && stone.EquipmenId == first.EquipmenId &&
           stone.CombineLvl == first.CombineLvl;
  });
}

std::optional<int> ForgeCost(const session::SyncedConfig& config, int pieceLevel) {
  return Price(config.ForgeLv, pieceLevel);
}

std::optional<int> SynthesisCost(const session::SyncedConfig& config, int stoneLevel) {
  return Price(config.SynLv, stoneLevel);
}

std::optional<int> EvolutionCost(const session::SyncedConfig& config, int stoneLevel, int count) {
  const std::optional<int> each = Price(config.EnergyLv, stoneLevel);
  if (!each || count < 1) return std::nullopt;
  // Multiplied in 64 bits, so a total beyond int becomes no price instead of a wrapped one.
  const std::int64_t total = std::int64_t{*each} * count;
  if (total > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(total);
}

std::optional<int> FusionCost(const session::SyncedConfig& config, int stoneLevel) {
  return Price(config.FusionLv, stoneLevel);
}

// A piece already bound to its owner has nothing left to lose. A tradable one asks as soon as one
// material is bound.
bool BindsPiece(int pieceBound, std::span<const int> materialBounds) {
  if (pieceBound == boundToOwner) return false;
  if (pieceBound != tradable) return true;
  return std::ranges::count(materialBounds, boundToOwner) > 0;
}

// Two equal bounds of 0 or of 1 pass without a question; a mix of them asks.
bool BindsEither(int firstBound, int secondBound) {
  if (firstBound == tradable && secondBound == tradable) return false;
  return firstBound != boundToOwner || secondBound != boundToOwner;
}

std::string_view EvolutionNumeral(int energyLevel) {
  constexpr std::array<std::string_view, avatar::lastEvolution + 1> numerals{"-",  "I", "II", "III",
                                                                             "IV", "V", "VI"};
  return AtOr(numerals, energyLevel, std::string_view{});
}

}  // namespace craterwind::items
