#include "session/load_progress.h"

#include "engine/core/text.h"

namespace craterwind::session {
namespace {

// A load that is held back reports no more than this.
constexpr float LOAD_READY_PERCENTAGE = 0.9f;

}  // namespace

Routine LoadProgress::LoadingSceneRealProgress(std::string sceneName) {
  co_await Seconds(0.2f);
  sceneAO = GetRuntime().GetWorld().LoadInBackground(sceneName);
  sceneAO->allowActivation = false;
  for (;;) {
    const float progress = sceneAO->Progress();
    // Shown a tenth ahead, so that the bar is full when the held load stops.
    loadingProgbar->Set(progress + 0.1f);
    loadingText->SetText(Grouped(progress * 100 + 10, 2) + "%");
    if (progress >= LOAD_READY_PERCENTAGE) co_return;
    co_await NextFrame();
  }
}

void LoadProgress::Activate() {
  if (sceneAO) sceneAO->allowActivation = true;
}

}  // namespace craterwind::session
