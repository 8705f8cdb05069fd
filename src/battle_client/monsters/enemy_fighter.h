// Bandits, soldiers, the escorted caravan and bots: fighters with a figure like a player's, whose
// look comes from the bandit table and not from the backend.
#pragma once

#include "battle_protocol/monster_ports.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_client {

// <EnemyFighter only="client"/>, beside a FighterView.
class EnemyFighter final : public net::NetworkBehaviour {
 private:
  void OnStartClient() override;

  net::Endpoint<battle_protocol::EnemyFighterPort> port{this};
};

// One of them idling in a panel. <EnemyPose BanditsId="3"/>
class EnemyPose final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  int BanditsId = 1;
};

}  // namespace craterwind::battle_client
