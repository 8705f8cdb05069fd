// The turn battle from the town, by taps: one player, five bots.
#include <gmock/gmock.h>

#include "practice/socket_modes/turn_battles.h"
#include "socket_modes/turn/game_manager.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

socket_modes::GameManager& ManagerOf(Client& client) {
  return client.GetRuntime().GetWorld().FindByTag("GameManager")->Get<socket_modes::GameManager>();
}

TEST(TurnBattle, FromTheTownATurnAShotAPassAndTheWayBack) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForScene("TurnBattle");
  ada.WaitForText("Waiting for the other fighters");
  ada.Shot("socket_modes/turn_waiting");
  ada.WaitForText("Battle begins", 15);
  ada.WaitForText("Your turn", 20);
  auto& manager = ManagerOf(ada);
  EXPECT_EQ(manager.myTag, "P1");
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  EXPECT_TRUE(ada.Reads("14"));
  EXPECT_TRUE(ada.Reads("Round 1 · Turn 1"));
  ada.Shot("socket_modes/turn_own");
  ada.Hold("Button5");
  ada.Wait(0.6f);
  ada.Release();
  EXPECT_FALSE(manager.timerOn);
  ada.WaitForText("P4's turn", 15);
  ada.Shot("socket_modes/turn_bot");

  // The next own turn passes.
  ada.WaitForText("Your turn", 60);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  ada.Tap("Pass");
  ada.WaitForText("P4's turn", 10);
}

}  // namespace
}  // namespace craterwind::test
