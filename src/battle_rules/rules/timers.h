// The clocks of a fighter. Each moves by the same step on every server tick.
#pragma once

#include <algorithm>

namespace craterwind::battle_rules {

// A flag that clears itself.
class Timer {
 public:
  void Start(float seconds) {
    running = true;
    left = seconds;
  }
  // Whether it was running.
  bool Stop();
  // Whether this step ended it.
  bool Advance(float step);

  explicit operator bool() const { return running; }
  float Left() const { return left; }

 private:
  bool running = false;
  float left = 0;
};

// Beats each time that its steps add up to a period, and drops the remainder.
class Pulse {
 public:
  explicit Pulse(float period) : period(period) {}

  bool Advance(float step);
  void Reset() { sum = 0; }

 private:
  float period;
  float sum = 0;
};

// Burn or poison: an amount dealt at intervals for as long as it lasts.
struct DamageOverTime {
  // On top of a running one, the stronger amount and the longer time win, each by itself.
  void Apply(float newAmount, float seconds) {
    amount = time ? std::max(amount, newAmount) : newAmount;
    time.Start(time ? std::max(time.Left(), seconds) : seconds);
  }

  float amount = 0;
  Timer time;
  Pulse beat{1.5f};
};

// The wait before a special may be used again, counted in whole seconds for its owner to watch.
class CoolDown {
 public:
  void Start(float seconds) {
    ready = false;
    left = whole = seconds;
  }
  // Whether a second has passed with this step.
  bool Advance(float step);

  bool Ready() const { return ready; }
  float Left() const { return left; }
  float Whole() const { return whole; }

 private:
  bool ready = true;
  float left = 0;
  float whole = 0;
  Pulse second{1};
};

}  // namespace craterwind::battle_rules
