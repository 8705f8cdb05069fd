// From a room's Start to a fighter that can act, on the game's own clock: a duel against a bot, the
// backend, the battle server and the client together on the in-memory network.
#include "battle_client/game_manager_rt.h"
#include "battle_protocol/fighter_commands.h"
#include "bench/figures.h"
#include "tests/battle_client/battle_game.h"

namespace craterwind::bench {
namespace {

// The waits that the game's own rules hold, in seconds: the backend's bots for a lone room; the
// pre-battle screen's held load and its room check; the battle screen's steps from the address to
// the sign-in and to its fighter's report; the referee's three loading steps and the countdown.
constexpr double botWait = 1;
constexpr double preBattle = 0.2 + 3 + 3;
constexpr double join = 1 + 2 + 1 + 2;
constexpr double opening = 3 + 10;
constexpr double ownWaits = botWait + preBattle + join + opening;

Figures StartToPlay() {
  test::BattleGame game;
  test::Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  ada.Tap("Arena Duel");
  ada.WaitFor("StartFight");
  const double start = ada.GetRuntime().Now();
  ada.Tap("StartFight");
  ada.WaitForScene("MapRT", 60);
  const double battleScene = ada.GetRuntime().Now();
  ada.WaitUntil([&] { return ada.GetRuntime().Logged("Connecting to ") > 0; }, 60);
  const double connecting = ada.GetRuntime().Now();
  ada.WaitForText("Round ", 60);
  ada.WaitUntil([&] { return ada.CanTap("fireBtn"); }, 10);
  const double play = ada.GetRuntime().Now();
  return {{"startToPlay", play - start},
          {"startToBattleScene", battleScene - start},
          {"startToConnection", connecting - start},
          {"startToPlayOverWaits", play - start - ownWaits}};
}
CRATERWIND_BENCHMARK(StartToPlay);

}  // namespace
}  // namespace craterwind::bench
