// The rule of every power bar: it rises a step a tick until it reaches its top, falls back at the
// same speed, and then stands still. The hosted battle's bar ticks with the battle server and the
// socket fighters' with their own waits; both are this.
#pragma once

#include <algorithm>

namespace craterwind::common {

struct PowerBar {
  enum class Step { None, Rose, Fell };

  float ShotSpeedMeter = 0;  // power a step
  float maxRange = 10;       // the top overshoots it by less than a step
  // The hosted battle's bar stops at 0, since a power below it would fire backwards; a socket
  // fighter's ends on the step that takes it to 0 or just below, and sends that.
  bool floorAtZero = true;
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
    PowerShot -= ShotSpeedMeter;
    if (floorAtZero) PowerShot = std::max(PowerShot, 0.0f);
    return Step::Fell;
  }

  // Whether a tick would still change it.
  bool Moving() const { return isStartFiring && (!firingBlock || PowerShot > 0); }

  void Stop() {
    isStartFiring = firingBlock = false;
    PowerShot = 0;
  }
};

}  // namespace craterwind::common
