// Decorations: a rider who shows off in a loop (the template "avatar/banner"), and a guild's flag.
#pragma once

#include "avatar/avatar_builder.h"

namespace craterwind::avatar {

// Plays a banner's rider. States are the codes of pose_code.h without the weapon offset.
class PlayerBanner : public Behaviour {
 public:
  int WeaponType = 1;
  int mountId = noMount;

  void AssignAnim(Ref<Animator> mount, Ref<Animator> body, Ref<Animator> face);
  void AnimPlayer(int state);
  // The rider alone.
  void aplayer(int state);
  void aMountRearing() { Trick("Rearing"); }
  void aMountHurt() { Trick("Hurt"); }
  void aMountJump() { Trick("Jump"); }

 private:
  void Trick(std::string_view state);

  Ref<Animator> anim, panim, manim;
};

// Builds its rider when it starts, from attributes named like the fields of Look and like its own.
// <BannerPlayer CharacterId="33" GunId="3" WeaponLevel="6" PetId="2" animationPlayer="1"/>
class BannerPlayer : public AvatarBuilder {
 private:
  void Read(Attributes& xml) override;
  void OnStart() override;

  Look look{.WeaponEnergyLevel = 6};
  int PetId = noMount;  // the mount
  int animationMount = 1;
  int animationPlayer = 1;
};

// Keeps the PlayerBanner on its object rearing and jumping.
class BannerManager : public Behaviour {
 private:
  void OnCreate() override { Start(Perform()); }
  Routine Perform();
};

// Paints the Sprite on its object. <GuildBanner FlagId="0" BannerId="0"/>
class GuildBanner : public Behaviour {
 public:
  int FlagId = 0;
  int BannerId = 0;

  void LoadStart();

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override { LoadStart(); }
};

}  // namespace craterwind::avatar
