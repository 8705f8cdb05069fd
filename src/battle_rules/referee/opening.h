// From spawned fighters to the first round: ready reports, loading and the countdown.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace craterwind::battle_rules {

class GameplayManager;
class MotorRB;

class Opening {
 public:
  explicit Opening(GameplayManager& referee) : referee(referee) {}

  // Once for each player. Loading begins when all have reported, or a little after the first once
  // every member of the room has a fighter (or has waited long enough for one).
  void ImReady(MotorRB& fighter);
  // A war waits for nobody: its players load one by one into rounds that already run.
  Routine StartWar();
  // A player whose fighter comes after the loading has begun is shown the battle on its own.
  void Arrived(MotorRB& fighter);

 private:
  bool Awaited() const;
  void TimeStart();
  Routine DelayForceStart();
  Routine StartLoad();
  void HandOutAndLineUp();
  void RaiseBeam();
  Routine onCountdown(int seconds);
  void ReleasePlayers();
  Routine TimeStartWar(Ref<MotorRB> fighter);
  Routine CatchUp(Ref<MotorRB> fighter);

  GameplayManager& referee;
  int PlayerReady = 0;
  bool loading = false;
};

}  // namespace craterwind::battle_rules
