// The turn battle's clock: the own turn's countdown, a pass, a turn that runs out, and the controls
// that a turn lends the own fighter and takes back.
#include <cstdint>
#include <string>

#include "engine/device/audio.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/turn/game_manager.h"

namespace craterwind::socket_modes {
namespace {

constexpr std::string_view TickClip = "battle/tick";
constexpr int countdownFrom = 14;
// The own turn's end says so at once: "Your turn" would stand until the backend gives the next.
constexpr const char* timesUpWord = "Time's up";
constexpr const char* passedWord = "Turn passed";
constexpr int amberFrom = 10, amberTo = 6, redFrom = 5;
// The backend gives the next turn 2.5 s after a pass: only a longer wait is worth a word.
constexpr float passAnswerSeconds = 3;

}  // namespace

void GameManager::StartTimer() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Show();
  TimerObj->Show();
  TimerIe.Stop();
  TimerIe = Start(Countdown());
}

Routine GameManager::Countdown() {
  timerOn = true;
  int value = countdownFrom;
  ShowCountdown(value);
  for (;;) {
    co_await Seconds(1);
    if (value <= 0) {
      // A countdown that runs out ends the turn like a pass: a later fall must not pass again.
      timerOn = false;
      banner->SetText(timesUpWord);
      passOut();
      co_return;
    }
    ShowCountdown(--value);
  }
}

void GameManager::ShowCountdown(int value) {
  constexpr std::uint8_t alpha = 155;
  Color colour{255, 255, 255, alpha};
  if (value <= amberFrom && value >= amberTo) colour = {255, 195, 0, alpha};
  if (value <= redFrom) {
    colour = {255, 0, 0, alpha};
    Service<Audio>().Play(TickClip);
  }
  Timertxt->SetColor(colour);
  Timertxt->SetText(std::to_string(value));
}

void GameManager::StopTimer() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Hide();
  TimerObj->Hide();
  if (timerOn) {
    TimerIe.Stop();
    timerOn = false;
  }
}

void GameManager::PassTimer() {
  if (!timerOn) return;
  TimerIe.Stop();
  timerOn = false;
  banner->SetText(passedWord);
  passOut();
}

void GameManager::passOut() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Hide();
  TimerObj->Hide();
  Timertxt->SetText("");
  DisableControl();
  if (!myPlayerManager) return;
  myPlayerManager->StopMovingx();
  myPlayerManager->LockPlayer();
  myPlayerManager->DummyShooting();
  // A pass is answered by the next turn.
  After(passAnswerSeconds, [this, asked = turnsGiven] {
    if (turnsGiven == asked && !over && !LeaveLock->Held()) TurnLock->Hold();
  });
}

void GameManager::TimesOut(const std::string& playerTag) {
  if (playerTag != myTag) return;
  banner->SetText(timesUpWord);
  Timertxt->SetText("");
  DisableControl();
  if (IsAlive(playerTag) && myPlayerManager) {
    myPlayerManager->StopMovingx();
    // A charge that the backend's clock cut short: FIRE, locked, would let go of nothing.
    myPlayerManager->DropCharge();
    myPlayerManager->LockPlayer();
  }
  StopTimer();
}

void GameManager::DisableControl() {
  if (myPlayerManager) myPlayerManager->DisableMoveBtnB1();
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass"))
    pass->Get<ui::Button>().SetInteractable(false);
}

void GameManager::EnableControl() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass"))
    pass->Get<ui::Button>().SetInteractable(true);
  if (myPlayerManager) myPlayerManager->EnableMoveBtnB1();
}

}  // namespace craterwind::socket_modes
