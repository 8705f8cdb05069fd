/*
 * Takes a test from a new player into a running battle and lets it look at both sides of it. Solo
 * builds an order for Order, which hands it to the practice backend and returns once the battle
 * scene is there; WaitForPlay then waits for the round to begin.
 */
#include "tests/battle_client/battle_game.h"

#include "battle_client/controls/power_meter.h"
#include "engine/scene/world.h"
#include "net/multiplayer/server_manager.h"
#include "practice/battle/battles.h"

namespace craterwind::test {

using battle_protocol::GameMode;

void BattleGame::Order(Client& watcher, practice::BattleOrder order) {
  Backend().Get<practice::Battles>().Order(std::move(order));
  watcher.WaitForScene("MapRT");
}

Client& BattleGame::Solo(GameMode mode, int map) {
  Client& player = NewPlayer("Adaline");
  Order(player, {.mode = mode,
                 .map = map,
                 .teams = {{{&player.Character()}}},
                 .bots = {.count = mode == GameMode::Arena ? 1 : 0},
                 .landName = "Greenmarch",
                 .owner = {.name = "Oakshield"}});
  return player;
}

void BattleGame::WaitForPlay(Client& player) {
  player.WaitForText("Round ", 60);
  player.Step(2);
}

Runtime& BattleGame::Server() const { return *hosting->Servers().back(); }

battle_rules::GameplayManager& BattleGame::Referee() const {
  return *Server().GetWorld().FindByType<battle_rules::GameplayManager>();
}

battle_rules::MotorRB& BattleGame::FighterOf(Client& player) const {
  // The client and the server hold separate objects for one fighter, and the network id joins
  // them, so the player's battle screen must exist first.
  const int id = ScreenOf(player).myMotorRb->GetNetworkObject().Id();
  return Referee().Server().Find(id)->GetObject().Get<battle_rules::MotorRB>();
}

battle_client::GameManagerRT& ScreenOf(Client& player) {
  return *battle_client::FindBattleScreen(player.GetRuntime());
}

void Shoot(Client& player, float power) {
  player.PressKey("1");
  player.Wait(0.2f);
  player.KeyDown("Space");
  // The bar is polled while the key is held, so the power at release may lie slightly above the
  // one asked for.
  player.WaitUntil([&] { return ScreenOf(player).power->Bar().PowerShot >= power; }, 4);
  player.KeyUp("Space");
  player.Step(2);
}

}  // namespace craterwind::test
