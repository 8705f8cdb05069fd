// Brings fighters into the battle: players, an arena's bots, and an adventure's waves and friends.
#pragma once

#include "battle_rules/rules/stats.h"

namespace craterwind::battle_server {
class ClientInstance;
}

namespace craterwind::battle_rules {

class GameplayManager;
class MotorRB;
struct EnemySheet;

class Spawner {
 public:
  explicit Spawner(GameplayManager& referee) : referee(referee) {}

  void SpawnPlayer(battle_server::ClientInstance& client);
  // As many as the room asks for, and as strong as the players who have entered make them.
  void SpawnBots();
  // With the friends of an escort.
  void SpawnFirstWave();
  void SpawnNextWave();
  // The friend of an escort has passed a portal.
  void NextWaveType1();

  // From 1; 0 before the countdown.
  int CurrentWave() const { return currentWave; }
  bool OnLastWave() const;

 private:
  void SpawnBot(int number);
  void SpawnWave();
  void SpawnFriend();
  void SpawnEnemy(const EnemySheet& sheet, int x);
  // Set up, but still to be dressed and spawned.
  MotorRB& MakeEnemy(const EnemySheet& sheet, float x, bool humanLike);

  GameplayManager& referee;
  BotStatPool botStats;
  int currentWave = 0;
};

}  // namespace craterwind::battle_rules
