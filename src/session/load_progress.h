// Loads a scene in the background behind a progress bar, for every kind of loader screen.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace craterwind::session {

// The template "session/load_progress" is a whole one.
class LoadProgress : public Behaviour {
 public:
  // To be awaited. It ends when the scene is ready, and holds it back until Activate.
  Routine LoadingSceneRealProgress(std::string sceneName);
  void Activate();
  // In place of the percentage once the load is done: what the screen still waits for.
  void ShowWaiting(std::string text) { loadingText->SetText(std::move(text)); }

 private:
  Bound<ui::Slider> loadingProgbar{this, "loadingProgbar"};
  Bound<ui::Text> loadingText{this, "loadingText"};
  std::shared_ptr<SceneLoad> sceneAO;
};

}  // namespace craterwind::session
