// Direct references into a built avatar, for the code that animates, aims and hits it.
#pragma once

#include "avatar/mount_sound_manager.h"
#include "avatar/player_data.h"
#include "engine/animation/animator.h"
#include "engine/draw/drawable.h"

namespace craterwind::avatar {

// Where shots leave: from the saddle when mounted, else from between the feet.
constexpr Vec2 FirePoint(bool mounted) { return mounted ? Vec2{2.13f, 1.35f} : Vec2{1.63f, 2.1f}; }

// It needs no graphics, so the battle server can have one too.
struct FighterRig {
  int mountId = noMount;
  Ref<PlayerData> playerData;
  // The figure. It may be detached from its mount, and then goes on by itself.
  Ref<Object> PlayerFighter;
  // On the figure, and disabled: enable it when the figure is detached.
  Ref<SortingGroup> sortingGroup;

  // The mount, or the unseen carrier. "State" 1, 2, 10, 22; Rearing, Hurt, Jump, Charge, Dead.
  Ref<Animator> anim;
  // The figure. "State" and "FState" (pose_code.h); Idle0-5, Pose0-5, Shoot1-5, Hurt1-5, Dead0-5,
  // FDead0-5, DShield1.
  Ref<Animator> panim;
  // The face. Normal, Talk, Ltalk, Enrage, Shoot, OnShoot, Greedy.
  Ref<Animator> manim;
  Ref<MountSoundManager> mountSoundManager;

  // Turning the pivot leans the figure: from the hips on foot, from the saddle when mounted.
  Ref<Object> barrelPivot, Torso, FirePos;
  Ref<Object> Head;                  // its centre
  Ref<Object> WeaponHand;            // stays shown while WeaponArm is hidden: a bomb goes here
  Ref<Object> WeaponArm, ShieldArm;  // what the two hands hold
  Ref<Object> ChargePos, ChargePos2;
  Ref<Object> Wings;  // on the mount's back, for effects
};

}  // namespace craterwind::avatar
