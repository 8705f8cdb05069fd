// The posed avatar of the menus, and the one-call ways to show a character in a panel.
#pragma once

#include "avatar/avatar_builder.h"

namespace craterwind::avatar {

// Plays a posed avatar. It is on the builder's object, which keeps it bound.
class PlayerManagerPO : public Behaviour {
 public:
  int weaponId = 0;
  int WeaponType = 1;

  void AssignAnim(Ref<Animator> mount, Ref<Animator> body, Ref<Animator> face);
  // Both take a code of pose_code.h without the weapon offset.
  void AnimPlayer(int state);
  void AnimPlayerRear(int state);
  // Stands for a second, then strikes the proud pose.
  void AnimProperPose();
  // Keeps the name plate readable on an avatar that its owner has mirrored.
  void FlipPlayer(bool facingRight);

 private:
  Ref<Animator> anim, panim, manim;
};

// <CharManagerPose isShield="false"/>; the template "avatar/posed" is a whole one.
class CharManagerPose : public AvatarBuilder {
 public:
  bool isShield = false;  // leaves the gender icon and the level shield alone
  Ref<Animator> Manim;    // of a mount shown alone

  // Also gives the driver the look's weapon.
  const FighterRig& IStart(int mountId, const Look& look, int level);
  void IStartPose(int mountId);
  PlayerManagerPO& Driver() const { return GetObject().Get<PlayerManagerPO>(); }

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
};

// Replaces all below `stage` (a ui::Stage's object, or any other) with an idling character without
// a name plate. The tallest hats reach 3.4 units (4.3 mounted), wings and weapons 1.9 to each side
// (2.2 mounted), and a pet 2.0 to the left (2.7):
//   <Stage id="doll" size="300 290" unit="80" origin="0.5 0.95"/>
CharManagerPose& ShowFigure(Object& stage, const Look& look, int mountId = noMount, int petId = 0);

// Replaces all below `stage` with a still face in a disc of radius 1 around the origin:
//   <Stage id="face" size="96 96" unit="48" origin="0.5 0.5"/>
PlayerData& ShowPortrait(Object& stage, const Look& look);

}  // namespace craterwind::avatar
