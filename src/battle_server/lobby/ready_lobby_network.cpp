/*
 * Passes a member's ready mark on to the whole room, the sender included, and gives a joiner the
 * marks set before it came. Both paths rest on the room's `ready` list, which SetReady updates
 * before it tells anyone.
 */
#include "battle_server/lobby/ready_lobby_network.h"

#include "battle_server/client_instance.h"
#include "battle_server/lobby/lobby_network.h"

namespace craterwind::battle_server {

void ReadyLobbyNetwork::OnCreate() {
  port.On(this, &ReadyLobbyNetwork::SetReady);
  auto& events = GetObject().Get<LobbyNetwork>().events;
  events.OnClientJoinedRoom.Connect(this, &ReadyLobbyNetwork::SendMarks);
}

void ReadyLobbyNetwork::SetReady(const CmdSetReady& request, net::Connection& sender) {
  // The player comes from the connection, not from the request, so a client can mark only itself.
  const Member player = ClientInstance::ReturnClientInstance(sender);
  const RoomHandle room = GetObject().Get<LobbyNetwork>().rooms.ReturnRoomDetails(player);
  if (!room) {
    return GetObject().Get<LobbyNetwork>().Complain(
        sender, "Cannot ready client as they are not in a room.");
  }
  SetListed(room->ready, player, request.ready);
  for (const Member& member : room->MemberIds) {
    port.SendTo(member->Owner(), TargetSetReady{ToWire(player), request.ready});
  }
}

void ReadyLobbyNetwork::SendMarks(RoomDetails& room, ClientInstance& joiner) {
  for (const Member& member : room.ready) {
    port.SendTo(joiner.Owner(), TargetSetReady{ToWire(member), true});
  }
}

}  // namespace craterwind::battle_server
