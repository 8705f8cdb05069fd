// The real craterwind-server, on real sockets.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "battle_server/server_config.h"
#include "engine/core/files.h"
#include "net/module.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
#include "practice/child_process.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using namespace std::chrono_literals;

// Polls every 30ms, first check at once, for up to 20s of sleeping, which makes 667 checks. Time
// spent inside the condition isn't counted, so a slow one stretches the limit. The condition may
// do work of its own: several tests step their runtime in it, and would make no progress
// otherwise.
bool Eventually(const std::function<bool()>& condition) {
  for (auto waited = 0ms; waited < 20s; waited += 30ms) {
    if (condition()) return true;
    std::this_thread::sleep_for(30ms);
  }
  return false;
}

// Loopback port 1, where these tests count on nothing listening, so the server runs without ever
// reaching a backend.
constexpr const char* absentBackend = "ws://127.0.0.1:1";

struct Ending {
  int exitCode = 0;
  std::string output;
};

// Goes through the shell, so `listen` and the password must hold no spaces or shell characters. An
// empty password sets its variable to an empty string rather than leaving it unset. A server that
// hangs is stopped after 20 seconds by `timeout`, which then exits with 124 and so fails the
// comparison of exit codes.
Ending RunToEnd(const std::string& listen, const std::string& maintenancePassword) {
  const std::string command = fmt::format(
      "{}=one {}={} timeout 20 '{}/craterwind-server' --backend {} --listen {} 2>&1",
      battle_server::registrationPasswordVariable, battle_server::maintenancePasswordVariable,
      maintenancePassword, ProgramFolder(), absentBackend, listen);
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  // `next` stays an int so that a byte 0xFF isn't mistaken for EOF. Reading to the end before
  // pclose keeps the child from blocking on a full pipe.
  for (int next = std::fgetc(pipe); next != EOF; next = std::fgetc(pipe)) {
    output += static_cast<char>(next);
  }
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code: on Linux, a program that exits with 2 gives 512,
  // from which the macro takes the 2.
  return {WEXITSTATUS(status), output};
}

TEST(ServerProcess, FailsInOneLineWithoutAPasswordOrAPort) {
  const auto network = net::MakeTcpNetwork();
  // Holds its port until the test ends, so the first case finds it in use.
  const auto squatter = network->Listen({});
  const std::string taken = std::to_string(squatter->Port());
  struct Case {
    std::string listen, maintenancePassword, named;
    int exitCode = 1;
  };
  // A wrong option is a usage error, as the parser's own are.
  for (const Case& c : {Case{"127.0.0.1:" + taken, "two", taken},
                        Case{"127.0.0.1:0", "", battle_server::maintenancePasswordVariable},
                        Case{"nowhere", "two", "nowhere", 2}}) {
    const Ending ending = RunToEnd(c.listen, c.maintenancePassword);
    EXPECT_EQ(ending.exitCode, c.exitCode) << ending.output;
    // Counting line ends proves that the reason is given in exactly one line, with stderr included
    // by the 2>&1.
    EXPECT_EQ(std::ranges::count(ending.output, '\n'), 1) << ending.output;
    EXPECT_NE(ending.output.find(c.named), std::string::npos) << ending.output;
  }
}

// The port on which a process listens, read from its own sockets: a server told to take any free
// port holds it from the start, where a port picked here and let go could be taken by another
// program before the server binds it.
std::optional<int> ListeningPort(int process) {
  std::set<std::string> sockets;
  // With an error code, a process that has gone gives an empty range, and a descriptor closed
  // meanwhile an empty target, where the plain overloads would throw.
  std::error_code failure;
  for (const auto& entry :
       std::filesystem::directory_iterator(fmt::format("/proc/{}/fd", process), failure)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), failure).string();
    // The link reads like "socket:[12345]": 14 characters, of which 8 precede the inode and one
    // follows it, so substr(8, 5) gives "12345".
    if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
  }
  std::ifstream table("/proc/net/tcp");
  std::string line;
  // The first line holds the column titles.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, user, timeouts, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> user >>
        timeouts >> inode;
    // The kernel's code for a socket in the listening state. Without this test, an established
    // connection of the same process, such as a link to its backend, could be taken for the port.
    constexpr const char* listening = "0A";
    if (state == listening && sockets.contains(inode)) {
      // The address is hexadecimal, as in 0100007F:CB20, where CB20 is port 52000.
      return std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
    }
  }
  return std::nullopt;
}

// The kernel completes the connection from the listen queue, so true means that the port is
// listening, not that the server has handled the caller.
bool Accepts(int port) {
  const sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(static_cast<std::uint16_t>(port)),
                            .sin_addr = {htonl(INADDR_LOOPBACK)}};
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  const bool accepted =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return accepted;
}

TEST(ServerProcess, EndsInOrderOnSigtermWhileBusyOrNapping) {
  for (const auto uptime : {0ms, 1500ms}) {
    practice::ChildProcess server(
        {.program = "craterwind-server",
         .arguments = {"--backend", absentBackend, "--listen", "127.0.0.1:0"},
         .environment = {{battle_server::registrationPasswordVariable, "one"},
                         {battle_server::maintenancePasswordVariable, "two"}}});
    std::optional<int> port;
    // The assignment inside the condition keeps the port that was found, so it can be dereferenced
    // below. Waiting for it also means that the signal reaches a server that is already up.
    ASSERT_TRUE(Eventually([&] { return (port = ListeningPort(server.Id())).has_value(); }));
    ASSERT_TRUE(Accepts(*port));
    std::this_thread::sleep_for(uptime);
    kill(server.Id(), SIGTERM);
    // The result can be dropped: after a time-out the exit code is still empty, and the next line
    // fails.
    Eventually([&] { return server.ExitCode().has_value(); });
    EXPECT_EQ(server.ExitCode(), 0);
  }
}

