// Small behaviours that let a template look after itself and its sounds.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace craterwind::fighter_presentation {

// Destroys its object that many seconds after its creation; 0 is never.
// <SelfDestruct selfdestruct_in="4"/>
class SelfDestruct final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  float selfdestruct_in = 4;
};

// Plays a sound whenever its object appears; `whileShown` cuts it off when the object goes.
// <WakeSound sound="fighter/heal"/>
class WakeSound final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnWake() override;
  void OnSleep() override;

  std::string sound;
  bool whileShown = false;
};

// A hauled cart's rumble, from its animation's event "RunSound" until "StopSound". It is heard
// where it rolls, as a mount's steps are: a battle's carts would otherwise all be heard at once.
// <WagonManager WagonClip="fighter/cart"/>
class WagonManager final : public Behaviour {
 public:
  void RunSound();
  void StopSound();

 private:
  void Read(Attributes& xml) override;
  void OnAnimationEvent(std::string_view event) override;

  std::string WagonClip;
};

}  // namespace craterwind::fighter_presentation
