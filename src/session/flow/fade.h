// The dark overlay through which the title and the server choice come and go.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace craterwind::session {

// Fades in as it starts. The template "session/fade" is a whole one.
class Fade : public Behaviour {
 public:
  // Darkens the screen and goes to that scene through the loader.
  void ToEndRound(std::string sceneName);

 private:
  void OnStart() override { fading = Start(ToStartRound()); }
  Routine ToStartRound();
  Routine Leave(std::string sceneName);

  RoutineHandle fading;
};

}  // namespace craterwind::session
