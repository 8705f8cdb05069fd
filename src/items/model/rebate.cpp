/*
 * Works out what a deleted item pays: gold by quality for Material and the kinds numbered from
 * there on, otherwise bag stones that inherit the item's Bound.
 */
#include "items/model/rebate.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "session/synced_config.h"

namespace craterwind::items {
namespace {

constexpr int finestEnhanceStone = 5;
constexpr int plainestEnergyStone = 11;
constexpr int eggRebateQuality = 2;
constexpr int experiencePerStone = 10;

// Callers compute in 64 bits and clamp here, so a huge quantity pays the largest int instead of
// overflowing, and a negative one pays 0.
int Amount(std::int64_t amount) {
  return static_cast<int>(std::clamp<std::int64_t>(amount, 0, std::numeric_limits<int>::max()));
}

}  // namespace

Rebate RebateFor(const session::SyncedConfig& config, const Item& item) {
  if (item.TypeClass >= Kind::Material) {
    return {.gold = Amount(std::int64_t{item.Quantity} * AtOr(config.RebateGold, item.Quality))};
  }
  const auto stones = [&](int id, std::int64_t count) {
    Rebate rebate{.stones = CatalogueItem(config, Kind::Material, id, Amount(count))};
    rebate.stones.Bound = item.Bound;
    return rebate;
  };
  if (item.TypeClass == Kind::Egg) {
    return stones(finestEnhanceStone, At(config.RebateQuality, eggRebateQuality));
  }
  // Integer division drops the remainder: 29 EnergyExp adds 2 stones, and 9 adds none.
  return stones(plainestEnergyStone, std::int64_t{AtOr(config.RebateQuality, item.Quality)} +
                                         AtOr(config.RebateLevel, item.level) +
                                         item.EnergyExp / experiencePerStone);
}

}  // namespace craterwind::items
