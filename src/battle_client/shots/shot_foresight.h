// Names ahead what a fighter's shots and their blasts will show, at the sizes that they take in the
// battle's view (Foreshow), so that a fight's first shot and blast find their pictures made: the
// battle's pictures are otherwise named by nothing until they fly.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace craterwind::battle_client {

// What any fighter's shot shows as it leaves, a hit on a fighter, and a fire left on the ground.
void ForeseeFighting(Runtime& runtime);
// What an inset camera that draws `pixelsPerUnit` window pixels to the world unit, the minimap's,
// shows at a size of its own: the fires that a burning shot or a fire bomb leaves, whose glow and
// flames stand there for turns. What passes there is drawn from the battle view's larger pictures;
// the numbers that a hit, a heal or a curse pops up over a fighter are not drawn there at all.
void ForeseeInset(Runtime& runtime, float pixelsPerUnit);
// What a fighter's mount shows as its special is used; nothing without one.
void ForeseeMount(Runtime& runtime, int mountId);
// The shots of that weapon at that level, in flight and where they land.
void ForeseeShots(Runtime& runtime, int weaponId, int level);
// The bomb that a battle item of that kind loads, in flight and where it lands; nothing for
// another.
void ForeseeItem(Runtime& runtime, int item);
// The shots of a bot or a bandit of that kind.
void ForeseeMonsterShots(Runtime& runtime, int monsterType);
// The pictures of a template, at every size that its sprites and particles may take, by their
// sizes, their objects' scales and their animators.
void ForeseeTemplate(Runtime& runtime, std::string_view name, const Parameters& parameters = {});

}  // namespace craterwind::battle_client
