#include "battle_client/join/battle_exits.h"

#include <utility>

#include "battle_client/camera/cameraman.h"
#include "battle_client/hud/round_clock.h"
#include "battle_client/join/loading_cover.h"
#include "battle_client/sounds.h"

namespace craterwind::battle_client {
namespace {

constexpr float lootSeconds = 5;
constexpr float warExitSeconds = 1;
constexpr int firstArenaRoundToQuit = 5;

}  // namespace

void BattleExits::OnCreate() {
  quitBtn->clicked.Connect(this, &BattleExits::QuitGame);
  confirmQuitBtn->clicked.Connect(this, &BattleExits::ConfirmQuitGame);
  cancelQuitBtn->clicked.Connect(this, &BattleExits::CancelQuitGame);
  cancelQuitDenyBtn->clicked.Connect(this, &BattleExits::CancelQuitDeny);
  ExitLock->unanswered.Connect(this, &BattleExits::Unanswered);
}

// The outcome is known and the backend has paid for it: there is nothing left to give up, and a
// dialog that warns of a lost reward would tell an untruth.
void BattleExits::GameOver() {
  if (left) return;
  quitBtn->GetObject().Hide();
  QuitPanel->Hide();
  QuitDeny->Hide();
  screen->cover->DismissMilitary();
  StartCease();
  Leave(lootSeconds, "LootGame");
}

void BattleExits::StartCease() {
  Play(sound::CeaseFireClip);
  screen->clock->ShowCeaseFire();
}

void BattleExits::SafeLeavingWar() { Leave(warExitSeconds, "SafeLeavingWar"); }

void BattleExits::LeavingWar() { Leave(warExitSeconds, "LeavingWar"); }

// The backend moves the player on at the first word; a second, from a repeated or late message of
// the battle server, would reach it on the next screen and send the player on from there too.
void BattleExits::Leave(float seconds, std::string event) {
  if (std::exchange(left, true)) return;
  screen->cameraman->StopFollowing();
  leftBy = std::move(event);
  After(seconds, [this] { ExitLock->Ask(leftBy); });
}

// The battle leaves the player no other way on than the next scene, which only the backend sends:
// the way out is asked for again once the give-up has been read.
void BattleExits::Unanswered() {
  After(session::RequestLock::gaveUpSeconds, [this] {
    if (!ExitLock->Held()) ExitLock->Ask(leftBy);
  });
}

bool BattleExits::TooEarlyToQuit() const {
  return screen->GameMode == battle_protocol::GameMode::Arena && !linkLost &&
         screen->clock->CurrentRound() < firstArenaRoundToQuit;
}

void BattleExits::QuitGame() { (TooEarlyToQuit() ? QuitDeny : QuitPanel)->Show(); }

// Closed, not turned into the question: the player asked while it was refused, and a "Leave"
// put under a finger that meant "Fight on" would end a battle by a slip.
void BattleExits::RoundStarted() {
  if (QuitDeny->Shown() && !TooEarlyToQuit()) QuitDeny->Hide();
}

// Under the lock, as the other ways out: on a stalled backend the battle went on under a Leave that
// said nothing, and an end that came meanwhile asked for no loot, the way out being taken.
void BattleExits::ConfirmQuitGame() {
  QuitPanel->Hide();
  Leave(0, "QuitGameForce");
}

}  // namespace craterwind::battle_client
