// The quality that the market and the mailbox give an item, each by its own mapping of kinds.
#pragma once

#include "items/model/item.h"
#include "session/synced_config.h"

namespace craterwind::social {

// Kinds 8, 10 to 13, 15 and 16 are of quality 4; armour takes a helmet's, earrings and necklaces
// a ring's.
int MarketQuality(const session::SyncedConfig& config, const items::Item& item);
// Armour takes a helmet's, earrings and necklaces a ring's, a long weapon a weapon's, and kinds
// 10 to 12, 15 and 16 a cape's.
int MailQuality(const session::SyncedConfig& config, const items::Item& item);

}  // namespace craterwind::social
