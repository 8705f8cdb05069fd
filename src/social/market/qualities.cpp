#include "social/market/qualities.h"

#include "engine/core/text.h"

namespace craterwind::social {
namespace {

// Without an entry an item has the plainest frame, and is drawn all the same.
constexpr int unknownQuality = 0;
constexpr int fixedQuality = 4;

int Lookup(const session::SyncedConfig& config, int qualityClass, int id) {
  const std::string* quality = config.Quality.Find(fmt::format("quality_{}_{}", qualityClass, id));
  return quality != nullptr ? ParseInt(*quality).value_or(unknownQuality) : unknownQuality;
}

}  // namespace

int MarketQuality(const session::SyncedConfig& config, const items::Item& item) {
  const int kind = items::Number(item.TypeClass);
  switch (kind) {
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
      return fixedQuality;
    case 3:
      return Lookup(config, 2, item.EquipmenId);
    case 6:
    case 7:
      return Lookup(config, 5, item.EquipmenId);
    default:
      return Lookup(config, kind, item.EquipmenId);
  }
}

int MailQuality(const session::SyncedConfig& config, const items::Item& item) {
  const int kind = items::Number(item.TypeClass);
  switch (kind) {
    case 3:
      return Lookup(config, 2, item.EquipmenId);
    case 6:
    case 7:
      return Lookup(config, 5, item.EquipmenId);
    case 8:
      return Lookup(config, 1, item.EquipmenId);
    case 10:
    case 11:
    case 12:
    case 15:
    case 16:
      return Lookup(config, 4, item.EquipmenId);
    default:
      return Lookup(config, kind, item.EquipmenId);
  }
}

}  // namespace craterwind::social
