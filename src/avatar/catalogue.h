// The tables under assets/tables/avatar/, which turn an id into a picture's shapes and colours.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/scene/assets.h"

namespace craterwind::avatar {

// A copy of one row, which may be altered before it names a picture. That of an unknown id tests
// as false and names none.
class Design {
 public:
  Design(Assets& assets, std::string_view catalogue, int id);

  explicit operator bool() const { return known; }
  std::string Get(std::string_view attribute, std::string_view fallback = "") const;
  Design& Set(std::string_view attribute, std::string value);
  // Recolours `attribute` for the colour ids that have a dye.
  Design& Dye(std::string_view attribute, int colorId);
  // The colour that the paint `attribute` stands for, as "#RRGGBB"; "" where there is none.
  std::string Paint(std::string_view attribute) const;

  // `file` with the row's colours, sign and rank, and with those of its attributes that `shapes`
  // lists. Without a file the row's own "picture" is taken.
  std::string Picture(std::string_view file = "",
                      std::initializer_list<std::string_view> shapes = {}) const;

  const Element& Row() const { return row; }

 private:
  Assets* assets;
  Element row;
  bool known = false;
};

// A weapon's row, with the colours, size and rank of an evolution level.
Design WeaponDesign(Assets& assets, int weaponId, int level);

}  // namespace craterwind::avatar
