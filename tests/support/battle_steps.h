// The steps of a journey's battle, for tests that are about what comes before or after it.
#pragma once

#include "battle_client/game_manager_rt.h"
#include "net/multiplayer/server_manager.h"
#include "tests/support/journey.h"
#include "tests/support/tactician.h"

namespace craterwind::test {

// Long enough for any battle that fighters played by `Fight` finish.
inline constexpr float longestBattle = 900;

inline void WaitForBattle(Client& player) {
  player.WaitForScene("MapRT", 60);
  player.WaitForText("Round ", 60);
}

// From here on its fighter aims and fires by itself, through its own client.
inline void Fight(Journey& game, Client& player) {
  WaitForBattle(player);
  const auto commands = battle_client::FindBattleScreen(player.GetRuntime())->myMotorRb;
  auto& server = game.hosting->Servers().back()->Service<net::ServerManager>();
  server.Find(commands->GetNetworkObject().Id())->GetObject().Add<Tactician>(commands, Skill{});
}

}  // namespace craterwind::test
