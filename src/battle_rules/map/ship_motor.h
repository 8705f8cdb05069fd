// A ship whose deck is a battle's ground. Once launched, it patrols between two places.
#pragma once

#include "battle_protocol/war_ports.h"
#include "battle_rules/map/vehicle.h"

namespace craterwind::battle_rules {

// <ShipMotor minMove="-2" maxMove="0" landSpeed="3" direction="-1" launch="0"/>
// The two places are values of its x. `launch` is the wave that it sets out with; without one it
// never patrols.
class ShipMotor final : public Vehicle {
 public:
  // The `launch` of a ship that sets out with the first round.
  static constexpr int withPlay = 0;

  // Its clients show it under sail.
  void SetSail() { port.Edit().State = 1; }
  bool SetsOutWith(int wave) const { return launch == wave; }
  void LaunchIn(float seconds);

  float GroundSpeed() const override { return myMove ? landSpeed * direction : 0; }

 private:
  void Read(Attributes& xml) override;
  void OnTick() override;
  void CheckInput();
  void Movement() const;

  net::Endpoint<battle_protocol::war::ShipPort> port{this};
  float minMove = -2;
  float maxMove = 0;
  float landSpeed = 3;
  float direction = -1;
  int launch = -1;
  bool myMove = false;
};

}  // namespace craterwind::battle_rules
