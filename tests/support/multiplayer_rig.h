// A multiplayer server and any number of clients, side by side on one stepped clock.
//
//   test::MultiplayerRig rig({.install = [](Runtime& runtime) { war::Install(runtime); }});
//   rig.Server().Start({.verifySeconds = 0});
//   test::TestRuntime& client = rig.Join();
//   rig.Server().Spawn("war/gate", {}, {}, rig.ConnectionOf(client));
//   rig.Run(0.1f);
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "net/memory_network.h"
#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/server_manager.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {

struct MultiplayerOptions {
  // Runs on every runtime, after the engine and the network layer have been installed.
  std::function<void(Runtime&)> install;
  std::shared_ptr<Assets> assets = GameAssets();
  std::shared_ptr<net::Network> network = std::make_shared<net::MemoryNetwork>();
};

class MultiplayerRig {
 public:
  explicit MultiplayerRig(MultiplayerOptions options = {});

  TestRuntime& ServerRuntime() { return *server; }
  net::ServerManager& Server() { return server->Service<net::ServerManager>(); }
  net::Network& Network() { return *options.network; }

  // A client that is not connected yet.
  TestRuntime& AddClient();
  // Connects it to the started server, and runs until it has been welcomed.
  void Connect(TestRuntime& client);
  TestRuntime& Join();
  Ref<net::Connection> ConnectionOf(const Runtime& client);

  // One tick: a frame of the server and two of each client.
  void Step();
  void Run(float seconds);
  // Throws when it has not come true within that much game time.
  void RunUntil(const std::function<bool()>& condition, float seconds = 30);

 private:
  std::unique_ptr<TestRuntime> Make(Role role);

  MultiplayerOptions options;
  std::vector<std::unique_ptr<TestRuntime>> clients;
  std::unique_ptr<TestRuntime> server;
};

}  // namespace craterwind::test
