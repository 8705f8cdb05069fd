// The bands and colours in which levels and chat messages are shown.
#pragma once

#include "engine/core/color.h"

namespace craterwind::session {

// From 1 to 8. Not the six-step tier of the level shields.
int LevelTier(int level);
Color TierColor(int tier);
// From 1 to 7, by a weapon's forge level.
int TierWeaponz(int weaponLevel);
Color ChatColor(int messageType);

}  // namespace craterwind::session
