/*
 * Clears the overlay step by step when a scene starts, or darkens it at once before leaving for
 * another.
 */
#include "session/flow/fade.h"

#include "engine/ui/widget.h"
#include "session/scene_flow.h"

namespace craterwind::session {
namespace {

constexpr float stepSeconds = 0.01f;
constexpr int steps = 100;

}  // namespace

void Fade::ToEndRound(std::string sceneName) {
  // A fade-in still running would go on lowering alpha and finally hide the overlay.
  fading.Stop();
  fading = Start(Leave(std::move(sceneName)));
}

Routine Fade::ToStartRound() {
  for (int left = steps; left > 0; --left) {
    GetObject().alpha = static_cast<float>(left) / steps;
    co_await Seconds(stepSeconds);
  }
  Hide();
}

Routine Fade::Leave(std::string sceneName) {
  co_await Seconds(stepSeconds);
  GetObject().alpha = 1;
  GetObject().Get<ui::Widget>().blocks = true;
  Show();
  co_await Seconds(0.5f);
  Service<SceneFlow>().GoTo(sceneName);
}

}  // namespace craterwind::session
