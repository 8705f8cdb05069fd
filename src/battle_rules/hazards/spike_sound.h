// A spike trap that springs at intervals. What the spikes do is a matter of their animation.
#pragma once

#include "battle_protocol/shot_ports.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_rules {

// <SpikeSound isChargeTime="8" ChargeWholeTime="8"/>, beside an animator with the state "Spike".
class SpikeSound final : public net::NetworkBehaviour {
 public:
  void SpikeEmit();

 private:
  void Read(Attributes& xml) override;
  void OnStartServer() override;
  void OnTick() override;

  net::Endpoint<battle_protocol::SpikePort> port{this};
  float isChargeTime = 8;  // seconds until it next springs
  float ChargeWholeTime = 8;
  // The balance's step when it was made: one that comes in later does not change its length.
  float timeMinus = 0;
};

}  // namespace craterwind::battle_rules
