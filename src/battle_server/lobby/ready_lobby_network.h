// Keeps the members' ready marks and tells their room. The marks never hold a battle back: only a
// client's start button asks for them.
#pragma once

#include "battle_server/lobby/lobby_port.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_server {

class ReadyLobbyNetwork : public net::NetworkBehaviour {
 private:
  void OnCreate() override;
  void SetReady(const CmdSetReady& request, net::Connection& sender);
  void SendMarks(RoomDetails& room, ClientInstance& joiner);

  net::Endpoint<LobbyPort> port{this};
};

}  // namespace craterwind::battle_server
