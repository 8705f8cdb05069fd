/*
 * Steps a server and its clients together over one network and lets a test wait for what comes of
 * it. Each runtime is built by Make from the same options. Join adds a client and connects it, and
 * Connect, Run and RunUntil advance the game only through Step. The server has to be started
 * before a client connects, because its port is read at that moment.
 */
#include "tests/support/multiplayer_rig.h"

#include "net/module.h"

namespace craterwind::test {
namespace {

// The kernel's time to carry bytes over a real network. One in memory does not wait.
constexpr std::chrono::milliseconds transitTime{1};

}  // namespace

MultiplayerRig::MultiplayerRig(MultiplayerOptions options)
    : options(std::move(options)), server(Make(Role::Server)) {}

std::unique_ptr<TestRuntime> MultiplayerRig::Make(Role role) {
  // The server takes seed 1. A client is added to the list only after it is made, so the first
  // gets 2 and the second 3.
  const std::uint64_t seed = role == Role::Server ? 1 : clients.size() + 2;
  auto runtime = std::make_unique<TestRuntime>(role, seed, options.assets);
  net::Install(*runtime, options.network,
               std::dynamic_pointer_cast<net::WebClient>(options.network));
  if (options.install) options.install(*runtime);
  return runtime;
}

TestRuntime& MultiplayerRig::AddClient() { return *clients.emplace_back(Make(Role::Client)); }

void MultiplayerRig::Connect(TestRuntime& client) {
  auto& manager = client.Service<net::ClientManager>();
  manager.Connect("127.0.0.1", Server().Port());
  RunUntil([&] { return manager.Started(); });
}

TestRuntime& MultiplayerRig::Join() {
  TestRuntime& client = AddClient();
  Connect(client);
  return client;
}

Ref<net::Connection> MultiplayerRig::ConnectionOf(const Runtime& client) {
  for (const Ref<net::Connection>& connection : Server().Connections()) {
    if (connection->Id() == client.Service<net::ClientManager>().ConnectionId()) return connection;
  }
  return {};
}

void MultiplayerRig::Step() {
  server->Step();
  for (const auto& client : clients) client->Run(server->FrameSeconds());
  options.network->Wait(net::Network::Clock::now() + transitTime);
}

void MultiplayerRig::Run(float seconds) {
  for (int left = RoundToInt(seconds / server->FrameSeconds()); left > 0; --left) Step();
}

void MultiplayerRig::RunUntil(const std::function<bool()>& condition, float seconds) {
  // The condition is tested before the first step and ahead of the time limit, so one that already
  // holds costs no tick.
  for (const double giveUpAt = server->Now() + seconds; !condition(); Step()) {
    if (server->Now() > giveUpAt) Fail("the condition did not come true in {} s", seconds);
  }
}

}  // namespace craterwind::test
