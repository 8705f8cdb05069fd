/*
 * Turns stance, shooting, weapon and bomb messages into poses. Follow sends a message through
 * PoseFor to the view's Strike, while the other handlers add sounds, shooting clips and changes to
 * what the hand holds. WeaponType, which Switch sets, selects the clip and the sound that SetShoot
 * plays.
 */
#include "fighter_presentation/parts/fighter_pose.h"

#include "fighter_presentation/parts/sfx_proj_man.h"
#include "session/item_names.h"

namespace craterwind::fighter_presentation {

template <class Message>
void FighterPose::Follow() {
  port.On<Message>(
      [this](const Message& change) { View().Strike(PoseFor(change, View().GetBearing())); });
}

void FighterPose::OnCreate() {
  Follow<message::SetState>();
  Follow<message::StartFire>();
  Follow<message::OStopShoot>();
  Follow<message::FreezeEffect>();
  Follow<message::ShowItemBomb>();
  Follow<message::HideItemBomb>();

  // Follow has already taken SetState for the pose; this second handler adds the jump's sound.
  port.On<message::SetState>([this](const message::SetState& state) {
    if (state.states == battle_protocol::Stance::Jump) View().Sounds().SJumpCall();
  });
  port.On<message::OSetShoot>(this, &FighterPose::SetShoot);
  port.On(this, &FighterPose::Switch);
  port.On<message::ShowItemBomb>(
      [this](const message::ShowItemBomb& bomb) { HoldBomb(bomb.bulletType, true); });
  port.On<message::HideItemBomb>(
      [this](const message::HideItemBomb& bomb) { HoldBomb(bomb.bulletType, false); });
}

void FighterPose::SetShoot() {
  const FighterView& fighter = View();
  // With isNoFighter set, this one clip stands in for the two clips and the sound below.
  if (fighter.isNoFighter) return fighter.anim.PlayFromStart("Attack");
  fighter.panim.PlayFromStart(fmt::format("Shoot{}", PoseSet(fighter.WeaponType)));
  fighter.manim.PlayFromStart("Shoot");
  fighter.Sounds().WeaponSound(fighter.WeaponType);
}

void FighterPose::Switch(const message::Switch& to) {
  FighterView& fighter = View();
  if (const auto& figure = fighter.Rig().playerData) figure->WeaponSwitch(to.isPrimary);
  if (InRange(session::WeaponAtype, to.weaponId)) {
    fighter.WeaponType = At(session::WeaponAtype, to.weaponId);
  } else {
    WarnUnknown("weapon", to.weaponId);
  }
  // Needs the WeaponType set above; after an unknown id that is still the former one.
  fighter.Strike({.fighter = IdleCode(fighter.WeaponType)});
  fighter.Sounds().hiyaVoiceCall();
  fighter.Sounds().DrawSound();

  auto* screen = fighter.Screen();
  // The screen hears of the switch only when the cid is the viewer's own.
  if (screen != nullptr && screen->Viewer().cid == to.cid) {
    screen->SwitchWeaponEmit(to.weaponId, to.isPrimary, to.weaponLevel);
  }
}

void FighterPose::HoldBomb(battle_protocol::BulletType kind, bool held) {
  const Ref<Object>& hand = View().Hand();
  if (!hand) return;
  if (const Ref<Object> bomb = hand->FindId(fmt::format("bomb{}", static_cast<int>(kind)))) {
    bomb->Show(held);
  } else {
    WarnUnknown("bomb", kind);
  }
  // The weapon arm gives way to the bomb and comes back after it, even when the bomb's kind is
  // unknown.
  View().Rig().WeaponArm->Show(!held);
}

}  // namespace craterwind::fighter_presentation
