// Two small behaviours that let an effect's template look after itself.
#pragma once

#include <string>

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

}  // namespace craterwind::fighter_presentation
