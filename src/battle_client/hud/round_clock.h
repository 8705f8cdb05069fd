// The countdown to the battle, the clock of its rounds, and the banners that open and close it.
#pragma once

#include "battle_client/screen_part.h"
#include "engine/animation/animator.h"
#include "engine/ui/text.h"

namespace craterwind::battle_client {

class RoundClock final : public ScreenPart {
 public:
  // 0 before the first.
  int CurrentRound() const { return round; }

  void CountdownFeed(float seconds);
  // Its clock shows once the fight begins, and its digits tick from the first second.
  void NameAhead();
  void GameStart();
  void ShowUrTurn();
  void ShowRoundTimer() { RoundTimerObj->Show(); }
  void TimerStart(int newRound, float seconds);
  void TimerBeep(float seconds);
  // For a battle in turns: forgets the shots of the last one.
  void ResetBomb() const;
  // The war's waiting bar goes with it: nobody is waited for any more. So does the word of why a
  // war ended, which stands where the banner comes.
  void ShowCeaseFire();
  // A war that its time or its attackers ended waits for nobody, though its outcome comes later.
  void EndWait();
  bool WaitEnded() const { return waitEnded; }

 private:
  int round = 0;
  bool namedAhead = false;  // during the countdown
  bool waitEnded = false;
  Bound<Animator> TimerObj{this, "TimerObj"};
  Bound<ui::Text> Timertxt{this, "Timertxt"};
  Bound<Object> RoundTimerObj{this, "RoundTimerObj"};
  Bound<ui::Text> RoundText{this, "RoundText"};
  Bound<ui::Text> TimerText{this, "TimerText"};
  Bound<Object> urTurnPos{this, "urTurnPos"};
  Bound<Object> WarWaits{this, "WarWaits"};
  Bound<Object> WarOver{this, "WarOver"};
};

}  // namespace craterwind::battle_client
