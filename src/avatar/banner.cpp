/*
 * Shows a mounted rider performing in a loop, and paints a guild's flag on a sprite. On start the
 * banner builds its rider from the attributes it has read, then hands the animators, the mount and
 * the weapon type to the PlayerBanner on the same object. That driver turns plain state codes into
 * animator states. The loop calls the same driver, so the animators have to be assigned before its
 * first trick.
 */
#include "avatar/banner.h"

#include "avatar/icons.h"
#include "common/pose_code.h"
#include "engine/draw/sprite.h"
#include "engine/scene/element.h"

namespace craterwind::avatar {

namespace pose = common::pose;
using common::WeaponOffset;

void PlayerBanner::AssignAnim(Ref<Animator> mount, Ref<Animator> body, Ref<Animator> face) {
  anim = std::move(mount);
  panim = std::move(body);
  manim = std::move(face);
}

void PlayerBanner::AnimPlayer(int state) {
  anim->SetInteger("State", state);
  // The face is reset first, because aplayer replaces Normal with OnShoot when the state is
  // aiming.
  manim->Play("Normal");
  aplayer(state);
}

void PlayerBanner::aplayer(int state) {
  // Walking on foot has its own state, so pose::onFoot is added to the weapon offset; a mounted
  // rider gets the offset alone.
  const bool walks = state == pose::walking && mountId == noMount;
  panim->SetInteger("State", state + WeaponOffset(WeaponType) + (walks ? pose::onFoot : 0));
  if (state == pose::aiming) manim->Play("OnShoot");
}

void PlayerBanner::Trick(std::string_view state) {
  manim->Play("OnShoot");
  anim->Play(state);
}

void BannerPlayer::Read(Attributes& xml) {
  xml.Read("CharacterId", look.CharacterId);
  xml.Read("CupId", look.CupId);
  xml.Read("HeadId", look.HeadId);
  xml.Read("GenderId", look.GenderId);
  xml.Read("GunId", look.GunId);
  xml.Read("HideCup", look.HideCup);
  xml.Read("EyeId", look.EyeId);
  xml.Read("CapaId", look.CapaId);
  xml.Read("WeaponType", look.WeaponType);
  // This attribute fills the evolution, WeaponEnergyLevel, and not the look's field that is called
  // WeaponLevel.
  xml.Read("WeaponLevel", look.WeaponEnergyLevel);
  xml.Read("Hair_ItemId", look.Hair_ItemId);
  xml.Read("PetId", PetId);
  xml.Read("animationMount", animationMount);
  xml.Read("animationPlayer", animationPlayer);
}

void BannerPlayer::OnStart() {
  Build(PetId, look);
  auto& driver = GetObject().Get<PlayerBanner>();
  // aplayer computes its state from these two fields, so they are written before the first pose.
  driver.WeaponType = look.WeaponType;
  driver.mountId = rig.mountId;
  driver.AssignAnim(rig.anim, rig.panim, rig.manim);
  driver.AnimPlayer(animationMount);
  driver.aplayer(animationPlayer);
}

Routine BannerManager::Perform() {
  for (;;) {
    co_await Seconds(2);
    // A banner in a panel that was never shown has no rider yet.
    if (!Awake()) continue;
    auto& playman1 = GetObject().Get<PlayerBanner>();
    playman1.aMountRearing();
    playman1.aplayer(pose::aiming);
    co_await Seconds(1.5f);
    playman1.aMountJump();
  }
}

void GuildBanner::Read(Attributes& xml) {
  xml.Read("FlagId", FlagId);
  xml.Read("BannerId", BannerId);
}

void GuildBanner::LoadStart() {
  GetObject().Get<Sprite>().SetPicture(GuildFlagIcon(GetRuntime().GetAssets(), FlagId, BannerId));
}

}  // namespace craterwind::avatar
