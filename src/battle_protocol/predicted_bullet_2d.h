// A bullet that every side flies by itself from one starting velocity, and stops at the same tick.
#pragma once

#include "battle_protocol/shot_ports.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_protocol {

// <PredictedBullet2D/> on both sides, beside a Body.
class PredictedBullet2D final : public net::NetworkBehaviour {
 public:
  // On the battle server.
  void SetStartingForce(Point value);
  void SetVelocity(Point value);

 private:
  void OnStartServer() override;
  void OnStartClient() override;
  void OnValuesChanged() override { SetVelocity(port.Values().startingForce); }
  void OnTick() override;

  net::Endpoint<PredictedBulletPort> port{this};
  int ticksLeft = 0;
};

}  // namespace craterwind::battle_protocol
