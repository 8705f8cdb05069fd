// The quality that the market gives a listing: kinds 8, 10 to 13, 15 and 16 are of quality 4, and
// the rest read the table as a profile does (armour a helmet's, earrings and necklaces a ring's).
#pragma once

#include "items/model/item.h"
#include "session/synced_config.h"

namespace craterwind::social {

int MarketQuality(const session::SyncedConfig& config, const items::Item& item);

}  // namespace craterwind::social
