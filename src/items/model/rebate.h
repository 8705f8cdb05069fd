// What deleting an item pays back.
#pragma once

#include "items/model/item.h"

namespace craterwind::items {

// Coins or stones, never both.
struct Rebate {
  int gold = 0;
  Item stones{};
};

Rebate RebateFor(const session::SyncedConfig& config, const Item& item);

}  // namespace craterwind::items
