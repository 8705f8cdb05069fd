// The tug of war over the deadly beam in the middle of a map: a side that stands beside it alone
// pushes it toward the other.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::battle_rules {

class GameplayManager;

class TagWar {
 public:
  // `zones` holds the trigger on each side of the beam. An adventure has neither.
  void Attach(Ref<Object> middleBeam, Ref<Object> zones);
  // The beam can be pushed from now on.
  void Begin() { isBeamNob = true; }

  void TagWarEnter(bool isRight);
  void TagWarExit(bool isRight);

  void Tick();
  // After every third round the zones are switched off, until the next begins, and counted anew.
  void EndRound();
  void BeginRound();

 private:
  Ref<Object> beamNob;
  Ref<Object> TagCollider;
  bool isBeamNob = false;
  int TagWarLeft = 0;
  int TagWarRight = 0;
  float BDirection = 0;
  int roundTagTimer = 0;
  bool curentBeamUpdated = false;  // the zones are off, and the beam keeps its direction
};

// Counts its object in its team's zone: a fighter, a caravan or a siege engine.
class TagWarPresence : public Behaviour {
 public:
  void Join(GameplayManager& battle, int ownTeam);
  // For good, as when its object falls.
  void Withdraw();

 private:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDestroy() override { Withdraw(); }
  bool IsOwnZone(const Collider& zone) const;
  void SetInside(bool inside);

  Ref<GameplayManager> referee;
  bool isRight = false;
  bool isTagWarInside = false;
};

}  // namespace craterwind::battle_rules
