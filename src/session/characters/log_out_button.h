// The way back from the screens that make and choose a character, which come after the server's
// Enter: the line is already open there, so it is let go before the log-out returns to the title.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::session {

// Sits beside a "logOutBtn" of its screen.
class LogOutButton : public Behaviour {
 private:
  void OnCreate() override;
};

}  // namespace craterwind::session
