/*
 * Turns the server's lobby messages into the client's state and signals. The state sits in the
 * LobbyClient that Lobby() returns, and is changed before the matching signal goes out, so
 * listeners find it up to date. Most of it hangs on `currentRoom`: Enter sets it, Leave clears it,
 * and news of members joining, leaving or starting is dropped without it. OnStartClient begins a
 * connection by clearing what an earlier one left.
 */
#include "battle_server/lobby/lobby_replies.h"

#include "battle_server/client_instance.h"

namespace craterwind::battle_server {

using Step = RoomProcessingTypes;

void LobbyReplies::OnCreate() {
  port.On<TargetSignInSuccess>([this](const TargetSignInSuccess& reply) {
    Log().Info("SignIn Success");
    Lobby().signedIn.Emit(reply.username);
  });
  port.On(this, &LobbyReplies::SignInFailed);
  port.On<InvalidPlayer>([this] {
    Log().Info("ConfirmQuitGame  ");
    Lobby().invalidPlayer.Emit();
  });
  port.On<JoinAgain>([this] { Log().Info("TryRestart"); });
  port.On<RunJoinAgain>([this] { Log().Info("TryRestart"); });
  ListenForRooms();
  ListenForMembers();
}

void LobbyReplies::ListenForRooms() {
  port.On<TargetCreateRoomSuccess>([this](const TargetCreateRoomSuccess& reply) {
    // Enter has to come first, as MemberJoined does nothing without a current room. The server
    // sends a creator no TargetMemberJoined, so the client announces its own player here.
    Enter(Step::Create, reply.roomDetails);
    MemberJoined(Lobby().localPlayer);
  });
  port.On<TargetCreateRoomFailed>([this](const TargetCreateRoomFailed& reply) {
    Leave({.type = Step::Create, .failedReason = reply.failedReason});
  });
  port.On<RoomCreatedSuccess>([this] {
    if (Lobby().itsInGame) Lobby().roomCreated.Emit();
  });
  port.On<TargetJoinRoomSuccess>(
      [this](const TargetJoinRoomSuccess& reply) { Enter(Step::Join, reply.roomDetails); });
  port.On<TargetJoinRoomFailed>([this](const TargetJoinRoomFailed& reply) {
    Leave({.type = Step::Join, .failedReason = reply.failedReason});
  });
  port.On<TargetLeaveRoomSuccess>([this] { Leave({.type = Step::Leave, .success = true}); });
  // A failed leave keeps the current room, whereas a failed create or join clears it.
  port.On<TargetLeaveRoomFailed>([this] { Lobby().roomStatus.Emit({.type = Step::Leave}); });
  // Reported as a successful start. The current room stays, since the player is still in it.
  port.On<TargetLeaveLobby>(
      [this] { Lobby().roomStatus.Emit({.type = Step::Start, .success = true}); });
  port.On<TargetStartGameFailed>([this](const TargetStartGameFailed& reply) {
    Lobby().roomStatus.Emit({.type = Step::Start, .failedReason = reply.failedReason});
  });
  port.On<RpcUpdateRooms>([this](const RpcUpdateRooms& news) { UpdateRooms(news.roomDetails); });
  port.On<TargetInitialRooms>(
      [this](const TargetInitialRooms& news) { UpdateRooms(news.roomDetails); });
}

void LobbyReplies::ListenForMembers() {
  port.On<TargetMemberJoined>(
      [this](const TargetMemberJoined& news) { MemberJoined(FromWire(news.member)); });
  port.On<TargetMemberLeft>(
      [this](const TargetMemberLeft& news) { MemberLeft(FromWire(news.member)); });
  port.On<TargetMemberStarted>(
      [this](const TargetMemberStarted& news) { MemberStarted(FromWire(news.member)); });
  port.On<TargetMembersStarted>([this](const TargetMembersStarted& news) {
    auto& room = Lobby().currentRoom;
    if (!room) return;
    // Adds the members without a signal for each, unlike MemberStarted.
    for (const Member& member : FromWire(news.members)) room->AddStartedMember(member);
  });
  port.On<TargetKickMemberSuccess>([this] { Lobby().kickSucceeded.Emit(); });
  port.On<TargetSetReady>(
      [this](const TargetSetReady& news) { Lobby().Mark(FromWire(news.identity), news.ready); });
}

void LobbyReplies::OnStartClient() {
  // Must come before the next line, because the reset also clears the `lobby` pointer.
  ClientReset();
  Lobby().lobby = this;
  Lobby().arrived.Emit();
}

void LobbyReplies::ClientReset() {
  LobbyClient& client = Lobby();
  client.lobby = nullptr;
  client.itsInGame = false;
  client.currentRoom.reset();
  client.readyPlayers.clear();
  // Emitted last, so that listeners see the emptied state.
  client.reset.Emit();
}

void LobbyReplies::SignInFailed(const TargetSignInFailed& reply) {
  Log().Warn("SignIn Failed {}", reply.failedReason);
  Lobby().signInFailed.Emit(reply.failedReason.empty() ? "Sign in failed." : reply.failedReason);
}

// An empty room is dropped without a status, so whoever waits for one hears nothing.
void LobbyReplies::Enter(RoomProcessingTypes how, const WireRoom& room) {
  if (!room) return;
  Lobby().currentRoom = room;
  Lobby().roomStatus.Emit({.type = how, .success = true, .roomName = room->Name});
}

// Serves a successful leave as well as a failed create or join. In each case no room remains.
void LobbyReplies::Leave(const RoomStatus& status) {
  Lobby().currentRoom.reset();
  Lobby().roomStatus.Emit(status);
}

void LobbyReplies::UpdateRooms(const std::vector<WireRoom>& received) {
  std::vector<RoomDetails> rooms;
  auto& current = Lobby().currentRoom;
  for (const WireRoom& room : received) {
    if (!room) continue;
    // The server's copy replaces the whole current room, lists of members included, so local
    // changes to it last until the next news of that room.
    if (current && current->Name == room->Name) current = room;
    rooms.push_back(*room);
  }
  // Listeners get just the rooms of this message, often a single one, and not the full list.
  Lobby().roomsUpdated.Emit(rooms);
}

void LobbyReplies::MemberJoined(const Member& member) {
  if (!Lobby().currentRoom) return;
  Lobby().currentRoom->AddMember(member);
  Lobby().OnMemberJoined.Emit(member);
}

void LobbyReplies::MemberLeft(const Member& member) {
  LobbyClient& client = Lobby();
  if (!client.currentRoom) return;
  client.currentRoom->RemoveMember(member);
  // When the local player leaves, the marks of all the others lose their meaning too; otherwise
  // just the leaver's goes. The server sends this news before TargetLeaveRoomSuccess. In the
  // reverse order the current room would be gone, and the marks would stay.
  if (member == client.localPlayer) client.readyPlayers.clear();
  SetListed(client.readyPlayers, member, false);
  client.OnMemberLeft.Emit(member);
}

void LobbyReplies::MemberStarted(const Member& member) {
  if (!Lobby().currentRoom) return;
  Lobby().currentRoom->AddStartedMember(member);
  Lobby().OnMemberStarted.Emit(member);
}

}  // namespace craterwind::battle_server
