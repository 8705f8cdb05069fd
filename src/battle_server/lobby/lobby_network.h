// The lobby on the battle server: it signs players in, and builds, fills and empties rooms.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "battle_server/lobby/lobby_port.h"
#include "battle_server/lobby/room_registry.h"
#include "battle_server/lobby/room_rules.h"
#include "battle_server/referee.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_server {

class RoomScenes;

// RoomScenes and ReadyLobbyNetwork share its object and its port.
class LobbyNetwork : public net::NetworkBehaviour {
 public:
  RoomRegistry rooms;
  LobbyEvents events;

  // Builds the room that the backend has ordered. A war starts at once.
  void createRoomData(RoomDetails order);
  // Does nothing to a room that has started.
  void forceStart(const RoomHandle& room) const;
  // The signed-in player with that character id: the one that the backend has vouched for, else
  // the first to claim it; or empty.
  Member FindPlayer(std::string_view cid) const;
  // The claimant of that character id whom the backend answers: of those that it has yet to vouch
  // for, the one that signed in with `fid`, else the first to claim; else the one it vouched for.
  Member FindClaimant(std::string_view cid, std::optional<std::string_view> fid) const;
  // Makes the player's client give the battle up.
  void SendInvalidPlayer(const ClientInstance& player) const;
  void Publish(const RoomDetails& room) const;
  // Logs what a client got wrong, the first time for each connection only.
  void Complain(net::Connection& connection, std::string_view line, bool warning = true) const;

 private:
  void OnCreate() override;
  void OnStartServer() override;
  // Every request is handled with its sender's member, and dropped without one.
  template <class Request>
  void Serve(void (LobbyNetwork::*handler)(const Request&, ClientInstance&));
  void SendInitialRooms(net::Connection& connection);

  void SignIn(const CmdSignIn& request, ClientInstance& sender);
  Refusal OnSignIn(std::string& username, const std::string& myBid, ClientInstance& sender) const;
  void CreateRoom(const CmdCreateRoom& request, ClientInstance& sender);
  Refusal OnCreateRoom(RoomDetails& room, ClientInstance& sender) const;
  void JoinRoom(const CmdJoinRoom& request, ClientInstance& sender);
  Refusal CheckFreeToEnter(ClientInstance& player) const;
  void StartIfDue(const RoomHandle& room, ClientInstance& joiner) const;
  void StartGame(const CmdStartGame& request, ClientInstance& sender);
  void LeaveRoom(const CmdLeaveRoom& request, ClientInstance& sender);
  void KickMember(const CmdKickMember& request, ClientInstance& sender);
  void TryLeaveRoom(ClientInstance& member);
  bool RemoveFromRoom(ClientInstance& member, bool clientDisconnected);
  RoomScenes& Scenes() const;

  net::Endpoint<LobbyPort> port{this};
  // The signed-in players by character id, in the order of their claims. Every order and all
  // fighter data find a player here: a name that a client chose could point at somebody else's
  // object. Character ids are no secret, so until the backend has vouched for one claimant others
  // may claim the same id, and the backend answers each.
  std::multimap<std::string, Member, std::less<>> players;
};

}  // namespace craterwind::battle_server
