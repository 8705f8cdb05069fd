// All that a character wears and rides.
#pragma once

#include <vector>

#include "items/model/item.h"

namespace craterwind::items {

inline constexpr int lastClass = Number(Kind::Eyes);

constexpr bool IsClass(Kind kind) { return kind >= Kind::Weapon && Number(kind) <= lastClass; }

struct Outfit {
  std::vector<Item> pieces = std::vector<Item>(lastClass + 1);  // by class; the first is unused
  int MountId = 0;
  int MountLevel = 0;
  int PetId = 0;  // the species of the pet taken along
  int PetLevel = 0;
  CRATERWIND_KEYS(pieces, MountId, MountLevel, PetId, PetLevel);

  // Both throw on a number that is no class.
  Item& operator[](Kind kind);
  const Item& operator[](Kind kind) const;

  // Whether that class is worn, and its partner class carries the same element.
  bool ElementActivated(Kind kind) const;
};

}  // namespace craterwind::items
