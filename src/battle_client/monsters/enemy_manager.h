// A beast: a fighter with a body of its own in place of a figure.
#pragma once

#include "battle_protocol/monster_ports.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_client {

// <EnemyManager only="client"/>, beside a FighterView.
class EnemyManager final : public net::NetworkBehaviour {
 private:
  void OnStartClient() override;

  net::Endpoint<battle_protocol::EnemyManagerPort> port{this};
};

}  // namespace craterwind::battle_client
