// The hub's currency bar.
#pragma once

#include <array>

#include "engine/ui/text.h"

namespace craterwind::session {

class MoneyManager : public Behaviour {
 private:
  struct Counter {
    // The wallet amount last seen, which a running count may not have reached yet.
    int old = 0;
    RoutineHandle counting;
  };

  void OnCreate() override;
  void LoadStart(bool isAnim);
  Routine CountUp(Ref<ui::Text> text, int from, int to) const;
  Routine Blink() const;

  Bound<Object> MoneyPanel{this, "MoneyPanel"};
  // Matched by index to the currencies table, so both need the same length.
  std::array<Counter, 5> counters;
};

}  // namespace craterwind::session
