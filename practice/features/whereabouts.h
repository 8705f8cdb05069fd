// Where a character's fighter is held. A room, a battle and a turn table each keep it, with its
// belt of battle items, until it leaves: a request that would put it somewhere else meanwhile is
// refused, in the same words wherever it is made.
#pragma once

#include <string_view>

#include "practice/backend.h"

namespace craterwind::practice {

inline constexpr std::string_view heldElsewhere = "Leave your room or battle first";

// Whether a room, a battle or a turn table holds the character.
bool HeldElsewhere(Backend& backend, const Character& character);

// Whether a battle, a turn table or a guild city has taken the character away from the town's
// screens, where only what the town offers (a proposal, a room of its own) is asked.
bool AwayFromTown(Backend& backend, const Character& character);

}  // namespace craterwind::practice
