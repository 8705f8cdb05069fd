/*
 * Swaps the body under a beast's fighter, fits the fighter's firing point to it, and voices the
 * events of its clips.
 */
#include "fighter_presentation/enemy_profile.h"

#include "engine/device/audio.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"

namespace craterwind::fighter_presentation {

void EnemyProfile::Read(Attributes& xml) {
  xml.Read("bulk", bulk);
  xml.Read("voice", voice);
}

// Every event of a body's clips names one of its voice's sounds.
void EnemyProfile::OnAnimationEvent(std::string_view event) {
  // Voice "snarl" and event "bite" play "monsters/snarl_bite".
  Service<Audio>().Play(fmt::format("monsters/{}_{}", voice, event));
}

EnemyProfile* Embody(Object& fighter, int kind) {
  Object& monPos = fighter.Part("monPos");
  monPos.DestroyChildren();
  // The old body is gone by now, so a refused kind leaves none: 13 is the last accepted, 14
  // returns null.
  if (kind < 0 || kind >= beastKinds) return nullptr;
  auto& body = monPos.Instantiate(fmt::format("monsters/beast/{}", kind)).Get<EnemyProfile>();
  fighter.Part("bulletSpawnPoint").position = body.BulletSpawn->position;
  return &body;
}

}  // namespace craterwind::fighter_presentation
