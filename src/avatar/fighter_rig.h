// Direct references into a built avatar, for the code that animates, aims and hits it.
#pragma once

#include <array>

#include "avatar/mount_sound_manager.h"
#include "avatar/player_data.h"
#include "engine/animation/animator.h"
#include "engine/draw/drawable.h"

namespace craterwind::avatar {

// All of it is there on the battle server too, but for `caravanAnim`.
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
  // The circling shields. Shieldmove, EndShield.
  Ref<Animator> sanim;
  // The wagon of a CharManagerDm with a caravan. "State" 1, 2.
  Ref<Animator> caravanAnim;
  Ref<MountSoundManager> mountSoundManager;

  // No animation turns the pivot or moves the fire point, so the rules can rely on both.
  Ref<Object> barrelPivot, Torso, FirePos;
  Ref<Object> WeaponArm, ShieldArm;  // what the two hands hold
  Ref<Object> ChargePos, ChargePos2;
  Ref<Object> Wings;  // on the mount's back, for effects

  // These start hidden.
  Ref<Object> FireEffect;
  std::array<Ref<Object>, 5> BombType;  // 1 ice, 2 fire, 3 stun, 4 plain; 0 is empty
  Ref<Object> DarkObj, StunObj, PoisonObj, BurnObj, SleepObj, ConfuseObj, TargetObj;
  Ref<Object> ShieldMain;
  std::array<Ref<Object>, 4> ShieldC;  // below ShieldMain, each with a trigger
};

}  // namespace craterwind::avatar
