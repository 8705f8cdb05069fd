/*
 * Changes the server's own copy of a fighter where shots depend on it, and sends clients the
 * message for each effect. The barrel, shields and dome are altered here, while the caravan and
 * V-shield calls only send. AssignBarrel must come before mountSpecial, which reads the mount it
 * stored.
 */
#include "fighter_presentation/player_management.h"

#include "battle_protocol/tags.h"
#include "engine/physics/body.h"
#include "fighter_presentation/rig_steps.h"

namespace craterwind::fighter_presentation {

namespace message = battle_protocol::presentation;
namespace tag = battle_protocol::tag;

void PlayerManagement::AssignBarrel(int mountId) {
  mountID = mountId;
  PlaceFirePoint(*bulletSpawnPoint, mountId);
}

void PlayerManagement::ShieldTag(int owner) {
  // Tags the colliders found at this moment, so one added later needs another call.
  for (Collider* shield : sanim->GetObject().FindAllBelow<Collider>()) {
    shield->GetObject().tag = tag::Shield(owner);
  }
}

void PlayerManagement::AngleAction(const battle_protocol::Aim& aim) {
  ArrowPanel->angle = aim.angle;
  // A fighter that is not spawned or has no owner still turns its barrel; only the message is left
  // out.
  if (Spawned() && Owner()) port.SendToOwner(message::OAngleAction{aim});
}

void PlayerManagement::AngleActionEnemy(float angle) { ArrowPanel->angle = angle; }

void PlayerManagement::SpawnCaravan() { Send(message::ObSpawnCaravan{CaravanId}); }

void PlayerManagement::UnSpawnCaravan() { Send(message::ObUnSpawnCaravan{}); }

void PlayerManagement::mountSpecial(int myTeam) {
  // Other mounts get no dome, yet the message below goes out for them too.
  if (mountID == battle_protocol::mount::topazDragon) {
    MountEffectPos->Instantiate("battle/fighter/anti_cannon").tag =
        tag::AntiCannon(battle_protocol::OtherTeam(myTeam));
  }
  Send(message::oMountSpecial{});
}

void PlayerManagement::UnmountSpecial() {
  MountEffectPos->DestroyChildren();
  Send(message::oUnmountSpecial{});
}

void PlayerManagement::DshieldEffect(int level) {
  RaiseShields(*sanim, level);
  Send(message::ODshieldEffect{});
}

void PlayerManagement::UnDshieldEffect() {
  LowerShields(*sanim);
  Send(message::OUnDshieldEffect{});
}

void PlayerManagement::VshieldEffect() { Send(message::OVshieldEffect{}); }

void PlayerManagement::UnVshieldEffect() { Send(message::OUnVshieldEffect{}); }

}  // namespace craterwind::fighter_presentation
