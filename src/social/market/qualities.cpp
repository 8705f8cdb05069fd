/*
 * Picks a listing's quality by its kind: the fixed kinds return at once, and only the others
 * consult the synced table through the config.
 */
#include "social/market/qualities.h"

namespace craterwind::social {

int MarketQuality(const session::SyncedConfig& config, const items::Item& item) {
  constexpr int fixedQuality = 4;
  switch (items::Number(item.TypeClass)) {
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
      return fixedQuality;
    default:
      return items::ItemQuality(config, item.TypeClass, item.EquipmenId, items::quality::Profile);
  }
}

}  // namespace craterwind::social
