/*
 * Gives a spawned beast its body by EnemyId, and hands that body's animator, its bulk.y and a name
 * found by MonId to the FighterView beside it.
 */
#include "battle_client/monsters/enemy_manager.h"

#include "battle_client/shots/shot_foresight.h"
#include "engine/animation/animator.h"
#include "fighter_presentation/enemy_profile.h"
#include "fighter_presentation/fighter_view.h"
#include "session/names.h"

namespace craterwind::battle_client {

void EnemyManager::OnStartClient() {
  const auto& [EnemyId, MonId] = port.Values();
  const auto* body = fighter_presentation::Embody(GetObject(), EnemyId);
  // Without a body there is nothing to assign, so no shots are foreseen either.
  if (body == nullptr) return GetRuntime().Log().Warn("There is no beast {}", EnemyId);
  GetObject().Get<fighter_presentation::FighterView>().AssignBody(
      body->GetObject().Get<Animator>(), body->bulk.y,
      std::string(AtOr(session::MonData::name, MonId, "")));
  ForeseeFighting(GetRuntime());
  ForeseeMonsterShots(GetRuntime(), MonId);
}

}  // namespace craterwind::battle_client
