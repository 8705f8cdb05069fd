// Socket events and web requests, against the server side of the same library.
#include <map>

#include <gmock/gmock.h>

#include "net/module.h"
#include "net/socket_client.h"
#include "net/socket_server.h"
#include "net/web_request.h"
#include "tests/net/transports.h"
#include "tests/support/test_runtime.h"

namespace craterwind::net {
namespace {

using testing::ElementsAre;

// Travels both as the data of an event and as the reply to a web request. The keys are written in
// the order given here, which the exact text expected by the first test depends on.
struct Greeting {
  std::string name;
  int level = 0;
  CRATERWIND_KEYS(name, level);
};

// The backend's view of the network, whose wall clock a test moves on as a stall of the backend
// would.
class StoppableNetwork final : public Network {
 public:
  explicit StoppableNetwork(std::shared_ptr<Network> network) : network(std::move(network)) {}
  std::unique_ptr<Socket> Connect(std::string_view url, SocketLimits limits) override {
    return network->Connect(url, limits);
  }
  std::unique_ptr<Listener> Listen(const ListenOptions& options) override {
    return network->Listen(options);
  }
  void Poll() override { network->Poll(); }
  bool Wait(Clock::time_point deadline) override { return network->Wait(deadline); }
  // Shifts just the time that is read: Poll and Wait go to the wrapped network as they are, which
  // the client shares and which must not see the stall.
  Clock::time_point Now() const override { return network->Now() + stopped; }

  Clock::duration stopped{};

 private:
  std::shared_ptr<Network> network;
};

// One backend and one client in a single process, run for each transport. Being Tracked, the
// fixture can own the handlers that its tests register, so they end with it.
class BackendLink : public testing::TestWithParam<Transport>, public Tracked {
 protected:
  // The backend sees the network through the stoppable wrapper and the client sees it directly, so
  // a test can stall one side's clock alone. The options name no port, so it is read back from the
  // server. The link is made but not connected, which lets a test add its handlers first.
  BackendLink() {
    Install(backend, backendNetwork);
    Install(client, network, WebClientFor(network));
    server.emplace(backend, ListenOptions{});
    port = server->Port();
    link.emplace(client);
  }

