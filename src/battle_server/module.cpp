#include "battle_server/module.h"

#include <memory>
#include <utility>

#include "battle_server/balance/server_data.h"
#include "battle_server/client_instance.h"
#include "battle_server/control/control_link.h"
#include "battle_server/control/lobby_scene.h"
#include "battle_server/control/server_net.h"
#include "battle_server/lobby/lobby_network.h"
#include "battle_server/lobby/lobby_replies.h"
#include "battle_server/lobby/ready_lobby_network.h"
#include "battle_server/lobby/room_scenes.h"
#include "battle_server/screens/create_room_menu.h"
#include "battle_server/screens/current_room_menu.h"
#include "battle_server/screens/join_room_menu.h"
#include "battle_server/screens/lobby_canvases.h"
#include "battle_server/screens/member_entry.h"
#include "battle_server/screens/sign_in_menu.h"
#include "engine/scene/world.h"

namespace craterwind::battle_server {
namespace {

void DefineMember(World& world) {
  world.Define<ClientInstance>("ClientInstance");
  world.Define<PlayerSettings>("PlayerSettings");
}

}  // namespace

void InstallServer(Runtime& runtime, ServerConfig config) {
  runtime.Provide<ServerConfig>(std::move(config));
  runtime.Provide<ServerData>();
  const auto link = std::make_shared<ControlLink>(runtime);
  runtime.Share<ControlLink>(link);
  runtime.Share<Reports>(link);

  World& world = runtime.GetWorld();
  DefineMember(world);
  world.Define<LobbyNetwork>("LobbyNetwork");
  world.Define<RoomScenes>("RoomScenes");
  world.Define<ReadyLobbyNetwork>("ReadyLobbyNetwork");
  world.Define<LobbyNetworkSpawner>("LobbyNetworkSpawner");
  world.Define<SocketStart>("SocketStart");
  world.Define<EmptyNet>("EmptyNet");

  Object& serverNet = world.Create("ServerNet");
  serverNet.Persist();
  serverNet.Add<ServerNet>();
  world.Load("Lobby");
}

void InstallClient(Runtime& runtime) {
  runtime.Provide<LobbyClient>(runtime.Log());

  World& world = runtime.GetWorld();
  DefineMember(world);
  world.Define<LocalPlayerAnnouncer>("LocalPlayerAnnouncer");
  world.Define<LobbyReplies>("LobbyReplies");
  world.Define<LobbyCanvases>("LobbyCanvases");
  world.Define<SignInMenu>("SignInMenu");
  world.Define<JoinRoomMenu>("JoinRoomMenu");
  world.Define<RoomEntry>("RoomEntry");
  world.Define<CreateRoomMenu>("CreateRoomMenu");
  world.Define<CurrentRoomMenu>("CurrentRoomMenu");
  world.Define<MemberEntry>("MemberEntry");
  world.Define<ReadyMemberEntry>("ReadyMemberEntry");
  world.Define<MessagesCanvas>("MessagesCanvas");
  world.Define<MessageMenu>("MessageMenu");
  world.Define<UserActionsCanvas>("UserActionsCanvas");
  world.Define<RoomActionsCanvas>("RoomActionsCanvas");
}

}  // namespace craterwind::battle_server
