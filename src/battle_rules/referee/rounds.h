// The rounds of a battle: their clock, their wind, and the beams that close an arena.
#pragma once

#include "battle_protocol/referee_port.h"
#include "engine/scene/routine.h"

namespace craterwind::inline engine {
class Object;
}

namespace craterwind::battle_rules {

class GameplayManager;

class Rounds {
 public:
  explicit Rounds(GameplayManager& referee) : referee(referee) {}

  void StartGameRound();
  void Tick();
  // An attacker has entered the war, so it is not abandoned.
  void NoteAttacker() { attackCounter = 0; }

  // From 1; 0 before the first.
  int Round() const { return round; }
  bool OutOfRounds() const;
  // The round under way, its seconds left and its wind.
  battle_protocol::referee::RoundTarget State() const {
    return {round, gameCountDown, windForce, windDirect};
  }
  bool AttackersGone() const;

 private:
  Routine BeepTimer();
  void DrawWind();
  void SpawnBeam();
  static Routine BeamMove(Ref<Object> beam);

  GameplayManager& referee;
  int round = 0;
  bool isRound = false;
  float gameCountDown = 0;  // whole seconds left
  float windSeconds = 0;    // the part of the current second that has passed
  float windForce = 0;
  int windDirect = 0;
  int attackCounter = 0;  // rounds of a war that began without an attacker
};

}  // namespace craterwind::battle_rules
