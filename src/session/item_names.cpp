/*
 * Finds the name and description lists of an item kind in one table that both lookups share.
 */
#include "session/item_names.h"

#include <algorithm>

namespace craterwind::session {
namespace {

struct KindTexts {
  int kind = 0;
  std::span<const std::string_view> names;
  std::span<const std::string_view> descriptions;
};

// Searched by kind and not indexed, as the numbers have gaps, such as 10 to 12. A row without a
// third entry has an empty description list.
constexpr KindTexts kinds[] = {
    {1, Weaponname, Weapondesc},
    {2, BodyArmorname},
    {3, BodyArmorname},
    {4, Capaname},
    {5, Ringname},
    {6, Earingname},
    {7, Necklacename},
    {8, Weaponname, Weapondesc},
    {9, Weddingname, Weddingdesc},
    {13, EggName, EggDesc},
    {14, Avatarname},
    {15, Hairname},
    {16, Eyename},
    {17, Enhancename, Enhancedesc},
    {18, MountFoodname},
    {19, PetSpiritname},
    {20, KingTreasureName, KingTreasureDesc},
    {21, TrumpName, TrumpDesc},
};

// An unknown kind, as 10, gives two empty spans, so a caller must check the size before it
// indexes.
KindTexts TextsOf(int kind) {
  const auto* found = std::ranges::find(kinds, kind, &KindTexts::kind);
  return found == std::end(kinds) ? KindTexts{} : *found;
}

}  // namespace

// The span outlives the KindTexts copy, since it views the name table itself.
std::span<const std::string_view> ItemNameDictionary(int kind) { return TextsOf(kind).names; }

std::span<const std::string_view> ItemDescDictionary(int kind) {
  return TextsOf(kind).descriptions;
}

}  // namespace craterwind::session
