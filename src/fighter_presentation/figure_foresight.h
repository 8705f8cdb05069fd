// Names ahead what a fighter's figure shows only at a moment of the fight (Foreshow), at the sizes
// that the battle's view draws it: the moods that stand hidden on its face and the mouths that the
// face's animator switches to, and the second weapon, hidden until the fighter switches to it;
// and the ice of a freeze. Nothing else shows them before the fight.
#pragma once

#include <string_view>

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace craterwind::fighter_presentation {

// Every picture of `figure`'s sprites, shown or hidden, at each scale that its animator's states
// and the face's take them to, as a jump stretches the body. `face` holds the face's animator, as
// avatar/figure has it, whose states also switch the pictures of the parts that they name.
void ForeseeFigure(Runtime& runtime, const Object& figure, const Object& face);

// Every picture of the sprites below `animated`, whose animator plays `states` (a file under
// animators/) that scale them a side at a time, as a freeze's ice grows up from the ground and
// melts wider: at its rest, upright and turned, and at the most of each side that the states take
// it to, from which the card stretches every size on the way. As its parts are placed now: a
// mounted fighter's ice is larger.
void ForeseeStretched(Runtime& runtime, const Object& animated, std::string_view states);

}  // namespace craterwind::fighter_presentation
