// The socket client against two generations of the real socket.io server, which shake hands and
// ping in opposite ways.
#include <filesystem>

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/text.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "tests/support/test_runtime.h"

namespace craterwind::net {
namespace {

const std::string interopFolder = NET_TEST_FOLDER "/interop";

// A child process running server.js with one end of a socket pair as both its input and output.
// The other end brings back the port and, once closed, tells the child that its input is over.
class NodeServer {
 public:
  explicit NodeServer(std::string package) {
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, line[1], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, line[1], STDOUT_FILENO);
    std::string node = "node", script = interopFolder + "/server.js";
    // argv takes writable char pointers, so the strings are named and outlive the call; the null
    // pointer ends the list.
    char* arguments[] = {node.data(), script.data(), package.data(), nullptr};
    // A failed spawn leaves 0 here, which the destructor must not pass to waitpid: there 0 means
    // any child of the process group.
    if (::posix_spawnp(&process, "node", &actions, nullptr, arguments, environ) != 0) process = 0;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(line[1]);
    char text[16] = {};
    // The parent's copy of line[1] is closed by now, so a child that dies silently ends this read
    // with 0 instead of blocking it, and port stays 0.
    if (::read(line[0], text, sizeof text - 1) > 0) port = ParseInt(text).value_or(0);
  }
  // The order matters: the wait has no time limit, and the child learns that it should end from
  // the close.
  ~NodeServer() {
    ::close(line[0]);
    if (process != 0) ::waitpid(process, nullptr, 0);
  }

  int port = 0;

 private:
  int line[2] = {-1, -1};
  pid_t process = 0;
};

class Interop : public testing::TestWithParam<const char*>, public Tracked {};
// Index 10 is the character after "socket.io-", so "socket.io-4" becomes "Version4".
INSTANTIATE_TEST_SUITE_P(, Interop, testing::Values("socket.io-2", "socket.io-4"),
                         [](const auto& info) { return std::string("Version") + info.param[10]; });

TEST_P(Interop, HasOneSessionThatOutlivesManyPings) {
  ASSERT_TRUE(std::filesystem::exists(interopFolder + "/node_modules/" + GetParam()))
      << "Run `npm install` in " << interopFolder << ", or use `./run test`.";
  // Declared ahead of the client, so it is destroyed after it.
  const NodeServer server(GetParam());
  ASSERT_NE(server.port, 0) << "node did not start";

  test::TestRuntime runtime;
  Install(runtime, MakeTcpNetwork());
  SocketClient link(runtime);
  std::vector<std::string> heard;
  for (const char* name : {"connect", "register", "disconnect", "error"}) {
    link.On(name, this, [&heard, name] { heard.push_back(name); });
  }
  link.On("echo", this, [&](const Json& data) { heard.push_back(data.Dump()); });

  // The server keeps real time, so the frames must too.
  auto nextFrame = Network::Clock::now();
  // Runs frames until the list holds untilHeard entries in total, or until the seconds have passed
  // on the runtime's clock.
  const auto run = [&](float seconds, std::size_t untilHeard) {
    for (const double end = runtime.Now() + seconds;
         runtime.Now() < end && heard.size() < untilHeard;) {
      nextFrame += std::chrono::microseconds(1'000'000 / runtime.FramesPerSecond());
      while (runtime.Service<Network>().Wait(nextFrame)) {
      }
      runtime.Step();
    }
  };
  link.Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket ", server.port));
  run(20, 2);
  // Two entries are there already, so an unwanted third, such as a disconnect, ends the run early
  // and spoils the final list.
  run(3, 3);  // longer than a ping's interval and timeout together
  link.Emit("echo", Json::Object({{"text", "é\"\n"}, {"n", 1.5f}}));
  run(20, 3);
  EXPECT_THAT(heard, testing::ElementsAre("connect", "register",
                                          R"({"text":"é\"\u000a","n":1.5,"sessions":1})"));
}

}  // namespace
}  // namespace craterwind::net
