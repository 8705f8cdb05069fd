/*
 * Answers the clients' lobby requests on the server. A request enters through Serve, which finds
 * the sender's member, and the handlers that can refuse work out a refusal text before they change
 * anything. The shared state is `players`, the claims to character ids, and `rooms`. A sign-in
 * records a claim and asks the backend about it; creating or joining a room is refused until the
 * member's settings report the sign-in as complete. A filled room, a war or a member's request
 * then leads to RoomScenes, which loads the battle. Leaving, being kicked and losing the
 * connection all end in RemoveFromRoom.
 */
#include "battle_server/lobby/lobby_network.h"

#include <utility>

#include "battle_server/client_instance.h"
#include "battle_server/lobby/room_scenes.h"
#include "battle_server/reports.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_server {

// The request type is deduced from the handler's signature, so naming a method in OnCreate is
// enough to subscribe it to its message.
template <class Request>
void LobbyNetwork::Serve(void (LobbyNetwork::*handler)(const Request&, ClientInstance&)) {
  port.On<Request>([this, handler](const Request& request, net::Connection& connection) {
    const Member sender = ClientInstance::ReturnClientInstance(connection);
    if (!sender) return Complain(connection, "ClientInstance not found for connection.");
    (this->*handler)(request, *sender);
  });
}

void LobbyNetwork::OnCreate() {
  Serve(&LobbyNetwork::SignIn);
  Serve(&LobbyNetwork::CreateRoom);
  Serve(&LobbyNetwork::JoinRoom);
  Serve(&LobbyNetwork::StartGame);
  Serve(&LobbyNetwork::LeaveRoom);
  Serve(&LobbyNetwork::KickMember);
}

void LobbyNetwork::OnStartServer() {
  Server().startScenesLoaded.Connect(this, &LobbyNetwork::SendInitialRooms);
  Server().connectionStopped.Connect(this, [this](net::Connection& connection) {
    Log().Info("ClientDisconnected");
    const Member member = ClientInstance::ReturnClientInstance(connection);
    // The room is left while the member can still be found. `true` keeps the member out of the
    // room's departed list and skips the unloading of a scene for a closed connection.
    if (member) RemoveFromRoom(*member, true);
    // Entries whose object is gone read as empty and are swept out as well. If the connection had
    // no member, those are all that go.
    std::erase_if(players,
                  [&](const auto& entry) { return !entry.second || entry.second == member; });
  });
  // The rooms go first, so that a referee does not take a shutdown for its players' defeat.
  Server().stateChanged.Connect(this, [this](net::LinkState) {
    // The new state is not looked at: any change of it empties the lobby.
    Log().Info("ClientDisconnected ServerReset");
    rooms.Clear();
    players.clear();
  });
}

RoomScenes& LobbyNetwork::Scenes() const { return GetObject().Get<RoomScenes>(); }

// The message takes a list, but here it holds one room. It is news about that room, not the whole
// lobby.
void LobbyNetwork::Publish(const RoomDetails& room) const { port.Send(RpcUpdateRooms{{room}}); }

void LobbyNetwork::SendInitialRooms(net::Connection& connection) {
  TargetInitialRooms list;
  for (const RoomHandle& room : rooms.CreatedRooms()) list.roomDetails.emplace_back(*room);
  // With no rooms open, a newcomer gets no message instead of an empty list.
  if (!list.roomDetails.empty()) port.SendTo(connection, list);
}

// A multimap keeps equal keys in the order of insertion, so the range runs from the oldest claim
// to the newest. With claims A, B and a vouched C the result is C; with none vouched it is A. The
// result can be empty even when claims exist, if the first one's object is gone.
Member LobbyNetwork::FindPlayer(std::string_view cid) const {
  const auto [first, last] = players.equal_range(cid);
  for (auto claim = first; claim != last; ++claim) {
    if (claim->second && claim->second->Settings().IsSignIn()) return claim->second;
  }
  return first != last ? first->second : nullptr;
}

// Take the claims A (vouched), B named "Bo" and C named "Cy". A `fid` of "Cy" gives C, while no
// `fid`, or one that matches nobody, gives B. Once B and C are gone, FindPlayer gives A, so a
// repeated answer still reaches the vouched player.
Member LobbyNetwork::FindClaimant(std::string_view cid, std::optional<std::string_view> fid) const {
  const auto [first, last] = players.equal_range(cid);
  Member oldest = nullptr;
  for (auto claim = first; claim != last; ++claim) {
    const Member& claimant = claim->second;
    if (!claimant || claimant->Settings().IsSignIn()) continue;
    if (fid && claimant->Settings().GetUsername() == *fid) return claimant;
    if (!oldest) oldest = claimant;
  }
  return oldest ? oldest : FindPlayer(cid);
}

void LobbyNetwork::Complain(net::Connection& connection, std::string_view line,
                            bool warning) const {
  // The connection is marked, not the kind of mistake: after one logged complaint a different one
  // from the same client stays out of the log.
  if (!connection.FirstOffence()) return;
  if (warning) return Log().Warn("{}", line);
  Log().Info("{}", line);
}

