// The kinds of item: the values of TypeClass.
#pragma once

namespace craterwind::avatar {

// From 1 to 16 it is also the equipment class in which a piece is worn. The backend may send any
// number, and 10 to 12 are further equipment without a name.
enum class ItemKind {
  None = 0,
  Weapon = 1,
  Helmet,
  Armour,
  Cape,
  Ring,
  Earring,
  Necklace,
  LongWeapon,
  WeddingRing,
  Egg = 13,
  Frame,
  Hair,
  Eyes,
  Material,
  MountFood,
  PetFood,
  Chest,
  Trumpet,
};

constexpr int Number(ItemKind kind) { return static_cast<int>(kind); }

}  // namespace craterwind::avatar
