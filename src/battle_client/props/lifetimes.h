// Small behaviours that decide how long an object lasts.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/slider.h"

namespace craterwind::battle_client {

// <DestroyObject delayx="2"/>: seconds after its creation.
class DestroyObject final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  float delayx = 2;
};

// <DestroySmoke delay="0"/>: seconds after the first state of the animator beside it has ended.
class DestroySmoke final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnStart() override;

  float delay = 0;
};

// Keeps the first object that has it through scene loads; while that lives, any other goes.
class DontDestroyI final : public Behaviour {
 private:
  void OnCreate() override;
};

// The bar of a timed shield. It tells the backend when the time is up, and removes nothing.
// <BShieldManager sid="" ShieldTime="10"/>
class BShieldManager final : public Behaviour {
 public:
  std::string sid;

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override { Start(ShieldTimer()); }
  Routine ShieldTimer();

  float ShieldTime = 10;
  Bound<ui::Slider> HealthLsider{this, "HealthLsider"};
};

}  // namespace craterwind::battle_client
