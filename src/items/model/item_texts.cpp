/*
 * Picks the name and description of an item from the session's tables by kind and index. Kinds
 * whose items all read alike have a fixed sentence instead.
 */
#include "items/model/item_texts.h"

#include "items/model/grades.h"
#include "session/item_names.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

// The chests of one family share their texts.
int TextIndex(const Item& item) {
  const int id = item.EquipmenId;
  if (item.TypeClass != Kind::Chest) return id;
  // Ids 6 to 10 are the second family, so chest 7 gives index 2. An id outside the graded range
  // gives 0.
  return id >= 1 && id <= lastGradedId ? FamilyOf(id) + 1 : 0;
}

}  // namespace

std::string_view ItemName(const Item& item) {
  return AtOr(session::ItemNameDictionary(Number(item.TypeClass)), TextIndex(item));
}

std::string_view ItemDescription(const session::SyncedConfig& config, const Item& item) {
  switch (item.TypeClass) {
    using enum avatar::ItemKind;
    case Helmet:
    case Armour:
      // Two lookups: the item's id gives an armour type, and the type gives the text. An id
      // without a type yields -1, which is no index, so the outer lookup falls back too.
      return AtOr(session::ArmorTypeTxt, AtOr(config.ArmorType, item.EquipmenId, -1));
    case Cape:
      return "Cape armor equipment";
    case Ring:
      return "Ring jewelry";
    case Earring:
      return "Earing jewelry";
    case Necklace:
      return "Necklace jewelry";
    case Frame:
      return "Avatar profile decoration ";
    case Hair:
      return "Hair for fashion";
    case Eyes:
      return "Eye customization for fashion";
    case MountFood:
      return "Food for mount to level up";
    case PetFood:
      return "Food for pet to level up";
    default:
      return AtOr(session::ItemDescDictionary(Number(item.TypeClass)), TextIndex(item));
  }
}

}  // namespace craterwind::items
