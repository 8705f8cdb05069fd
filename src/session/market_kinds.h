// The kinds of item that the player market takes, as both the stall and the backend know them: the
// stall offers for sale only what the backend would put up.
#pragma once

#include <optional>

#include "avatar/item_kind.h"

namespace craterwind::session {

// The kind under which a piece is found on the market. Kinds 6 and 7 have no title of their own, so
// they are found among the jewels of kind 5. Null for a kind that the market does not take.
constexpr std::optional<int> MarketCategoryOf(avatar::ItemKind kind) {
  using Kind = avatar::ItemKind;
  switch (kind) {
    case Kind::Weapon:
    case Kind::Helmet:
    case Kind::Armour:
    case Kind::Cape:
    case Kind::Ring:
    case Kind::LongWeapon:
    case Kind::Egg:
    case Kind::Material:
    case Kind::MountFood:
    case Kind::Chest:
      return avatar::Number(kind);
    case Kind::Earring:
    case Kind::Necklace:
      return avatar::Number(Kind::Ring);
    default:
      return std::nullopt;
  }
}

}  // namespace craterwind::session
