// Tells the backend that a menu scene has started.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::session {

// <MenuManager/>
class MenuManager : public Behaviour {
 private:
  void OnStart() override { OnSignIn(); }
  void OnSignIn() const;
};

}  // namespace craterwind::session
