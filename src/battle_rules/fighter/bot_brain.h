// Steers a fighter that has no player, through the same operations that commands reach. Every few
// seconds it looks for a target, and then turns, sets out or shoots: only one of the three.
#pragma once

#include "battle_rules/names.h"
#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace craterwind::battle_rules {

class MotorRB;

class BotBrain {
 public:
  BotBrain(MotorRB& fighter, const battle_server::MonsterKind& type);

  // A bot waits for this, the start of the first round; monsters and friends do not.
  void Wake() { isBotStart = true; }
  void Tick();
  // So that a new wave does not stand with its back to the players until its first search.
  void FaceClosestEnemy();

 private:
  enum class Gait { Inert = -1, Stands = 0, Walks = 1 };

  // Both count the fallen, for as long as their bodies lie there.
  Ref<MotorRB> FindClosestEnemy() const;
  Ref<MotorRB> FindRightEnemy() const;
  // Positive to the right.
  float OffsetOf(const MotorRB& other) const;

  void WalkStopAi() const;
  void Hunt();
  void March();
  void PassPortals() const;
  Routine ShotAi();
  bool TakeAim();
  void Arm();

  MotorRB& fighter;
  const battle_server::MonsterKind& type;
  Gait AI;
  float wrange;       // how far it shoots
  float isCloseTime;  // until the next search
  bool isBotStart;
  Ref<MotorRB> CloseEnemy;
};

}  // namespace craterwind::battle_rules
