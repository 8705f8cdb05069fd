/*
 * Steps show the controls one after another, each later step hiding the hint before it. A separate
 * shot hint appears at the start until a saved setting records a shot. Neither flag is ever
 * cleared: guided keeps the shot hint hidden, and dismissed also blocks the steps.
 */
#include "battle_client/hud/tutorial.h"

#include "engine/device/settings.h"

namespace craterwind::battle_client {
namespace {

enum class Step { Walk = 0, Load = 1, Fire = 2, Fired = 3 };

constexpr float reloadSeconds = 2;
constexpr std::string_view shotLearned = "ShotHintLearned";

}  // namespace

void Tutorial::OnStart() {
  if (Service<Settings>().GetInt(shotLearned) == 0) ShowShotHint();
}

void Tutorial::ShotFired() {
  HideShotHint();
  auto& settings = Service<Settings>();
  if (settings.GetInt(shotLearned) != 0) return;
  settings.SetInt(shotLearned, 1);
  settings.Save();
}

void Tutorial::HideControls() {
  guided = true;
  HideShotHint();
  LeftController->Hide();
  MiddleController->Hide();
  RightController->Hide();
}

void Tutorial::ShowTutorial(int step) {
  if (dismissed) return;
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
      reminder.Stop();
      reminder = Start(DelayHide());
      break;
  }
}

// Reminds the player to load, unless that has been done by then.
Routine Tutorial::DelayHide() {
  co_await Seconds(reloadSeconds);
  // If step 2 came within the 2 seconds, fireHand is up and loadHand stays hidden.
  loadHand->Show(!fireHand->Shown());
}

void Tutorial::Dismiss() {
  dismissed = true;
  // DelayHide does not look at dismissed, so a pending one would show loadHand again.
  reminder.Stop();
  for (Object* hint : {&*walkHand, &*loadHand, &*fireHand, &*shotHint}) hint->Hide();
}

}  // namespace craterwind::battle_client
