// What a character looks like, as the ids that the backend sends. Any id may be out of range: that
// part is then simply not drawn.
#pragma once

#include <string>

#include "engine/core/color.h"

namespace craterwind::avatar {

inline constexpr int male = 1;
inline constexpr int female = 2;
inline constexpr int noMount = 0;
inline constexpr int lastEvolution = 6;
// Of hair and capes, from 0, which is the style's own.
inline constexpr int colorCount = 10;

struct Look {
  int GenderId = male;
  int EyeId = 1;
  int EyeBrowId = 1;
  int HeadId = 1;       // hair style
  int Hair_ItemId = 0;  // hair colour
  int CupId = 1;        // helmet
  int CharacterId = 3;  // armour
  int CapaId = 1;       // cape
  int Capa_ItemId = 0;  // cape colour
  int GunId = 3;
  int WeaponEnergyLevel = 0;  // evolution, 0-6
  int WeaponType = 1;
  int GunId2 = 0;
  int WeaponEnergyLevel2 = 0;
  int WeaponType2 = 1;
  int Flag = 0;  // 0 none, 1 and 2 the sides of a battle
  int HideCup = 0;
  int HideCape = 0;

  // Carried for the owners; they change nothing in the picture.
  int WeaponLevel = 1;
  std::string CnameX{};
  int AccesId = 0;
  int EarId = 0;

  friend bool operator==(const Look&, const Look&) = default;
};

// The dye of a hair or cape colour id from 1 to 9; white, which dyes nothing, for any other.
Color HairColor(int colorId);

}  // namespace craterwind::avatar
