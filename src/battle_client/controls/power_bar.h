// The rule of the power bar: it rises a step a tick to the weapon's range, falls back at the same
// speed, and stays empty.
#pragma once

#include <algorithm>

namespace craterwind::battle_client {

struct PowerBar {
  enum class Step { None, Rose, Fell };

  float ShotSpeedMeter = 0;  // power a step
  float maxRange = 10;       // the top overshoots it by less than a step
  float PowerShot = 0;
  bool isStartFiring = false;
  bool firingBlock = false;  // it has been at the top

  void Start() {
    firingBlock = false;
    isStartFiring = true;
  }

  Step Tick() {
    if (!isStartFiring) return Step::None;
    if (!firingBlock) {
      PowerShot += ShotSpeedMeter;
      firingBlock = PowerShot >= maxRange;
      return Step::Rose;
    }
    if (PowerShot <= 0) return Step::None;
    // A power below zero would fire backwards.
    PowerShot = std::max(PowerShot - ShotSpeedMeter, 0.0f);
    return Step::Fell;
  }

  void Stop() {
    isStartFiring = firingBlock = false;
    PowerShot = 0;
  }
};

}  // namespace craterwind::battle_client
