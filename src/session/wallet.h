// The character's currencies, as the backend last reported them.
#pragma once

#include "engine/core/signal.h"

namespace craterwind::session {

// A service. Only the backend changes the amounts.
struct Wallet {
  int Manager_Gem = 0;
  int Manager_Coin = 0;
  int Manager_Polygon = 0;
  int Manager_Trumphet = 0;
  int ContriPoints = 0;
  int Energy = 0;

  // After an "UpdateInfo" in a menu scene; true asks to count up to the new amounts.
  Signal<bool> changed;
};

}  // namespace craterwind::session