void LobbyNetwork::SendInvalidPlayer(const ClientInstance& player) const {
  port.SendTo(player.Owner(), InvalidPlayer{});
}

void LobbyNetwork::SignIn(const CmdSignIn& request, ClientInstance& sender) {
  // A copy, because OnSignIn may alter the name. The settings, the backend and the client all get
  // the altered one.
  std::string username = request.username;
  if (const Refusal refusal = OnSignIn(username, request.myBid, sender)) {
    return port.SendTo(sender.Owner(), TargetSignInFailed{*refusal});
  }
  sender.Settings().SetUsername(username, request.myBid);
  // Removes the sender's former claim, under whatever id, so that a player holds one claim at a
  // time. The new one goes behind other claims to the same id, so a repeated sign-in loses its
  // place in the order.
  std::erase_if(players, [&](const auto& entry) { return entry.second.Get() == &sender; });
  players.emplace(request.myBid, &sender);
  Service<Reports>().GetDataNetWork(request.myBid, username);
  events.OnClientLoggedIn.Emit(sender);
  // This confirms the claim, not the backend's consent. Until that comes, CheckFreeToEnter still
  // refuses the player.
  port.SendTo(sender.Owner(), TargetSignInSuccess{username});
}

Refusal LobbyNetwork::OnSignIn(std::string& username, const std::string& myBid,
                               ClientInstance& sender) const {
  if (!sender.Initialized()) return "Your executable is out of date. Please update.";
  // The name is put in order before the comparison below, so that it is compared in the form in
  // which it would be stored.
  if (Refusal refusal = SanitizeUsername(username)) return refusal;
  for (const auto& [cid, other] : players) {
    if (other && other.Get() != &sender && SameName(other->Settings().GetUsername(), username)) {
      return "Username is already taken.";
    }
  }
  // A second name would inherit the fighter data that the backend gave for the first. Until the
  // backend has vouched, there is none, and the client may try again.
  if (sender.Settings().IsSignIn()) return "You are already signed in.";
  // A claim that the backend has yet to answer keeps nobody out: anyone may know a character id.
  if (const auto other = FindPlayer(myBid);
      other && other.Get() != &sender && other->Settings().IsSignIn()) {
    return "That character is already signed in.";
  }
  return CheckCharacterId(myBid);
}

void LobbyNetwork::createRoomData(RoomDetails order) {
  // Because of this mark StartGame ignores members' requests to start the room, and StartIfDue
  // reports to the backend when it fills.
  order.ordered = true;
  const RoomHandle room = rooms.Add(std::move(order));
  Log().Info("Room {} created: mode {}, map {}, {} players", room->Name,
             static_cast<int>(room->FightMode), room->ArenaId, room->MaxPlayers);
  Service<Reports>().SuccesRoomCreated();
  // The room has no members yet. Those who join later are brought into the running battle one by
  // one through StartIfDue.
  if (IsWar(room->FightMode)) forceStart(room);
}

void LobbyNetwork::forceStart(const RoomHandle& room) const {
  // The flag is set before loading begins, so a further call finds it set and cannot load a second
  // scene.
  if (!std::exchange(room->IsStarted, true)) Scenes().Load(room);
}

Refusal LobbyNetwork::CheckFreeToEnter(ClientInstance& player) const {
  if (rooms.ReturnRoomDetails(player)) return "You are already in a room.";
  if (!player.Settings().IsSignIn()) return "You are not signed in.";
  return std::nullopt;
}

void LobbyNetwork::CreateRoom(const CmdCreateRoom& request, ClientInstance& sender) {
  RoomDetails wanted = RoomFor(request);
  if (const Refusal refusal = OnCreateRoom(wanted, sender)) {
    Complain(*sender.Owner(), "===Failed Creating Room Need to join Instead==", false);
    return port.SendTo(sender.Owner(), TargetCreateRoomFailed{*refusal});
  }
  // OnCreateRoom has refused a full server without an idle room, so OldestIdle has a result here.
  // That check and this line must stay in step.
  if (rooms.CreatedRooms().size() >= mostRooms) rooms.DeleteRooms(rooms.OldestIdle()->Name);
  const RoomHandle room = rooms.Add(std::move(wanted));
  room->AddMember(sender);
  events.OnClientCreatedRoom.Emit(*room, sender);
  // Sent before Publish, because the creator's client takes its current room from this message and
  // matches later news to it by name.
  port.SendTo(sender.Owner(), TargetCreateRoomSuccess{*room});
  Publish(*room);
  port.SendTo(sender.Owner(), RoomCreatedSuccess{});
}

Refusal LobbyNetwork::OnCreateRoom(RoomDetails& room, ClientInstance& sender) const {
  if (Refusal refusal = CheckFreeToEnter(sender)) return refusal;
  // The name is put in order first, so that the search for a duplicate uses the name that the room
  // will bear.
  if (Refusal refusal = SanitizeRoomName(room.Name)) return refusal;
  if (Refusal refusal = SanitizePlayerCount(room.MaxPlayers)) return refusal;
  if (rooms.ReturnRoomDetails(room.Name)) return "Room name already exist.";
  if (rooms.Ordered()) return "This server is reserved for another battle.";
  if (rooms.CreatedRooms().size() >= mostRooms && !rooms.OldestIdle()) {
    return "This server has no space for another room.";
  }
  if (Refusal refusal = CheckRoomValues(room)) return refusal;
  return CheckSeat(room, sender.Settings().GetLoadout());
}

