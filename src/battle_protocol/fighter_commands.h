// How the battle screen steers the player's own fighter: <FighterCommands only="client"/>.
#pragma once

#include "battle_protocol/motor_port.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_protocol {

class FighterCommands final : public net::NetworkBehaviour {
 public:
  // It only asks; whatever follows comes back as messages. Send(motor::EndFire{.power = 0.6f})
  template <class Command>
  void Send(const Command& command) const {
    static_assert(motor::Port::kinds[motor::Port::IdOf<Command>()] == net::CallKind::OwnerRequest);
    port.Send(command);
  }

 private:
  net::Endpoint<motor::Port> port{this};
};

}  // namespace craterwind::battle_protocol
