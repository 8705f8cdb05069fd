/*
 * Sends the player's requests to the battle server, and judges kicks and starts here first, by the
 * shared room rules. Requests go out through Send, which needs a connected lobby; Mark keeps the
 * local list of ready players and signals each change.
 */
#include "battle_server/lobby_client.h"

#include "battle_server/client_instance.h"
#include "battle_server/lobby/lobby_replies.h"

namespace craterwind::battle_server {

bool RoomStatus::InRoom() const {
  using enum RoomProcessingTypes;
  if (type == Unset) return false;
  // A failed Create or Join leaves the player outside, while a failed Leave or Start leaves it in
  // the room.
  return type == Create || type == Join ? success : !success;
}

template <class Request>
void LobbyClient::Send(const Request& request) {
  if (!lobby) return log.Warn("No battle server is connected; a lobby request is dropped.");
  lobby->port.Send(request);
}

void LobbyClient::SignIn(const std::string& username, const std::string& myBid) {
  Send(CmdSignIn{username, myBid});
}

void LobbyClient::CreateRoom(const RoomDetails& wanted) { Send(RequestFor(wanted)); }

void LobbyClient::JoinRoom(const std::string& roomName, const std::string& password) {
  Send(CmdJoinRoom{roomName, password});
}

void LobbyClient::LeaveRoom() {
  if (currentRoom) Send(CmdLeaveRoom{});
}

Refusal LobbyClient::KickMember(const Member& target) {
  Refusal refusal = OnCanKickMember(CurrentRoom(), localPlayer);
  if (!refusal) Send(CmdKickMember{ToWire(target)});
  return refusal;
}

void LobbyClient::StartGame() { Send(CmdStartGame{}); }

void LobbyClient::SetReady(bool ready) { Send(CmdSetReady{ready}); }

Refusal LobbyClient::CanStartRoom() {
  if (Refusal refusal = OnCanStartRoom(CurrentRoom(), localPlayer)) return refusal;
  // The rule above has refused a null room, so there is one to read. Once the battle runs, ready
  // marks no longer matter.
  if (currentRoom->IsStarted) return std::nullopt;
  // This changes only the client's own list and sends nothing. With three members and one other
  // mark, the count is 2 of 3 and the start is refused.
  Mark(localPlayer, true);
  if (readyPlayers.size() != currentRoom->MemberIds.size()) return "Not all players are ready.";
  return std::nullopt;
}

void LobbyClient::Mark(const Member& member, bool ready) {
  SetListed(readyPlayers, member, ready);
  OnMemberSetReady.Emit(member, ready);
}

}  // namespace craterwind::battle_server
