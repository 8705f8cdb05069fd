/*
 * Takes a room from the start of its battle to the moment its members are in the game scene. Load
 * sends the room's handle along with the load; EndLoad gets it back, stores the scene and sends in
 * whoever is a member by then. NotePresence hears when a client is in the scene, lists its member
 * as started and lets AnnounceStarted tell the room.
 */
#include "battle_server/lobby/room_scenes.h"

#include <any>
#include <string>

#include "battle_server/client_instance.h"
#include "battle_server/lobby/lobby_network.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_server {

Referee* FindReferee(const RoomDetails& room) {
  if (!room.scene) return nullptr;
  for (const Object* root : room.scene->Roots()) {
    if (auto* referee = root->Find<Referee>()) return referee;
  }
  return nullptr;
}

LobbyNetwork& RoomScenes::Lobby() const { return GetObject().Get<LobbyNetwork>(); }

void RoomScenes::OnStartServer() {
  Server().loadEnded.Connect(this, &RoomScenes::EndLoad);
  Server().presenceChanged.Connect(this, &RoomScenes::NotePresence);
}

void RoomScenes::Load(const RoomHandle& room) const {
  Server().LoadScene(std::string(At(gameScenes, room->ScenId)), room);
}

void RoomScenes::LoadFor(const RoomDetails& room, const ClientInstance& member) const {
  if (room.scene) Server().LoadFor(*member.Owner(), *room.scene);
}

void RoomScenes::EndLoad(const net::LoadEnd& end) {
  // The cast matches the exact type that Load passes; a load that carries anything else is not a
  // room's and is ignored.
  const auto* loadedFor = std::any_cast<RoomHandle>(&end.parameters);
  if (loadedFor == nullptr) return;
  const RoomHandle room = *loadedFor;
  if (!end.scene) {
    const TargetStartGameFailed failure{*room, "Server failed to load game scene."};
    Log().Error("{}", failure.failedReason);
    if (room->MemberCount() > 0) port.SendTo(room->MemberIds.front()->Owner(), failure);
    return;
  }

  // The scene must be stored first, as FindReferee and LoadFor both read it from the room and do
  // nothing without it.
  room->scene = end.scene;
  if (Referee* referee = FindReferee(*room)) referee->FirstInitialize(room, Lobby().events);
  Lobby().events.OnServerLoadedScenes.Emit(*room);
  for (const Member& member : room->MemberIds) LoadFor(*room, *member);
  Lobby().Publish(*room);
}

void RoomScenes::NotePresence(Scene& scene, net::Connection& connection, bool added) {
  if (!added) return;
  const Member member = ClientInstance::ReturnClientInstance(connection);
  const RoomHandle room = Lobby().rooms.ReturnRoomDetails(member);
  // The player is in no room any more, for instance because it left while its client was loading.
  if (!room) {
    Server().UnloadFor(connection, scene);
    return port.SendTo(connection, TargetLeaveRoomSuccess{});
  }
  // A second report must not raise OnClientStarted again for the same member.
  if (Contains(room->StartedMembers, member)) return;
  room->AddStartedMember(member);
  Lobby().events.OnClientStarted.Emit(*room, *member);
  AnnounceStarted(*room, member);
}

void RoomScenes::AnnounceStarted(const RoomDetails& room, const Member& member) const {
  port.SendTo(member->Owner(), TargetLeaveLobby{room});
  for (const Member& other : room.MemberIds) {
    if (other != member) port.SendTo(other->Owner(), TargetMemberStarted{ToWire(member)});
  }
  // The member is already on this list, so more than one means that others started before it.
  if (room.StartedMembers.size() > 1) {
    port.SendTo(member->Owner(), TargetMembersStarted{ToWire(room.StartedMembers)});
  }
}

}  // namespace craterwind::battle_server
