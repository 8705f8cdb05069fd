#include "battle_client/hud/round_clock.h"

#include <utility>

#include "battle_client/camera/cameraman.h"
#include "battle_client/hud/pop.h"
#include "battle_client/hud/tutorial.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/sounds.h"
#include "engine/core/text.h"
#include "engine/draw/foreshow.h"
#include "session/user_account_manager.h"

namespace craterwind::battle_client {
namespace {

constexpr float lastSeconds = 5;
constexpr Color alarm{255, 0, 0};

}  // namespace

void RoundClock::CountdownFeed(float seconds) {
  if (seconds <= lastSeconds) {
    Play(sound::TickClip);
    Timertxt->SetColor(alarm);
  }
  Timertxt->SetText(Shortest(seconds));
  if (!std::exchange(namedAhead, true)) screen->NameAhead();
  TimerObj->Show();
  TimerObj->PlayFromStart("Pop");
}

void RoundClock::NameAhead() {
  TimerText->NameTypeAhead(Foreshow::countCharacters);
  RoundText->NameTypeAhead("Round 0123456789");
  // Its face, which pops in as the fight begins.
  if (auto* clock = RoundTimerObj->Find<ui::Widget>()) clock->NameAhead(popLeast, popMost);
  // The banners of the fight's start and end, which pop over the same span, each laid out hidden
  // where it will show and dropped. Their lines, large and never another text, are kept whole.
  for (const char* text : {"Fight!", "Cease fire!"}) {
    Object& banner = urTurnPos->Instantiate("battle_client/banner", {{"text", text}});
    // At rest, whatever its animator's first pose.
    banner.scale = {1, 1};
    banner.Hide();
    if (auto* stack = banner.Find<ui::Widget>()) {
      stack->NameAhead(popLeast, popMost, Foreshow::Kept::Whole);
    }
    banner.Destroy();
  }
}

void RoundClock::GameStart() {
  TimerObj->Hide();
  Play(sound::MyTurnClip);
  screen->cameraman->StartNow();
  ShowUrTurn();
}

void RoundClock::ShowUrTurn() {
  Play(sound::MyTurnClip);
  urTurnPos->Instantiate("battle_client/banner", {{"text", "Fight!"}});
}

void RoundClock::TimerStart(int newRound, float seconds) {
  round = newRound;
  RoundText->SetText(fmt::format("Round {}", round));
  TimerBeep(seconds);
  // A war has no countdown at whose end the clock would be shown.
  if (IsWar(screen->GameMode)) ShowRoundTimer();
  if (screen->exits) screen->exits->RoundStarted();
}

void RoundClock::TimerBeep(float seconds) { TimerText->SetText(Shortest(seconds)); }

void RoundClock::ResetBomb() const {
  auto& session = Service<session::UserAccountManager>();
  session.BombaActive = session.Nexturn = false;
  session.BombCount = session.reBombCount = 0;
}

void RoundClock::EndWait() {
  waitEnded = true;
  WarWaits->Hide();
}

void RoundClock::ShowCeaseFire() {
  EndWait();
  TimerObj->Hide();
  WarOver->Hide();
  screen->tutorial->Dismiss();
  urTurnPos->Instantiate("battle_client/banner", {{"text", "Cease fire!"}, {"state", "stay"}});
}

}  // namespace craterwind::battle_client
