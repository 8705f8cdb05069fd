// The whole game, with a short way into a battle and a look behind the battle server's curtain.
#pragma once

#include <string>

#include "battle_client/game_manager_rt.h"
#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "practice/battle/battle.h"
#include "tests/support/journey.h"

namespace craterwind::test {

class BattleGame : public Journey {
 public:
  using Journey::Journey;

  // Orders the battle and waits until `watcher` has its battle screen.
  void Order(Client& watcher, practice::BattleOrder order);
  // A player against one bot in an arena, or alone in any other mode.
  Client& Solo(battle_protocol::GameMode mode, int map);
  // Until the player may act.
  void WaitForPlay(Client& player);

  Runtime& Server() const;
  battle_rules::GameplayManager& Referee() const;
  battle_rules::MotorRB& FighterOf(Client& player) const;
};

battle_client::GameManagerRT& ScreenOf(Client& player);
// Loads a shell and holds the fire key until the bar has that power.
void Shoot(Client& player, float power);

}  // namespace craterwind::test
