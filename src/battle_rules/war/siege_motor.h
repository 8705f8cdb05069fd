// A siege engine: a platform on wheels that rolls toward the wall for a while after each push.
#pragma once

#include "battle_rules/map/vehicle.h"
#include "battle_rules/war/war_unit.h"

namespace craterwind::battle_rules {

// What its riders know of it.
class SiegeDeck final : public Vehicle {
 public:
  float GroundSpeed() const override { return speed; }

  float speed = 0;
};

class SiegeMotor final : public WarUnit {
 public:
  // A push during a run starts its time again.
  void RunSiege();
  bool IsMoving() const { return isMove; }

  void sLoadStart(const Ref<net::Connection>& client, int myteam) const override;
  void sForAllLoadStart() const { port.Send(war_message::SiegeForAllLoadStart{State()}); }

  Bound<Object> EnterPoint{this, "EnterPoint"};

 private:
  void OnConfigured() override;
  void OnTick() override;
  void DamageHit(const war_message::sDamageHit& hit) override;
  void SetMoving(bool moving);
  // At rest it is locked in place, so that neither slopes nor riders move it.
  void LockConstrain() const { Constrain(true); }
  void UnLockConstrain() const { Constrain(false); }
  void Constrain(bool locked) const;
  void Stop();

  net::Endpoint<war_message::SiegePort> port{this};
  bool isMove = false;
  float TimeRun = 0;
  // The balance's step when it was made: one that comes in later does not change its run.
  float timeMinus = 0;
};

}  // namespace craterwind::battle_rules
