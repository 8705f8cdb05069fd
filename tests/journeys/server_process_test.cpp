// The real craterwind-server, on real sockets.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "battle_server/server_config.h"
#include "net/module.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
#include "practice/child_process.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& condition) {
  for (auto waited = 0ms; waited < 20s; waited += 30ms) {
    if (condition()) return true;
    std::this_thread::sleep_for(30ms);
  }
  return false;
}

std::optional<int> ExitCodeOf(const std::string& listen, const std::string& maintenancePassword) {
  practice::ChildProcess server(
      {.program = "craterwind-server",
       .arguments = {"--backend", "ws://127.0.0.1:1", "--listen", listen},
       .environment = {{battle_server::registrationPasswordVariable, "one"},
                       {battle_server::maintenancePasswordVariable, maintenancePassword}}});
  Eventually([&] { return server.ExitCode().has_value(); });
  return server.ExitCode();
}

TEST(ServerProcess, FailsWithoutAPasswordOrAPort) {
  const auto network = net::MakeTcpNetwork();
  const auto squatter = network->Listen({});
  EXPECT_EQ(ExitCodeOf(fmt::format("127.0.0.1:{}", squatter->Port()), "two"), 1);
  EXPECT_EQ(ExitCodeOf("127.0.0.1:0", ""), 1);
  EXPECT_EQ(ExitCodeOf("nowhere", "two"), 1);
}

TEST(ServerProcess, IsStartedForABattleAndIsGoneWithTheBackend) {
  const auto network = net::MakeTcpNetwork();
  int port = 0;
  {
    TestRuntime runtime(Role::Server);
    net::Install(runtime, network);
    practice::Backend& backend = practice::Install(runtime, {});
    const Ref<practice::Battle> war =
        backend.Get<practice::Battles>().Order({.mode = practice::GameMode::LandWar});
    ASSERT_TRUE(Eventually([&] {
      runtime.Step();
      return war->RoomExists();
    }));
    const std::string address = war->server->Address();
    port = std::stoi(address.substr(address.find(':') + 1));
    EXPECT_THROW(network->Listen({.port = port}), Error);
  }
  EXPECT_NO_THROW(network->Listen({.port = port}));
}

}  // namespace
}  // namespace craterwind::test
