// What the reward and task screens share: the picture of each kind of prize, and the item of a
// prize known by kind and id.
#pragma once

#include <string_view>

#include "items/model/item.h"
#include "session/synced_config.h"

namespace craterwind::social {

// The payload of a tier's or a day's claim.
struct RewardData {
  int rId = 0;
  CRATERWIND_KEYS(rId);
};

// The prize types of the calendar and the tasks: 0 is an item, the others currencies.
inline constexpr int itemPrize = 0;
inline constexpr int prizeTypes = 10;
// The picture of a currency; an item or a type outside the ten draws a plain gift.
std::string_view PrizePicture(int type);

// A prize as an icon slot shows it, with the quality of `mapping`; 1 where the configuration has
// none, and nothing for a kind outside the known ones.
items::Item PrizeItem(const session::SyncedConfig& config, int kind, int id, int quantity,
                      items::QualityClass mapping);

}  // namespace craterwind::social
