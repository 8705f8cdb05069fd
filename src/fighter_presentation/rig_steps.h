// What is done to the template battle/fighter/rig alike on the battle server and on clients, so
// that a player sees barrel and shields where shots meet them.
#pragma once

#include "engine/animation/animator.h"

namespace craterwind::fighter_presentation {

// Moves the fire point to the weapon of a rider or of a fighter on foot.
void PlaceFirePoint(Object& bulletSpawnPoint, int mountId);

void RaiseShields(Animator& shields, int level);
void LowerShields(Animator& shields);

}  // namespace craterwind::fighter_presentation
