/*
 * Registers one side's services and behaviour types with a runtime. A server gets its
 * configuration, balance data and backend link, then the behaviours that answer lobby requests,
 * and ends by loading the Lobby scene. A client gets LobbyClient and the behaviours that hear the
 * replies and show the menus, and loads no scene here. Both sides define the same member
 * behaviours through DefineMember.
 */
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

void DefineMember(World& world) { world.Define<ClientInstance, PlayerSettings>(); }

}  // namespace

void InstallServer(Runtime& runtime, ServerConfig config) {
  runtime.Provide<ServerConfig>(std::move(config));
  runtime.Provide<ServerData>();
  const auto link = std::make_shared<ControlLink>(runtime);
  runtime.Share<ControlLink>(link);
  // One object serves under both types, so whoever asks for Reports reaches the same link.
  runtime.Share<Reports>(link);

  World& world = runtime.GetWorld();
  DefineMember(world);
  // RoomScenes and ReadyLobbyNetwork fetch LobbyNetwork from their own object, so they only work
  // beside it.
  world.Define<LobbyNetwork, RoomScenes, ReadyLobbyNetwork, LobbyNetworkSpawner, SocketStart,
               EmptyNet>();

  Object& serverNet = world.Create("ServerNet");
  serverNet.Persist();
  serverNet.Add<ServerNet>();
  world.Load("Lobby");
}

void InstallClient(Runtime& runtime) {
  // LobbyClient keeps a reference to this logger, which must therefore outlive it.
  runtime.Provide<LobbyClient>(runtime.Log());

  World& world = runtime.GetWorld();
  DefineMember(world);
  world.Define<LocalPlayerAnnouncer, LobbyReplies, LobbyCanvases, SignInMenu, JoinRoomMenu,
               RoomEntry, CreateRoomMenu, CurrentRoomMenu, MemberEntry, ReadyMemberEntry,
               MessagesCanvas, MessageMenu, UserActionsCanvas, RoomActionsCanvas>();
}

}  // namespace craterwind::battle_server
