#include "items/model/item.h"

#include "engine/core/text.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

// Kinds that share their ids share their qualities too; on the loot screen only these.
Kind LootQualityClass(Kind kind) {
  switch (kind) {
    using enum avatar::ItemKind;
    case LongWeapon:
      return Weapon;
    case Armour:
      return Helmet;
    case Earring:
    case Necklace:
      return Ring;
    default:
      return kind;
  }
}

// Elsewhere hair, eyes and the kinds between the wedding ring and the egg take a cape's. The
// configuration has no entries of their own, so on the loot screen they show the plain frame.
Kind QualityClass(Kind kind) {
  switch (kind) {
    using enum avatar::ItemKind;
    case Hair:
    case Eyes:
      return Cape;
    default:
      return kind > WeddingRing && kind < Egg ? Cape : LootQualityClass(kind);
  }
}

Item Catalogued(const session::SyncedConfig& config, Kind kind, Kind qualityClass, int id,
                int quantity) {
  const std::string* quality =
      config.Quality.Find(fmt::format("quality_{}_{}", Number(qualityClass), id));
  return {.TypeClass = kind,
          .EquipmenId = id,
          .Quantity = quantity,
          .Quality = quality != nullptr ? ParseInt(*quality).value_or(0) : 0};
}

}  // namespace

bool TakesDye(const Item& item) {
  constexpr int finestDyedCape = 3;
  return item.TypeClass == Kind::Hair ||
         (item.TypeClass == Kind::Cape && item.Quality <= finestDyedCape);
}

Item CatalogueItem(const session::SyncedConfig& config, Kind kind, int id, int quantity) {
  return Catalogued(config, kind, QualityClass(kind), id, quantity);
}

Item LootItem(const session::SyncedConfig& config, Kind kind, int id, int quantity) {
  return Catalogued(config, kind, LootQualityClass(kind), id, quantity);
}

}  // namespace craterwind::items
