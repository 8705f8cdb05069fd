/*
 * Carries the server through its cycle of lobby, battle and recycle. The lobby scene opens the
 * port, spawns the lobby and then registers with the backend; the empty scene waits and loads the
 * lobby again. The flag isAlreadyConnect tells the second pass to reuse the open socket.
 */
#include "battle_server/control/lobby_scene.h"

#include "battle_server/control/server_net.h"
#include "battle_server/server_config.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_server {
namespace {

constexpr float recycleSeconds = 1.5f;

}  // namespace

void LobbyNetworkSpawner::OnCreate() {
  auto& config = Service<ServerConfig>();
  auto& server = Service<net::ServerManager>();
  try {
    server.Start({.address = config.listenHost,
                  .port = config.listenPort,
                  .memberTemplate = "battle_server/member"});
  } catch (const std::exception& failure) {
    Log().Error("{}", failure.what());
    config.portFailed = true;
    return GetRuntime().Quit();
  }
  // A free port, once taken, is taken again after a recycle.
  config.listenPort = server.Port();
  Log().Info("Listening on {}:{}", config.listenHost, config.listenPort);
  server.Spawn("battle_server/lobby", {.scene = &GetObject().GetScene()});
}

void SocketStart::OnCreate() {
  // A failed port has already asked the program to quit; connecting now would announce a server
  // without a port.
  if (GetRuntime().Quitting()) return;
  const Ref<ServerNet> serverNet = GetRuntime().GetWorld().FindByType<ServerNet>();
  Log().Info(" serverNet Restart {}", serverNet->isAlreadyConnect ? "True" : "False");
  if (serverNet->isAlreadyConnect) {
    serverNet->StartAgain();
  } else {
    serverNet->Connect();
  }
}

void EmptyNet::OnCreate() { Start(BeamMove()); }

Routine EmptyNet::BeamMove() {
  World& world = GetRuntime().GetWorld();
  // Set before the lobby loads, since SocketStart reads it there to choose between registering
  // again and connecting.
  world.FindByType<ServerNet>()->isAlreadyConnect = true;
  co_await Seconds(recycleSeconds);
  world.Load("Lobby");
}

}  // namespace craterwind::battle_server
