/*
 * Answers the balance lookups that need a fallback, for costs beyond the end of a table and for
 * monster levels that were not received.
 */
#include "battle_server/balance/server_data.h"

#include <algorithm>

#include "engine/core/error.h"

namespace craterwind::battle_server {
namespace {

float NearestCost(std::span<const int> costs, int index) {
  // With six costs, index 8 reads entry 5 and index -1 reads entry 0.
  return static_cast<float>(At(costs, std::clamp(index, 0, static_cast<int>(costs.size()) - 1)));
}

}  // namespace

float ServerData::CostOfItem(int item) const { return NearestCost(ItemCost, item); }

float ServerData::CostOfMountSkill(int mount) const { return NearestCost(MountSkillCost, mount); }

int ServerData::MonsterLevel(int map, int wave, int slot) const {
  const auto received = waveLevels.find({map, wave, slot});
  if (received != waveLevels.end()) return received->second;
  const std::span<const WaveSlot> slots = WaveMonsters(map, wave);
  // Slots count from 1, hence the subtraction; a slot outside the wave throws.
  return At(slots, slot - 1).level;
}

}  // namespace craterwind::battle_server
