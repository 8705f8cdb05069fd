#include "items/model/item.h"

#include "engine/core/text.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

// Kinds that share their ids share their qualities too.
Kind QualityClass(Kind kind) {
  switch (kind) {
    using enum avatar::ItemKind;
    case LongWeapon:
      return Weapon;
    case Armour:
      return Helmet;
    case Earring:
    case Necklace:
      return Ring;
    case Hair:
    case Eyes:
      return Cape;
    default:
      return kind > WeddingRing && kind < Egg ? Cape : kind;
  }
}

}  // namespace

bool TakesDye(const Item& item) {
  constexpr int finestDyedCape = 3;
  return item.TypeClass == Kind::Hair ||
         (item.TypeClass == Kind::Cape && item.Quality <= finestDyedCape);
}

Item CatalogueItem(const session::SyncedConfig& config, Kind kind, int id, int quantity) {
  const std::string* quality =
      config.Quality.Find(fmt::format("quality_{}_{}", Number(QualityClass(kind)), id));
  return {.TypeClass = kind,
          .EquipmenId = id,
          .Quantity = quantity,
          .Quality = quality != nullptr ? ParseInt(*quality).value_or(0) : 0};
}

}  // namespace craterwind::items
