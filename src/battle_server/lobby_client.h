// A client's side of a battle server's lobby: what it may ask, what it knows and what it hears.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle_server/lobby/room_rules.h"
#include "battle_server/room_details.h"
#include "engine/core/log.h"
#include "engine/core/signal.h"

namespace craterwind::battle_server {

class LobbyReplies;

enum class RoomProcessingTypes { Unset, Create, Join, Leave, Start };

// The battle server's answer to a request about a room.
struct RoomStatus {
  RoomProcessingTypes type = RoomProcessingTypes::Unset;
  bool success = false;
  std::string roomName;
  std::string failedReason;

  // Whether the player now waits in a room, rather than in the lobby or in a battle.
  bool InRoom() const;
};

// A service of the client, so that screens can listen before any connection stands.
class LobbyClient : public Tracked {
 public:
  explicit LobbyClient(const Logger& log) : log(log) {}

  // The steps of the automatic join, in order, for the battle screen.
  Signal<> arrived;        // the lobby of a new connection stands: time to sign in
  Signal<> verified;       // the battle server has the fighter's data: time to join
  Signal<> invalidPlayer;  // the backend has disowned this player
  Signal<> roomCreated;    // on this client's own request, and only while `itsInGame`
  bool itsInGame = false;

  Signal<> reset;  // the connection has gone, and all that was known with it
  Signal<bool> versionChecked;
  Signal<const std::string&> signedIn;
  Signal<const std::string&> signInFailed;
  Signal<const RoomStatus&> roomStatus;
  Signal<const std::vector<RoomDetails>&> roomsUpdated;
  Signal<> kickSucceeded;
  Signal<const Member&> OnLocalPlayerUpdated;
  Signal<const Member&> OnMemberJoined;
  Signal<const Member&> OnMemberStarted;
  Signal<const Member&> OnMemberLeft;
  Signal<const Member&, bool> OnMemberSetReady;

  // Without a connection a request is only logged.
  void SignIn(const std::string& username, const std::string& myBid);
  void CreateRoom(const RoomDetails& wanted);
  void JoinRoom(const std::string& roomName, const std::string& password);
  void LeaveRoom();
  Refusal KickMember(const Member& target);
  void StartGame();
  void SetReady(bool ready);

  const RoomDetails* CurrentRoom() const { return currentRoom ? &*currentRoom : nullptr; }
  const Member& LocalPlayer() const { return localPlayer; }
  bool IsReady(const Member& member) const { return Contains(readyPlayers, member); }
  // The start gate with ready marks. The host counts as ready by asking.
  Refusal CanStartRoom();

 private:
  friend class LobbyReplies;
  friend class LocalPlayerAnnouncer;

  template <class Request>
  void Send(const Request& request);
  void Mark(const Member& member, bool ready);

  const Logger& log;
  Ref<LobbyReplies> lobby;
  Member localPlayer;
  std::optional<RoomDetails> currentRoom;
  std::vector<Member> readyPlayers;
};

}  // namespace craterwind::battle_server
