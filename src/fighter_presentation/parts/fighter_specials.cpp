/*
 * Shows a mount's special and two shields through attached effects, animations and sounds. The
 * mount's effect goes to the anchor that MountAnchor picks, and unmounting empties that anchor.
 * Both shields hang their effects on vfxpos, while DshieldEffect also raises shields through
 * sanim.
 */
#include "fighter_presentation/parts/fighter_specials.h"

#include "engine/device/audio.h"
#include "fighter_presentation/parts/sfx_proj_man.h"
#include "fighter_presentation/rig_steps.h"

namespace craterwind::fighter_presentation {
namespace {

// The message carries no level, so clients show the highest.
constexpr int shownShieldLevel = 7;

}  // namespace

void FighterSpecials::OnCreate() {
  port.On<message::oMountSpecial>(this, &FighterSpecials::MountSpecial);
  port.On<message::oUnmountSpecial>(this, &FighterSpecials::UnmountSpecial);
  port.On<message::ODshieldEffect>(this, &FighterSpecials::DshieldEffect);
  port.On<message::OUnDshieldEffect>(this, &FighterSpecials::UnDshieldEffect);
  port.On<message::OVshieldEffect>([this] { Attach(*vfxpos, "vshield"); });
  port.On<message::OUnVshieldEffect>(this, &FighterSpecials::UnVshieldEffect);
}

void FighterSpecials::MountSpecial() {
  const int mountId = View().Rig().mountId;
  Log().Info("mountSpecial {}", mountId);
  View().Sounds().ShoutCall();
  View().anim.Play("Charge");
  // An id outside the range of mounts still gets the call and the Charge animation, but no sound
  // or effect of its own.
  if (mountId <= battle_protocol::mount::none || mountId >= battle_protocol::mountCount) return;
  Service<Audio>().Play("fighter/mount_special");
  Attach(MountAnchor(), fmt::format("mount_{}", mountId));
}

void FighterSpecials::UnmountSpecial() {
  Log().Info("UnmountSpecial {}", View().Rig().mountId);
  MountAnchor().DestroyChildren();
}

Object& FighterSpecials::MountAnchor() const {
  const avatar::FighterRig& rig = View().Rig();
  // Chosen from the current mountId on each call, so attaching and clearing meet at one anchor as
  // long as the id stays the same.
  return rig.mountId == battle_protocol::mount::fireDragon ? *rig.Wings : *MountEffectPos;
}

void FighterSpecials::DshieldEffect() {
  View().panim.PlayFromStart("DShield1");
  RaiseShields(*sanim, shownShieldLevel);
  View().anim.Play("Hurt");
  Attach(*vfxpos, "dshield");
}

void FighterSpecials::UnDshieldEffect() {
  LowerShields(*sanim);
  Service<Audio>().Play("fighter/shield_down");
}

void FighterSpecials::UnVshieldEffect() {
  // Emptied first: done after the Attach, this would destroy the closing effect too.
  vfxpos->DestroyChildren();
  Attach(*vfxpos, "vshield_end");
}

}  // namespace craterwind::fighter_presentation
