/*
 * Moves the clocks by the steps that their owner hands in; nothing here reads the time itself.
 */
#include "battle_rules/rules/timers.h"

#include <utility>

namespace craterwind::battle_rules {

bool Timer::Stop() {
  left = 0;
  return std::exchange(running, false);
}

bool Timer::Advance(float step) {
  if (!running) return false;
  left -= step;
  return left <= 0 && Stop();
}

bool Pulse::Advance(float step) {
  sum += step;
  if (sum < period) return false;
  Reset();
  return true;
}

bool CoolDown::Advance(float step) {
  if (ready || !second.Advance(step)) return false;
  left -= 1;
  // A wait of 2.5 is ready at the third beat, when left falls to -0.5.
  ready = left <= 0;
  return true;
}

}  // namespace craterwind::battle_rules
