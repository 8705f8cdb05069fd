// Shows a newcomer the controls: step by step on the tutorial map, and elsewhere with one hint
// that stays until the player's first shot on this machine. A shot fired without a load brings
// it back for a moment.
#pragma once

#include "battle_client/screen_part.h"
#include "engine/ui/widget.h"

namespace craterwind::battle_client {

class Tutorial final : public ScreenPart {
 public:
  // The steps bring them back.
  void HideControls();
  void ShowTutorial(int step);

  void ShowShotHint() { shotHint->Show(!guided && !dismissed); }
  void HideShotHint() { shotHint->Hide(); }
  // The shot hint, hidden until a refusal or a newcomer's first fight shows it.
  void NameAhead() { shotHint->Find<ui::Widget>()->NameAhead(); }
  // A loaded shot has been let go: the hint has taught what it could.
  void ShotFired();
  // The battle is over: nothing is left to teach.
  void Dismiss();

 private:
  void OnStart() override;
  Routine DelayHide();

  RoutineHandle reminder;
  bool dismissed = false;
  bool guided = false;
  Bound<Object> LeftController{this, "LeftController"};
  Bound<Object> MiddleController{this, "MiddleController"};
  Bound<Object> RightController{this, "RightController"};
  Bound<Object> walkHand{this, "walkHand"};
  Bound<Object> loadHand{this, "loadHand"};
  Bound<Object> fireHand{this, "fireHand"};
  Bound<Object> shotHint{this, "shotHint"};
};

}  // namespace craterwind::battle_client