  // Runs the client for as long as the backend's frame, which keeps the two game clocks together.
  // The wait is in real time and short, to let the transport move between frames.
  void Step() {
    backend.Step();
    client.Run(backend.FrameSeconds());
    network->Wait(Network::Clock::now() + std::chrono::microseconds(250));
  }
  // Counts seconds of the client's game clock, not of real time.
  void Run(float seconds) {
    for (const double end = client.Now() + seconds; client.Now() < end;) Step();
  }
  // The condition is checked before the first step. If it stays false, the assertion fails after
  // 19,999 steps and returns from this helper alone, so the calling test goes on to its own
  // checks.
  void RunUntil(const std::function<bool()>& condition) {
    for (int steps = 0; !condition(); Step()) ASSERT_LT(++steps, 20'000);
  }
  void Connect() {
    // The address ends in a space, so the tests that connect through here also need the client to
    // accept one.
    link->Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket ", port));
  }
  // Takes the first peer for the link's own, so call it before another socket joins. The reference
  // is good while that peer lives; a test that outlasts it keeps a Ref, which turns false when the
  // peer is gone.
  SocketPeer& ConnectPeer() {
    Connect();
    RunUntil([&] { return link->Connected(); });
    return *server->Peers().at(0);
  }
  // The handlers keep the bare pointers, so the names must outlive them, as string literals do.
  void Hear(std::initializer_list<const char*> names) {
    for (const char* name : names) link->On(name, this, [this, name] { heard.push_back(name); });
  }
  std::unique_ptr<WebRequest> Post(std::string_view path, const Form& form = {}) {
    auto request = std::make_unique<WebRequest>(
        client, fmt::format("http://127.0.0.1:{}{}", port, path), form);
    // The wait is a routine in the client's world, so it needs client frames to move on. The
    // handle is overwritten by each Post: it follows the latest request.
    waiting = client.GetWorld().Create("Asker").Add<Behaviour>().Start(request->Wait());
    return request;
  }
  // Game time stands still until the real transfer has had its chance.
  void AwaitReply() {
    // The client gets a frame in one round of twenty, so 10,000 rounds cost 500 frames of its game
    // time, while the transfer is polled in every round. This keeps a slow machine from using up
    // the request's time limit. Running out of rounds is not reported here; the caller's checks on
    // the reply find it.
    for (int steps = 0; waiting.Running() && steps < 10'000; ++steps) {
      backend.Step();
      client.Service<WebClient>().Poll();
      network->Wait(Network::Clock::now() + std::chrono::milliseconds(1));
      if (steps % 20 == 0) client.Step();
    }
  }

  // Must be declared before backendNetwork, which is initialised from it.
  std::shared_ptr<Network> network = MakeNetwork(GetParam());
  std::shared_ptr<StoppableNetwork> backendNetwork = std::make_shared<StoppableNetwork>(network);
  test::TestRuntime backend{Role::Server};
  test::TestRuntime client;
  // Declared after the runtimes that the server and the link work on, so both are destroyed before
  // them.
  std::optional<SocketServer> server;
  std::optional<SocketClient> link;
  int port = 0;
  std::vector<std::string> heard;
  RoutineHandle waiting;
};
OVER_BOTH_TRANSPORTS(BackendLink);

// The backend opens with register, the link answers with hello, and the backend replies with three
// events. The one without a handler must pass without disturbing the two after it.
TEST_P(BackendLink, CarriesEventsBothWaysInOrder) {
  server->connected.Connect(this, [](SocketPeer& peer) { peer.Emit("register"); });
  server->On("hello", this, [](SocketPeer& peer, const Json& data) {
    peer.Emit("unheard");
    peer.Emit("echo", data);
    peer.Emit("done");
  });
  link->On("register", this, [&] { link->Emit("hello", Greeting{"Ann", 3}); });
  link->On("echo", this, [&](const Json& data) { heard.push_back(data.Dump()); });
  Hear({"open", "connect", "done"});
  // Emitted with no connection, this is dropped and not kept for later: otherwise an echo naming
  // "lost" would show up in the list.
  link->Emit("hello", Greeting{"lost", 0});
  Connect();
  RunUntil([&] { return heard.size() == 5; });
  EXPECT_THAT(heard, ElementsAre("open", "open", "connect", R"({"name":"Ann","level":3})", "done"));
}

// Three handlers share one event. The first throws because coin holds text, the second's owner is
// gone by the time of the event, and the third must still be called.
TEST_P(BackendLink, AFailureEndsOneHandlerAndAGoneOwnerHearsNothing) {
  link->On("gift", this, [](const Json& data) { data.Int("coin"); });
  {
    const Tracked screen;
    link->On("gift", &screen, [] { ADD_FAILURE(); });
  }
  Hear({"gift"});
  client.ExpectFault(R"(socket event "gift" failed: the key "coin")");
  ConnectPeer().Emit("gift", Json::Object({{"coin", "hunter2"}}));
  RunUntil([&] { return !heard.empty(); });
  // The fault names the key at issue but must not copy its value into the log.
  EXPECT_EQ(client.Logged("hunter2"), 0);
}

TEST_P(BackendLink, PausesBetweenFailedAttemptsAndComesBack) {
  ConnectPeer();
  Hear({"disconnect"});
  std::vector<double> errors;
  link->On("error", this, [&] { errors.push_back(client.Now()); });
  server.reset();
  RunUntil([&] { return errors.size() == 4; });
  // Four failed attempts bring one disconnect and one "refused" line, so repeated failures neither
  // repeat the event nor fill the log.
  EXPECT_GE(errors[3] - errors[2], SocketClient::retrySeconds);
  EXPECT_THAT(heard, ElementsAre("disconnect"));
  EXPECT_EQ(client.Logged("refused"), 1);

  // The link retries the address it was given, so the new server has to take the same port.
  server.emplace(backend, ListenOptions{.port = port});
  RunUntil([&] { return link->Connected(); });
}

// The farewell must arrive before the peer is reported gone, though Close follows Emit at once.
// The extra second then gives a second "gone" or a new peer the chance to spoil the result.
TEST_P(BackendLink, CloseSendsWhatWasEmittedAndDoesNotReconnect) {
  const Ref<SocketPeer> peer = ConnectPeer();
  server->On("bye", this, [&](SocketPeer&, const Json&) { heard.push_back("bye"); });
  server->disconnected.Connect(this, [&](SocketPeer&) { heard.push_back("gone"); });
  link->Emit("bye");
  link->Close();
  RunUntil([&] { return !peer; });
  Run(1);
  EXPECT_THAT(heard, ElementsAre("bye", "gone"));
  EXPECT_TRUE(server->Peers().empty());
}

TEST_P(BackendLink, APausedLinkStaysAliveAndKeepsItsEvents) {
  const Ref<SocketPeer> peer = ConnectPeer();
  Hear({"later", "disconnect"});
  link->SetPaused(true);
  peer->Emit("later");
  // Longer than the 85 seconds after which a silent peer is let go, so the peer survives only if
  // the paused link still answers pings. The event waits meanwhile and is delivered in the first
  // step after the pause.
  Run(100);
  EXPECT_TRUE(heard.empty());
  link->SetPaused(false);
  Step();
  EXPECT_THAT(heard, ElementsAre("later"));
  EXPECT_TRUE(peer);
}

TEST_P(BackendLink, GivesUpABackendThatHasFallenSilent) {
  ConnectPeer();
  Hear({"error", "disconnect"});
  // Runs the client alone. The backend has no frames and so sends no ping, and the link must give
  // up within these 90 seconds, reporting the error before the disconnect.
  client.Run(90);
  EXPECT_THAT(heard, ElementsAre("error", "disconnect"));
}

// A backend that was stopped for longer than a ping's interval comes back with its game clock
// barely moved on, while its clients have counted the silence on theirs: it pings them at once, and
// from then on at the usual pace.
TEST_P(BackendLink, ABackendThatWasStoppedPingsAtOnceWhenItRunsAgain) {
  Hear({"disconnect"});
  ConnectPeer();
  // A bare socket beside the link, to see the pings as they come over the wire: "40" joins the
  // session and "2" is a ping.
  const std::unique_ptr<Socket> raw =
      network->Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", port));
  RunUntil([&] { return raw->GetState() == Socket::State::Open; });
  raw->Send("40", Socket::Format::Text);
  RunUntil([&] { return server->Peers().size() == 2; });
  std::vector<double> pings;
  // Empties the socket after each step, so a ping is dated to within a frame, well inside the
  // tolerance of 0.1 below.
  const auto RunHearingPings = [&](double seconds) {
    for (const double end = client.Now() + seconds; client.Now() < end;) {
      Step();
      while (const std::optional<std::string> text = raw->Receive()) {
        if (*text == "2") pings.push_back(client.Now());
      }
    }
  };
  // No ping is due yet; one here would be a third in the count at the end.
  RunHearingPings(2);

  // The main loop of a stopped backend drops the time that it lost; the client runs on alone.
  client.Run(80);
  // The backend's wall clock catches up with the 80 seconds that its game clock missed. By its own
  // clock the link has now heard nothing for about 82 seconds, and it gives up before 90, so a
  // ping that waited for a full interval would come too late.
  backendNetwork->stopped += std::chrono::seconds(80);
  const double resumed = client.Now();
  RunHearingPings(40);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(link->Connected());
  ASSERT_EQ(pings.size(), 2U);
  EXPECT_LT(pings[0] - resumed, 0.1);
  EXPECT_NEAR(pings[1] - pings[0], usualPingInterval, 0.1);
}

// A bare listener plays the backend on the port the server gave up. It sends the opening packet
// and an event but no "40", and the event must be handled all the same.
TEST_P(BackendLink, StaysWithAnOlderBackendThatNeitherOpensASessionNorAnswersPings) {
  server.reset();
  const auto listener = network->Listen({.port = port});
  std::unique_ptr<Socket> peer;
  Hear({"error", "disconnect"});
  link->On("register", this, [&] { link->Emit("hello"); });
  Connect();
  RunUntil([&] { return (peer = listener->Accept()) != nullptr; });
  peer->Send(R"(0{"sid":"a","pingInterval":1000,"pingTimeout":1000})", Socket::Format::Text);
  peer->Send(R"(42["register"])", Socket::Format::Text);
  // Other texts that the link sends first are read and passed over.
  RunUntil([&] { return peer->Receive() == R"(42["hello"])"; });
  // Well past the announced interval and timeout, 1000 ms each, so a link that insisted on hearing
  // from this backend would have reported an error.
  Run(5);
  EXPECT_TRUE(heard.empty());
}

TEST_P(BackendLink, PostsAFormAndReadsTheReplyAsARecordOrRows) {
  server->Route("/one", this, [](const HttpRequest& request) -> Json {
    return Greeting{request.Field("rName") + request.Field("Password"), 2};
  });
  server->Route("/rows", this, [](const HttpRequest&) -> Json { return std::vector<Greeting>(3); });

  // One field comes from the query and the other from the form. The ampersand, the equals sign,
  // the accented letter and the trailing space must all survive the encoding.
  const auto one = Post("/one?Password=pw", {{"rName", "A&B=é "}});
  AwaitReply();
  EXPECT_EQ(one->Reply<Greeting>().name, "A&B=é pw");
  EXPECT_THROW(one->List<Greeting>(), Error);
  const auto rows = Post("/rows");
  AwaitReply();
  EXPECT_EQ(rows->List<Greeting>().size(), 3U);
}

TEST_P(BackendLink, ARequestFailsOnAnErrorStatusOrWithoutAServer) {
  server->Route("/broken", this, [](const HttpRequest&) -> Json { Fail("oops"); });
  backend.ExpectFault("oops");
  // "/down" comes last because it takes the server away for good. It must fail by itself and not
  // by running out of time, hence no "in time" in the log, and the password in the first path must
  // not be logged either.
  for (const std::string path : {"/missing?Password=hunter2", "/broken", "/down"}) {
    if (path == "/down") server.reset();
    const auto request = Post(path);
    AwaitReply();
    EXPECT_FALSE(request->Succeeded() || request->HasReply()) << path;
  }
  EXPECT_EQ(client.Logged("status 404") + client.Logged("status 500"), 2);
  EXPECT_EQ(client.Logged("in time") + client.Logged("hunter2"), 0);
}

TEST_P(BackendLink, ARequestIsGivenUpAfterTenSeconds) {
  const auto request = Post("/never");
  // The backend gets no frames, so nothing answers. The two runs, 9.9 and then 0.2 seconds, stand
  // on either side of the limit.
  client.Run(9.9f);
  EXPECT_TRUE(waiting.Running());
  client.Run(0.2f);
  EXPECT_FALSE(waiting.Running() || request->Succeeded());
}

TEST_P(BackendLink, AnOffenderIsLoggedOnceAndOneThatNeverSignsInIsDropped) {
  // Replaces the fixture's server with one that gives a peer 5 seconds to sign in. The port must
  // be read again before connecting.
  server.emplace(backend, ListenOptions{}, 5);
  port = server->Port();
  backend.onFault = nullptr;
  server->On("boom", this, [](SocketPeer&, const Json& data) { data.Int("coin"); });
  server->unhandled.Connect(this, [this](SocketPeer& peer, const std::string& event, const Json&) {
    server->Complain(peer, "No handler for " + event);
  });
  ConnectPeer().MarkSignedIn();
  // Makes 100 offences, 50 of each kind. Just the first is logged as it happens, so "hum" does not
  // appear, and the total follows when the peer leaves.
  for (int i = 0; i < 50; ++i) {
    link->Emit("boom");
    link->Emit("hum");
  }
  // Outlasts the 5 seconds: the peer marked as signed in stays, while the unmarked one that
  // connects later is dropped in a run of the same length.
  Run(6);
  EXPECT_TRUE(link->Connected());
  EXPECT_EQ(backend.Logged("socket event \"boom\" failed"), 1);
  EXPECT_EQ(backend.Logged("No handler for hum"), 0);
  link->Close();
  RunUntil([&] { return server->Peers().empty(); });
  EXPECT_EQ(backend.Logged("offended 100 times in all"), 1);

  Connect();
  RunUntil([&] { return link->Connected(); });
  Run(6);
  EXPECT_EQ(backend.Logged("did not sign in in time"), 1);
}

// What is stored as it came would be read back repaired, as other text.
TEST_P(BackendLink, TextThatIsNotUtf8IsRefusedAtTheDoor) {
  std::vector<std::string> taken;
  server->On("name", this, [&](SocketPeer&, const Json& data) { taken.push_back(data.Text("n")); });
  server->Route("/name", this, [&](const HttpRequest& request) {
    taken.push_back(request.Field("n"));
    return Json::Object();
  });
  const std::unique_ptr<Socket> raw =
      network->Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", port));
  RunUntil([&] { return raw->GetState() == Socket::State::Open; });
  raw->Send("40", Socket::Format::Text);
  raw->Send("42[\"name\",{\"n\":\"\xFF\"}]", Socket::Format::Text);
  // A real WebSocket refuses such a text frame itself; in memory the event is malformed. Either way
  // the sender goes at once, long before it would for answering no ping.
  Run(1);
  EXPECT_EQ(raw->GetState(), Socket::State::Closed);

  for (const char* value : {"%FF", "%C3%A9"}) {
    const auto request = Post(fmt::format("/name?n={}", value));
    AwaitReply();
    // The bytes C3 A9 are the UTF-8 form of é, while FF occurs in no UTF-8 text. The refused
    // request gets no reply, and its handler is not called, since taken ends with one entry.
    EXPECT_EQ(request->HasReply(), std::string_view(value) == "%C3%A9");
  }
  EXPECT_THAT(taken, ElementsAre("é"));
}

// One peer's flood is heard a share a frame, so that it keeps nobody else waiting, and all of it is
// heard in the end.
TEST_P(BackendLink, AFloodWaitsItsTurnAndIsHeardWhole) {
  constexpr int flood = 2000;
  std::map<std::string, int> knocks;
  server->On("knock", this, [&](SocketPeer& peer, const Json&) { ++knocks[peer.Id()]; });
  // The identity is copied, so the counts can be looked up without holding on to the peer.
  const std::string flooder = ConnectPeer().Id();
  const std::unique_ptr<Socket> other =
      network->Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", port));
  RunUntil([&] { return other->GetState() == Socket::State::Open; });
  other->Send("40", Socket::Format::Text);
  RunUntil([&] { return server->Peers().size() == 2; });
  const std::string patient = server->Peers().at(1)->Id();

  for (int i = 0; i < flood; ++i) link->Emit("knock");
  client.Run(client.FrameSeconds());
  // Sent after the whole flood, then settled, so both peers' events lie ready before the backend's
  // single frame. That frame must hear this knock and still leave part of the 2000 for later ones.
  other->Send(R"(42["knock"])", Socket::Format::Text);
  Settle(*network);
  backend.Step();
  EXPECT_EQ(knocks[patient], 1);
  EXPECT_LT(knocks[flooder], flood);
  RunUntil([&] { return knocks[flooder] == flood; });
}

// A peer that answers no ping is let go once it has been silent for a ping's interval and its
// timeout, 85 seconds.
TEST_P(BackendLink, APeerThatFallsSilentIsLetGo) {
  const std::unique_ptr<Socket> raw =
      network->Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", port));
  RunUntil([&] { return raw->GetState() == Socket::State::Open; });
  raw->Send("40", Socket::Format::Text);
  RunUntil([&] { return server->Peers().size() == 1; });
  // The two runs stand on either side of the limit: still there at 80 seconds, gone by 90.
  Run(80);
  EXPECT_EQ(server->Peers().size(), 1U);
  Run(10);
  EXPECT_TRUE(server->Peers().empty());
}

// Only the frames move a connection to a literal address: none of it waits on another thread,
// which a busy machine could leave behind while the frames run on.
TEST_P(BackendLink, ASocketToALiteralAddressOpensOnTheNextFrame) {
  const std::unique_ptr<Socket> socket =
      network->Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", port));
  backend.Step();
  EXPECT_EQ(socket->GetState(), Socket::State::Open);
}

// What journeys over sockets count on: a settled network has carried all that was sent, without a
// frame of either side.
TEST_P(BackendLink, SettlingCarriesAConnectionAndWhatItSays) {
  const std::unique_ptr<Listener> listener = network->Listen({});
  const std::unique_ptr<Socket> socket =
      network->Connect(fmt::format("ws://127.0.0.1:{}/", listener->Port()));
  // The first settling brings the connection to the listener, and the one after Accept brings the
  // acceptance back, so the socket is checked for being open only then.
  Settle(*network);
  const std::unique_ptr<Socket> accepted = listener->Accept();
  ASSERT_NE(accepted, nullptr);
  Settle(*network);
  ASSERT_EQ(socket->GetState(), Socket::State::Open);
  socket->Send("hello", Socket::Format::Text);
  accepted->Send("welcome", Socket::Format::Text);
  Settle(*network);
  EXPECT_EQ(accepted->Receive(), "hello");
  EXPECT_EQ(socket->Receive(), "welcome");
}

// The fixture's own server already holds this port.
TEST_P(BackendLink, APortInUseIsAnError) { EXPECT_THROW(network->Listen({.port = port}), Error); }

}  // namespace
}  // namespace craterwind::net
