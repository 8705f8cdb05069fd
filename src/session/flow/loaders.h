// The behaviours of the scenes that only lead on to another.
#pragma once

#include "session/load_progress.h"

namespace craterwind::session {

// "Loader": goes on to UserAccountManager::SceneName.
class Preloader : public Behaviour {
 private:
  void OnStart() override { Start(Load()); }
  Routine Load();

  Bound<LoadProgress> progress{this, "loadProgress"};
};

// "Empty": ends the session and opens a fresh title screen.
class ResetDataScene : public Behaviour {
 private:
  void OnStart() override;
};

// Goes straight to the town.
class Starter : public Behaviour {
 private:
  void OnStart() override;
};

// Adds the scene "MainMenu" to the one that it is in.
class ApplicationManager : public Behaviour {
 private:
  void OnStart() override;
};

}  // namespace craterwind::session