void LobbyNetwork::JoinRoom(const CmdJoinRoom& request, ClientInstance& sender) {
  const RoomHandle room = rooms.ReturnRoomDetails(request.roomName);
  Refusal refusal = CheckFreeToEnter(sender);
  // An unknown name makes `room` null. OnJoinRoom has to refuse that, since the next check and
  // everything after it dereference the room.
  if (!refusal) refusal = OnJoinRoom(room.get(), request.password, sender);
  if (!refusal) refusal = CheckSeat(*room, sender.Settings().GetLoadout());
  if (refusal) {
    Complain(*sender.Owner(),
             fmt::format("Join of room {} refused: {}", request.roomName, *refusal), false);
    return port.SendTo(sender.Owner(), TargetJoinRoomFailed{*refusal});
  }

  room->AddMember(sender);
  Log().Info("Room {} joined: {} of {}", room->Name, room->MemberCount(), room->MaxPlayers);
  port.SendTo(sender.Owner(), TargetJoinRoomSuccess{*room});
  events.OnClientJoinedRoom.Emit(*room, sender);
  Publish(*room);
  // The joiner is already listed and so hears of itself too. Its TargetJoinRoomSuccess has to go
  // out first, because a client without a current room drops this message.
  for (const Member& member : room->MemberIds) {
    port.SendTo(member->Owner(), TargetMemberJoined{ToWire(sender)});
  }
  StartIfDue(room, sender);
}

// In a duel for two, the first joiner changes nothing and the second fills the room and starts it.
// A war does not wait to be full. If the room is already running, the scene is loaded for the
// joiner alone.
void LobbyNetwork::StartIfDue(const RoomHandle& room, ClientInstance& joiner) const {
  if (!room->IsFull() && !IsWar(room->FightMode)) return;
  if (room->IsStarted) return Scenes().LoadFor(*room, joiner);
  if (room->ordered) Service<Reports>().GameReport(room->Name, room->MemberCount());
  forceStart(room);
}

void LobbyNetwork::StartGame(const CmdStartGame& /*request*/, ClientInstance& sender) {
  const RoomHandle room = rooms.ReturnRoomDetails(sender);
  if (!room) return;
  if (room->IsStarted) return Scenes().LoadFor(*room, sender);
  // Otherwise whoever came first could start alone, and win against nobody.
  if (!room->ordered) forceStart(room);
}

void LobbyNetwork::LeaveRoom(const CmdLeaveRoom& /*request*/, ClientInstance& sender) {
  TryLeaveRoom(sender);
}

void LobbyNetwork::KickMember(const CmdKickMember& request, ClientInstance& sender) {
  const Member target = FromWire(request.target);
  const RoomHandle room = rooms.ReturnRoomDetails(sender);
  const RoomHandle targetRoom = rooms.ReturnRoomDetails(target);
  net::Connection& kicker = *sender.Owner();
  if (!room || !targetRoom) return Complain(kicker, "Kicker or target is not in a room.");
  if (room != targetRoom) {
    return Complain(kicker, "Client is trying to kick members from a different room.");
  }
  // No message carries this refusal to the kicker.
  if (const Refusal refusal = OnCanKickMember(room.get(), sender)) {
    return Complain(kicker, *refusal);
  }
  // Noted before the target leaves. The target then gets the same TargetLeaveRoomSuccess as if it
  // had asked to go.
  room->AddKicked(target);
  TryLeaveRoom(*target);
  port.SendTo(sender.Owner(), TargetKickMemberSuccess{});
}

void LobbyNetwork::TryLeaveRoom(ClientInstance& member) {
  if (RemoveFromRoom(member, false)) {
    port.SendTo(member.Owner(), TargetLeaveRoomSuccess{});
  } else {
    port.SendTo(member.Owner(), TargetLeaveRoomFailed{});
  }
}

bool LobbyNetwork::RemoveFromRoom(ClientInstance& member, bool clientDisconnected) {
  const RoomHandle room = rooms.ReturnRoomDetails(member);
  if (!room) return false;
  // The notices go out before the removal, so a member who leaves with a live connection is told
  // as well. Its client relies on that to clear its ready marks.
  for (const Member& listener : room->MemberIds) {
    if (listener->Owner()->Active()) {
      port.SendTo(listener->Owner(), TargetMemberLeft{ToWire(member)});
    }
  }
  room->RemoveMember(member);
  if (room->IsStarted && !clientDisconnected) room->departed.emplace_back(member);
  // Comes after the removal, so listeners see the room without the member.
  GetRuntime().Guard("a member's departure", [&] { events.OnClientLeftRoom.Emit(*room, member); });
  if (!clientDisconnected && room->scene) Server().UnloadFor(*member.Owner(), *room->scene);
  if (!room->IsLocked()) Publish(*room);
  return true;
}

}  // namespace craterwind::battle_server
