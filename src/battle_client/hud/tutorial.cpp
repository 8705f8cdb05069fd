#include "battle_client/hud/tutorial.h"

namespace craterwind::battle_client {
namespace {

enum class Step { Walk = 0, Load = 1, Fire = 2, Fired = 3 };

constexpr float reloadSeconds = 2;

}  // namespace

void Tutorial::HideControls() {
  guided = true;
  HideShotHint();
  LeftController->Hide();
  MiddleController->Hide();
  RightController->Hide();
}

void Tutorial::ShowTutorial(int step) {
  switch (Step{step}) {
    case Step::Walk:
      LeftController->Show();
      walkHand->Show();
      break;
    case Step::Load:
      walkHand->Hide();
      loadHand->Show();
      RightController->Show();
      MiddleController->Show();
      break;
    case Step::Fire:
      loadHand->Hide();
      fireHand->Show();
      break;
    case Step::Fired:
      fireHand->Hide();
      // Unless the player has loaded again by then.
      After(reloadSeconds, [this] { loadHand->Show(!fireHand->Shown()); });
      break;
  }
}

}  // namespace craterwind::battle_client
