// What a character's level and gear make of it in a battle.
#pragma once

#include <array>

#include "battle_server/loadout.h"

namespace craterwind::practice {

using battle_server::FighterStats;

// The weapons and the mount themselves are in the character's Look.
struct FighterBuild {
  std::array<FighterStats, 2> stats;  // with the primary and with the secondary weapon in hand
  int energylevel2 = 0;               // the evolution of the secondary weapon
};

}  // namespace craterwind::practice