// Asleep between its attempts, the server still counts the time to its next one. The backend's
// port is held bound from the start, so no other program can take it while it refuses: a socket
// that is bound but not listening turns each knock away.
TEST(ServerProcess, KnocksAgainAndAgainOnABackendThatIsDown) {
  // Non-blocking, so that accept returns -1 at once when nobody has knocked, and the polling below
  // can reach its limit.
  const int backend = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  ASSERT_EQ(bind(backend, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // Port 0 let the kernel choose, so the actual number has to be read back.
  ASSERT_EQ(getsockname(backend, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int backendPort = ntohs(address.sin_port);
  practice::ChildProcess server(
      {.program = "craterwind-server",
       .arguments = {"--backend", fmt::format("ws://127.0.0.1:{}", backendPort), "--listen",
                     "127.0.0.1:0"},
       .environment = {{battle_server::registrationPasswordVariable, "one"},
                       {battle_server::maintenancePasswordVariable, "two"}}});
  std::optional<int> port;
  ASSERT_TRUE(Eventually([&] { return (port = ListeningPort(server.Id())).has_value(); }));
  ASSERT_TRUE(Accepts(*port));
  // Long enough for a refused attempt and a nap.
  std::this_thread::sleep_for(3s);

  // Only from here can a connection succeed, so the knock accepted below comes from an attempt
  // made after the refusals.
  ASSERT_EQ(listen(backend, 1), 0);
  EXPECT_TRUE(Eventually([&] {
    const int knock = accept(backend, nullptr, nullptr);
    if (knock >= 0) close(knock);
    return knock >= 0;
  }));
  close(backend);
  // Losing the link just accepted mustn't end the server.
  EXPECT_FALSE(server.ExitCode());
}

TEST(ServerProcess, TakesItsPortAgainAfterARecycle) {
  TestRuntime runtime(Role::Server);
  net::Install(runtime, net::MakeTcpNetwork());
  auto& servers = practice::Install(runtime, {}).Get<practice::BattleServers>();
  const Ref<practice::BattleServer> server = servers.Acquire();
  const auto registers = [&] {
    return Eventually([&] {
      runtime.Step();
      return server && server->Registered();
    });
  };
  ASSERT_TRUE(registers());
  const std::string address = server->Address();
  const int port = std::stoi(address.substr(address.find(':') + 1));

  // Releasing starts the recycle: the server is unregistered at once and has to register anew
  // before it can be acquired again.
  servers.Release(*server);
  ASSERT_FALSE(server->Registered());
  ASSERT_TRUE(registers());
  EXPECT_EQ(&servers.Acquire(), server.Get());
  EXPECT_TRUE(Accepts(port));
}

// The port is let go for the server to take, as it starts and again while it recycles, and another
// program may take it then. The server ends once it has closed its link.
TEST(ServerProcess, IsStartedAgainOnAnotherPortWhenItsOwnWasTakenFirst) {
  struct TakingHosting final : practice::Hosting {
    std::unique_ptr<practice::HostedServer> Start(const practice::Launch& launch) override {
      // Only the first launch loses its port. Later ones pass straight through, so the retry can
      // succeed.
      if (!taken) taken = network->Listen({.port = launch.port});
      return processes->Start(launch);
    }
    std::shared_ptr<net::Network> network = net::MakeTcpNetwork();
    std::shared_ptr<practice::Hosting> processes = practice::MakeProcessHosting();
    std::unique_ptr<net::Listener> taken;
  };
  const auto hosting = std::make_shared<TakingHosting>();
  TestRuntime runtime(Role::Server);
  net::Install(runtime, net::MakeTcpNetwork());
  auto& servers = practice::Install(runtime, {.hosting = hosting}).Get<practice::BattleServers>();
  const Ref<practice::BattleServer> server = servers.Acquire();
  // Reads the address afresh at each call, since the server moves to another port during the test.
  const auto port = [&] {
    const std::string address = server->Address();
    return std::stoi(address.substr(address.find(':') + 1));
  };
  const auto registers = [&] {
    return Eventually([&] {
      runtime.Step();
      return server && server->Registered();
    });
  };
  ASSERT_TRUE(registers());
  EXPECT_NE(port(), hosting->taken->Port());
  EXPECT_TRUE(Accepts(port()));

  const int recycled = port();
  servers.Release(*server);
  // The port is free only for a moment during the recycle, so each step is followed by an attempt
  // to take it. Listen throws while the server still holds it, which here just means trying again.
  ASSERT_TRUE(Eventually([&] {
    runtime.Step();
    if (!hosting->taken) return false;
    try {
      hosting->taken = hosting->network->Listen({.port = recycled});
      return true;
    } catch (const Error&) {
      return false;
    }
  }));
  ASSERT_TRUE(registers());
  EXPECT_NE(port(), recycled);
  EXPECT_TRUE(Accepts(port()));
}

TEST(ServerProcess, IsStartedForABattleAndIsGoneWithTheBackend) {
  const auto network = net::MakeTcpNetwork();
  // Declared outside the block, as is the network, to outlive the runtime and its backend.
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
  // Tried once, without polling: the server must have let go of its port by the time the runtime's
  // destruction returns.
  EXPECT_NO_THROW(network->Listen({.port = port}));
}

}  // namespace
}  // namespace craterwind::test
