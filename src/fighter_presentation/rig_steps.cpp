/*
 * Places a fighter's fire point and sets its shield animations in motion.
 */
#include "fighter_presentation/rig_steps.h"

#include "avatar/fighter_rig.h"
#include "battle_protocol/vocabulary.h"

namespace craterwind::fighter_presentation {
namespace {

constexpr Vec2 saddle{0, 1};

}  // namespace

void PlaceFirePoint(Object& bulletSpawnPoint, int mountId) {
  const bool mounted = mountId > battle_protocol::mount::none;
  bulletSpawnPoint.position = avatar::FirePoint(mounted);
  // The fire point must have a parent. It is set in both cases, so a call for a fighter on foot
  // undoes the rise of 1 for a mount.
  bulletSpawnPoint.Parent()->position = mounted ? saddle : Vec2{};
}

void RaiseShields(Animator& shields, int level) {
  shields.Show();
  shields.SetInteger("State", level);
  shields.PlayFromStart("Shieldmove");
}

void LowerShields(Animator& shields) {
  shields.PlayFromStart("EndShield");
  shields.SetInteger("State", 0);
}

}  // namespace craterwind::fighter_presentation
