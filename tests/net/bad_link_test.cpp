// Socket events over a link that splits, stalls or goes quiet, through a relay on real sockets.
#include <gmock/gmock.h>

#include "net/module.h"
#include "net/socket_client.h"
#include "net/socket_server.h"
#include "tests/net/relay.h"
#include "tests/support/test_runtime.h"

namespace craterwind::net {
namespace {

using testing::ElementsAre;

class BadLink : public testing::Test, public Tracked {
 protected:
  BadLink() {
    Install(backend, network);
    Install(client, network);
    server.emplace(backend, ListenOptions{});
    relay.emplace(server->Port());
    link.emplace(client);
    for (const char* name : {"connect", "error", "disconnect"}) {
      link->On(name, this, [this, name] { heard.push_back(name); });
    }
  }

  void Step() {
    relay->Step();
    backend.Step();
    client.Run(backend.FrameSeconds());
    network->Wait(Network::Clock::now() + std::chrono::microseconds(250));
    relay->Step();
  }
  void RunUntil(const std::function<bool()>& condition) {
    for (int steps = 0; !condition(); Step()) ASSERT_LT(++steps, 20'000);
  }
  void Run(double seconds) {
    for (const double end = client.Now() + seconds; client.Now() < end;) Step();
  }
  void Connect() {
    link->Connect(
        fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket", relay->Port()));
  }

  std::shared_ptr<Network> network = MakeTcpNetwork();
  test::TestRuntime backend{Role::Server};
  test::TestRuntime client;
  std::optional<SocketServer> server;
  std::optional<craterwind::test::Relay> relay;
  std::optional<SocketClient> link;
  std::vector<std::string> heard;
};

TEST_F(BadLink, EventsSplitIntoSingleBytesArriveWhole) {
  relay->fresh.toServer.pieceBytes = relay->fresh.toClient.pieceBytes = 1;
  server->connected.Connect(this, [](SocketPeer& peer) { peer.Emit("register"); });
  server->On("hello", this, [](SocketPeer& peer, const Json& data) { peer.Emit("echo", data); });
  link->On("register", this, [&] { link->Emit("hello", Json::Object({{"name", "Ann"}})); });
  link->On("echo", this, [&](const Json& data) { heard.push_back(data.Dump()); });
  Connect();
  RunUntil([&] { return heard.size() == 2; });
  EXPECT_THAT(heard, ElementsAre("connect", R"({"name":"Ann"})"));
}

// The backend greets first thing, so a link on which no greeting comes has stalled.
TEST_F(BadLink, ALinkThatStallsBeforeTheGreetingIsGivenUpSoonAndTriedAgain) {
  relay->fresh.toClient.allowance = 0;
  Connect();
  RunUntil([&] { return relay->Connections() == 1 && !relay->Last().toClient.held.empty(); });
  craterwind::test::Relay::Way& toClient = relay->Last().toClient;
  // Only the answer to the upgrade request.
  RunUntil([&] { return toClient.held.find("\r\n\r\n") != std::string::npos; });
  toClient.allowance = toClient.held.find("\r\n\r\n") + 4;
  const double openedAt = client.Now();
  RunUntil([&] { return !heard.empty() || client.Now() - openedAt > 30; });
  EXPECT_THAT(heard, ElementsAre("error"));
  EXPECT_LT(client.Now() - openedAt, 11);

  relay->fresh = {};
  RunUntil([&] { return link->Connected(); });
  EXPECT_EQ(relay->Connections(), 2);
}

// Under socket events the WebSocket's own keep-alive must outlast the silence that their pings
// bear, or a backend that stalls for less and comes back finds its links cut. Real time passes
// here, so the limits tried are short.
TEST_F(BadLink, TheTransportGivesUpASilentPeerOnlyAtTheLimitItWasGiven) {
  const std::string url = fmt::format("ws://127.0.0.1:{}/", relay->Port());
  const auto Held = [&](std::chrono::seconds silence) {
    std::unique_ptr<Socket> socket = network->Connect(url, {.silence = silence});
    RunUntil([&] { return socket->Receive().has_value(); });  // the greeting
    relay->Last().toClient.allowance = relay->Last().toServer.allowance = 0;
    return socket;
  };
  const auto brief = Held(std::chrono::seconds(1));
  const auto patient = Held(std::chrono::seconds(30));
  const auto end = Network::Clock::now() + std::chrono::milliseconds(1500);
  while (Network::Clock::now() < end && brief->GetState() != Socket::State::Closed) {
    relay->Step();
    network->Wait(Network::Clock::now() + std::chrono::milliseconds(1));
  }
  EXPECT_EQ(brief->GetState(), Socket::State::Closed);
  EXPECT_EQ(patient->GetState(), Socket::State::Open);
}

}  // namespace
}  // namespace craterwind::net
