/*
 * Gives the dye of a hair or cape colour id from a fixed table.
 */
#include "avatar/look.h"

#include <array>

#include "engine/core/error.h"

namespace craterwind::avatar {

Color HairColor(int colorId) {
  // An entry's position is its colour id, so the order must stay: id 2 is the red 250, 50, 50.
  static constexpr std::array<Color, colorCount> dyes{{palette::white,
                                                       {180, 180, 180, 250},
                                                       {250, 50, 50},
                                                       {255, 255, 0},
                                                       {255, 150, 0},
                                                       {0, 114, 255},
                                                       {0, 230, 255},
                                                       {150, 0, 255},
                                                       {250, 0, 255},
                                                       {0, 255, 0}}};
  // An id such as -1 or 10 falls back to the white of entry 0, which Design::Dye takes as no dye.
  return AtOr(dyes, colorId, palette::white);
}

}  // namespace craterwind::avatar
