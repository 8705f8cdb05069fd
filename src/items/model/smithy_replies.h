// The smithy's two replies, "ForgeUpdate" and "SmithyUpdate", applied to the model.
#pragma once

#include <vector>

#include "items/model/inventory.h"
#include "items/model/smithy_rules.h"

namespace craterwind::items {

struct CraftResult {
  Craft Forger = Craft::Forge;
  int YSuccess = 0;  // 1 success, 0 failure; anything else shows no notice
  // The equipment pieces (and, after a fusion, the new stone) as they now are, for the tab to
  // take again: a worn one with Equip 1 and Numb 0.
  std::vector<Item> pieces;
};

// Both read the whole reply before they write anything, and throw on one that cannot be read.
// A slot or a class that names nothing is passed over, and the rest still applies.
CraftResult ForgeUpdate(Inventory& inventory, const net::Json& data);
CraftResult SmithyUpdate(Inventory& inventory, const net::Json& data);

}  // namespace craterwind::items
