// Names ahead what a fighter's face shows as its mood changes (Foreshow): the moods that stand
// hidden on it and the mouths that its animator switches to, at the sizes that the battle's view
// draws them. Nothing else shows them before the fight.
#pragma once

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace craterwind::fighter_presentation {

// `face` holds the face's animator, as avatar/figure has it.
void ForeseeFace(Runtime& runtime, const Object& face);

}  // namespace craterwind::fighter_presentation
