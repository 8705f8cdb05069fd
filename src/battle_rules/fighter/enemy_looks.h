// Tells clients how to draw a fighter that no player steers. The battle server draws nothing.
#pragma once

#include "battle_protocol/monster_ports.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_rules {

template <class Port>
class EnemyLook final : public net::NetworkBehaviour {
 public:
  // Before the spawn: clients read it only once.
  void Dress(const typename Port::Values& look) { port.Edit() = look; }

 private:
  net::Endpoint<Port> port{this};
};

using EnemyFighter = EnemyLook<battle_protocol::EnemyFighterPort>;  // a bot or a bandit
using EnemyManager = EnemyLook<battle_protocol::EnemyManagerPort>;  // a beast

}  // namespace craterwind::battle_rules
