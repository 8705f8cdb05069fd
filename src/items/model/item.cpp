/*
 * Finds an item's quality in the synced configuration and builds items known only by kind and id.
 * The mappings rest on one another: Catalogue falls through to Loot, and Loot to Profile, so a
 * change in Profile reaches all three.
 */
#include "items/model/item.h"

#include "engine/core/text.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

Item Catalogued(const session::SyncedConfig& config, Kind kind, QualityClass mapping, int id,
                int quantity, int fallback = 0) {
  return {.TypeClass = kind,
          .EquipmenId = id,
          .Quantity = quantity,
          .Quality = ItemQuality(config, kind, id, mapping, fallback)};
}

}  // namespace

namespace quality {

Kind OwnKind(Kind kind) { return kind; }

Kind Loot(Kind kind) {
  switch (kind) {
    using enum avatar::ItemKind;
    case LongWeapon:
      return Weapon;
    default:
      return Profile(kind);
  }
}

// The configuration has no entries for hair, eyes and the nameless kinds, so only where they take
// a cape's do they show anything but the plain frame.
Kind Catalogue(Kind kind) {
  switch (kind) {
    using enum avatar::ItemKind;
    case Hair:
    case Eyes:
      return Cape;
    default:
      // Both bounds are exclusive: the wedding ring and the egg themselves go on to Loot.
      return kind > WeddingRing && kind < Egg ? Cape : Loot(kind);
  }
}

Kind Profile(Kind kind) {
  switch (kind) {
    using enum avatar::ItemKind;
    case Armour:
      return Helmet;
    case Earring:
    case Necklace:
      return Ring;
    default:
      return kind;
  }
}

}  // namespace quality

int ItemQuality(const session::SyncedConfig& config, Kind kind, int id, QualityClass mapping,
                int fallback) {
  // The kind is mapped before the key is built, so under Loot armour 12 looks up the helmet's
  // entry 12. A missing entry and one that is no number both end in the fallback.
  const std::string* quality =
      config.Quality.Find(fmt::format("quality_{}_{}", Number(mapping(kind)), id));
  return quality != nullptr ? ParseInt(*quality).value_or(fallback) : fallback;
}

bool TakesDye(const Item& item) {
  constexpr int finestDyedCape = 3;
  // Hair takes dye at any quality, a cape up to and including quality 3.
  return item.TypeClass == Kind::Hair ||
         (item.TypeClass == Kind::Cape && item.Quality <= finestDyedCape);
}

Item CatalogueItem(const session::SyncedConfig& config, Kind kind, int id, int quantity) {
  return Catalogued(config, kind, quality::Catalogue, id, quantity);
}

Item LootItem(const session::SyncedConfig& config, Kind kind, int id, int quantity) {
  return Catalogued(config, kind, quality::Loot, id, quantity, defaultQuality);
}

}  // namespace craterwind::items
