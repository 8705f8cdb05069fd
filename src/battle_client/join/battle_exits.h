// The ways out of a battle. Each only tells the backend, which decides where the player goes next.
#pragma once

#include <string>

#include "battle_client/screen_part.h"
#include "engine/ui/button.h"
#include "session/hub/request_lock.h"

namespace craterwind::battle_client {

class BattleExits final : public ScreenPart {
 public:
  void GameOver();
  void SafeLeavingWar();
  void LeavingWar();
  void ConfirmQuitGame();
  // The link to the battle server ended while the battle went on: no outcome will come over it,
  // and the round clock has stopped, so the way out no longer waits for a round.
  void LinkLost() {
    linkLost = true;
    RoundStarted();
  }
  // The refusal to leave an arena early says "before round 5": it closes once that no longer holds.
  void RoundStarted();
  // Whether a way out has been reported to the backend.
  bool Left() const { return left; }

 private:
  void OnCreate() override;
  void StartCease();
  void QuitGame();
  bool TooEarlyToQuit() const;
  void CancelQuitGame() { QuitPanel->Hide(); }
  void CancelQuitDeny() { QuitDeny->Hide(); }
  void Leave(float seconds, std::string event);
  // At a give-up of the way out's lock.
  void Unanswered();

  Bound<ui::Button> quitBtn{this, "quitBtn"};
  Bound<Object> QuitPanel{this, "QuitPanel"};
  Bound<ui::Button> confirmQuitBtn{this, "confirmQuitBtn"};
  Bound<ui::Button> cancelQuitBtn{this, "cancelQuitBtn"};
  Bound<Object> QuitDeny{this, "QuitDeny"};
  Bound<ui::Button> cancelQuitDenyBtn{this, "cancelQuitDenyBtn"};
  Bound<session::RequestLock> ExitLock{this, "ExitLock"};

  // One way out has been reported to the backend.
  bool left = false;
  std::string leftBy;  // the event of the way out that the lock asks for
  bool linkLost = false;
};

}  // namespace craterwind::battle_client
