// Turns the events of a mount's animations into footsteps, growls and dust.
#pragma once

#include <string>
#include <string_view>

#include "engine/draw/effects.h"
#include "engine/scene/behaviour.h"

namespace craterwind::avatar {

// <MountSoundManager Footstep1="avatar/hoof1" Footstep2="…" MouthSound1="…" MouthSound2="…"
//                    MouthSound3="…"/>
class MountSoundManager : public Behaviour {
 public:
  bool facingRight = true;
  int BattleType = 0;  // 0 outside battles
  // The fighter in a battle: the dust follows its facing, and fades with it.
  Ref<Object> PlayMan;

 private:
  void Read(Attributes& xml) override;
  void OnAnimationEvent(std::string_view event) override;
  void DustInst();

  std::string Footstep1, Footstep2, MouthSound1, MouthSound2, MouthSound3;
  Bound<Particles> Dustrail{this, "DustrailTrans"};
};

}  // namespace craterwind::avatar
