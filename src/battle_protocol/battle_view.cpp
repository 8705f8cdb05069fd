/*
 * Looks the battle screen up by its tag on each call and keeps no pointer between calls.
 */
#include "battle_protocol/battle_view.h"

#include "battle_protocol/tags.h"
#include "engine/scene/world.h"

namespace craterwind::battle_protocol {

BattleView* FindBattleView(const Runtime& runtime) {
  const Ref<Object> screen = runtime.GetWorld().FindByTag(tag::battleScreen);
  return screen ? screen->Find<BattleView>() : nullptr;
}

}  // namespace craterwind::battle_protocol
