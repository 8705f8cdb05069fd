#include <gtest/gtest.h>

#include "tests/battle_client/battle_game.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;

TEST(Look, Arena) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Arena, 1);
  ada.Wait(6);
  ada.Shot("battle/loading");
  ada.WaitFor("fireBtn");
  ada.Wait(7.1f);
  ada.Shot("battle/countdown");
  game.WaitForPlay(ada);
  ada.Shot("battle/start");
  Shoot(ada, 0.5f);
  ada.Wait(1);
  ada.Shot("battle/flight");
}

}  // namespace
}  // namespace craterwind::test
