// The lobby object on a client: it turns the battle server's replies into LobbyClient's state and
// signals.
#pragma once

#include "battle_server/lobby/lobby_port.h"
#include "battle_server/lobby_client.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_server {

class LobbyReplies : public net::NetworkBehaviour {
 public:
  net::Endpoint<LobbyPort> port{this};

 private:
  void OnCreate() override;
  void OnStartClient() override;
  void OnStopClient() override { ClientReset(); }
  void ListenForRooms();
  void ListenForMembers();

  LobbyClient& Lobby() const { return Service<LobbyClient>(); }
  void ClientReset();
  void SignInFailed(const TargetSignInFailed& reply);
  void Enter(RoomProcessingTypes how, const WireRoom& room);
  void Leave(const RoomStatus& status);
  void UpdateRooms(const std::vector<WireRoom>& received);
  void MemberJoined(const Member& member);
  void MemberLeft(const Member& member);
  void MemberStarted(const Member& member);
};

}  // namespace craterwind::battle_server
