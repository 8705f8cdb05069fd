// Loads a started room's game scene, hands the room to its referee, and brings the members in.
#pragma once

#include "battle_server/lobby/lobby_port.h"
#include "battle_server/lobby/room_registry.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::net {
struct LoadEnd;
}

namespace craterwind::battle_server {

class LobbyNetwork;
class Referee;

// Null until the room's scene has loaded, and for a scene without one among its roots.
Referee* FindReferee(const RoomDetails& room);

class RoomScenes : public net::NetworkBehaviour {
 public:
  // On the battle server alone; those who are members when it ends follow.
  void Load(const RoomHandle& room) const;
  // For a member who comes later. While the server still loads there is nothing to do.
  void LoadFor(const RoomDetails& room, const ClientInstance& member) const;

 private:
  void OnStartServer() override;
  void EndLoad(const net::LoadEnd& end);
  void NotePresence(Scene& scene, net::Connection& connection, bool added);
  void AnnounceStarted(const RoomDetails& room, const Member& member) const;
  LobbyNetwork& Lobby() const;

  net::Endpoint<LobbyPort> port{this};
};

}  // namespace craterwind::battle_server
