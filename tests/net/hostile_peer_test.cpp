// Whatever one peer does, it is ignored or dropped with one line of log, and the others go on.
#include <limits>

#include <gmock/gmock.h>

#include "net/multiplayer/protocol.h"
#include "net/multiplayer/spawn.h"
#include "tests/net/gate.h"

namespace craterwind::net {
namespace {

using testing::ElementsAre;

// The honest client's member, the offender's, and the place of GatePort on both.
constexpr int otherMember = 1;
constexpr int ownMember = 2;
constexpr int gateIndex = 1;
constexpr int pushId = GatePort::IdOf<Push>();
constexpr int knockId = GatePort::IdOf<Knock>();

template <class... Values>
std::string Frame(MessageKind kind, const Values&... values) {
  Writer frame;
  PutMessage(frame, kind, values...);
  return frame.Take();
}

template <class... Values>
std::string RequestFrame(const Values&... values) {
  return Frame(MessageKind::Request, values...);
}

class HostilePeer : public testing::TestWithParam<Transport> {
 protected:
  // A server with one honest client, and a bare socket that it has welcomed.
  struct Stage {
    explicit Stage(Transport transport, ServerOptions options = {}) : rig(GateRig(transport)) {
      options.memberTemplate = "gate";
      rig.Server().Start(options);
      honest = &rig.Join();
      rig.ConnectionOf(*honest)->MarkVerified();
      offender = Dial();
      rig.RunUntil([&] { return offender->Receive().has_value(); });
      connection = rig.Server().Connections().at(1);
    }

    std::unique_ptr<Socket> Dial() {
      return rig.Network().Connect(fmt::format("ws://127.0.0.1:{}", rig.Server().Port()));
    }

    void ExpectOnlyALine(std::string_view text) {
      rig.Run(0.3f);
      PortOf(honest->Service<ClientManager>().FirstObject()->GetObject()).Send(Push{1});
      rig.Run(0.3f);
      std::vector<std::string> diary = TakeDiary(rig.ServerRuntime());
      std::erase(diary, "Gate stopped");
      EXPECT_THAT(diary, ElementsAre("Gate push 1"));
      EXPECT_THAT(rig.ServerRuntime().LogLines(), ElementsAre(testing::HasSubstr(text)));
    }

    test::MultiplayerRig rig;
    test::TestRuntime* honest = nullptr;
    std::unique_ptr<Socket> offender;
    Ref<Connection> connection;
  };
};
OVER_BOTH_TRANSPORTS(HostilePeer);

TEST_P(HostilePeer, BadFramesAreIgnoredOrEndTheConnection) {
  struct Case {
    std::string frame;
    std::string logged;
    bool dropped = false;
  };
  const std::string push = RequestFrame(ownMember, gateIndex, pushId, Push{9});
  // One request of so many bytes in all, whose name is longer than a client may send.
  const auto knockOf = [](std::size_t bytes) {
    const std::size_t over =
        RequestFrame(ownMember, gateIndex, knockId, Knock{std::string(bytes, 'x')}).size() - bytes;
    std::string frame =
        RequestFrame(ownMember, gateIndex, knockId, Knock{std::string(bytes - over, 'x')});
    EXPECT_EQ(frame.size(), bytes);
    return frame;
  };
  const std::size_t largest = ServerOptions{}.limits.messageBytes;
  const Case cases[] = {
      {"", "breaks off"},
      {push.substr(0, push.size() - 1), "breaks off"},
      {"\x09\x80\x80\x80\x80\x80\x01", "breaks off"},
      {RequestFrame(ownMember), "malformed"},
      {RequestFrame(ownMember, gateIndex, pushId, true), "malformed"},
      {RequestFrame(ownMember, gateIndex, pushId, Push{std::numeric_limits<float>::quiet_NaN()}),
       "malformed"},
      {RequestFrame(ownMember, gateIndex, pushId, Push{-std::numeric_limits<float>::infinity()}),
       "malformed"},
      {RequestFrame(ownMember, gateIndex, knockId, Knock{std::string(5000, 'x')}), "malformed"},
      {RequestFrame(ownMember, gateIndex, knockId,
                    Knock{std::string(Reader::maxClientString + 1, 'x')}),
       "malformed"},
      {knockOf(largest), "malformed"},
      // A name longer than the rest of the message.
      {RequestFrame(ownMember, gateIndex, knockId, 100), "malformed"},
      {RequestFrame(ownMember, gateIndex, knockId, std::string(), 2'000'000'000), "malformed"},
      {RequestFrame(otherMember, gateIndex, pushId, Push{9}), "does not own"},
      {RequestFrame(ownMember, gateIndex, GatePort::IdOf<Refused>(), Refused{}), "only the server"},
      {Frame(MessageKind::Call, ownMember, gateIndex, pushId, Push{9}), "no client may send"},
      {Frame(MessageKind::Values, ownMember, gateIndex, std::vector<ValueUpdate>{{0, "\x02"}}),
       "no client"},
      {Frame(MessageKind::Despawn, otherMember), "no client may send"},
      {Frame(static_cast<MessageKind>(200)), "no client may send"},
      {Frame(MessageKind::SceneLoaded, 1), "not told to load"},
      {Frame(MessageKind::SceneLoaded, 0), "not told to load"},
      {RequestFrame(77, gateIndex, pushId, Push{9}), "unknown object"},
      {RequestFrame(ownMember, -1, pushId, Push{9}), "unknown id"},
      {RequestFrame(ownMember, gateIndex, -1), "unknown id"},
      {RequestFrame(ownMember, gateIndex, 4), "unknown id"},
      {std::string(20'000, 'x'), "too large", true},
      {knockOf(largest + 1), "too large", true},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(fmt::format("case {}: {}", &one - cases, one.logged));
    Stage stage(GetParam());
    for (int i = 0; i < 3; ++i) stage.offender->Send(one.frame, Socket::Format::Binary);
    if (one.dropped) stage.rig.RunUntil([&] { return !stage.connection; });
    stage.ExpectOnlyALine(one.logged);
    EXPECT_EQ(!stage.connection, one.dropped);
  }
}

TEST_P(HostilePeer, AFloodIsCutOffAtTheBurstButASteadyStreamIsNot) {
  Stage stage(GetParam(), {.messagesPerTick = 2, .messageBurst = 20});
  const std::string push = RequestFrame(ownMember, gateIndex, pushId, Push{9});
  for (int tick = 0; tick < 60; ++tick, stage.rig.Step()) {
    stage.offender->Send(push, Socket::Format::Binary);
  }
  stage.rig.Run(1);
  EXPECT_EQ(TakeDiary(stage.rig.ServerRuntime()).size(), 60U);

  std::string flood;
  for (int i = 0; i < 500; ++i) flood += push;
  stage.offender->Send(flood, Socket::Format::Binary);
  stage.rig.RunUntil([&] { return !stage.connection; });
  EXPECT_THAT(TakeDiary(stage.rig.ServerRuntime()), testing::Contains("Gate push 9").Times(20));
  stage.ExpectOnlyALine("too many messages");
}

TEST_P(HostilePeer, OneThatNeverSpeaksIsDropped) {
  Stage stage(GetParam(), {.verifySeconds = 3});
  stage.rig.Run(2.5f);
  EXPECT_TRUE(stage.connection) << "dropped before its time";
  stage.rig.RunUntil([&] { return !stage.connection; }, 1);
  stage.ExpectOnlyALine("did not verify");
}

TEST_P(HostilePeer, OneThatNeverReadsIsDropped) {
  Stage stage(GetParam(), {.limits = {.backlogBytes = 1 << 20}, .verifySeconds = 0});
  const Object& member = stage.rig.Server().Find(otherMember)->GetObject();
  char letter = 0;
  stage.rig.RunUntil([&] {
    PortOf(member).Edit().keeper.assign(100'000, ++letter);
    return !stage.connection;
  });
  stage.ExpectOnlyALine("does not read");
}

// The offender has yet to verify, and so may one more.
TEST_P(HostilePeer, ThoseBeyondTheLimitOfTheUnverifiedAreTurnedAway) {
  Stage stage(GetParam(), {.maxUnverified = 2});
  const std::unique_ptr<Socket> second = stage.Dial();
  stage.rig.RunUntil([&] { return second->Receive().has_value(); }, 3);
  const std::unique_ptr<Socket> third = stage.Dial();
  stage.rig.RunUntil([&] { return third->GetState() == Socket::State::Closed; }, 3);
  EXPECT_FALSE(third->Receive());
  stage.ExpectOnlyALine("too many have yet to verify");
}

TEST_P(HostilePeer, ThoseBeyondTheLimitAreTurnedAway) {
  Stage stage(GetParam(), {.maxConnections = 2});
  for (int i = 0; i < 3; ++i) {
    const std::unique_ptr<Socket> extra = stage.Dial();
    stage.rig.RunUntil([&] { return extra->GetState() == Socket::State::Closed; });
    EXPECT_FALSE(extra->Receive());
  }
  stage.ExpectOnlyALine("the server is full");
}

// A bare socket that plays the server to a real client.
class HostileServer : public testing::TestWithParam<Transport> {
 protected:
  HostileServer() {
    client.Service<ClientManager>().Connect("127.0.0.1", listener->Port());
    rig.RunUntil([&] { return (link = listener->Accept()) != nullptr; });
    link->Send(Frame(MessageKind::Tick, 1) + Frame(MessageKind::Welcome, 5),
               Socket::Format::Binary);
    rig.RunUntil([&] { return client.Service<ClientManager>().Started(); });
  }

  // The tickets of the loads that the client has acknowledged.
  std::vector<int> Acknowledged() {
    std::vector<int> tickets;
    while (const std::optional<std::string> bytes = link->Receive()) {
      for (Reader frame(*bytes); !frame.AtEnd() && frame.Ok();) {
        const auto [kind, body] = GetMessage(frame);
        if (kind == MessageKind::SceneLoaded) tickets.push_back(Reader(body).Next<int>());
      }
    }
    return tickets;
  }

  test::MultiplayerRig rig{GateRig(GetParam())};
  test::TestRuntime& client = rig.AddClient();
  const std::unique_ptr<Listener> listener = rig.Network().Listen({});
  std::unique_ptr<Socket> link;
};
OVER_BOTH_TRANSPORTS(HostileServer);

// Each scene costs the client a map's memory, and a battle holds one.
TEST_P(HostileServer, MayHaveOnlyAFewScenesLoadedAtOnce) {
  const std::size_t before = client.GetWorld().Scenes().size();
  std::string loads = Frame(MessageKind::Tick, 2);
  for (int handle = 1; handle <= 12; ++handle)
    loads += Frame(MessageKind::Load, handle, handle, std::string("Field"));
  link->Send(loads, Socket::Format::Binary);
  rig.Run(0.5f);
  EXPECT_EQ(client.GetWorld().Scenes().size(), before + ClientManager::mostScenes);
  EXPECT_THAT(Acknowledged(), ElementsAre(1, 2, 3, 4));

  // One that goes makes room for the next.
  link->Send(Frame(MessageKind::Tick, 3) + Frame(MessageKind::Unload, 2) +
                 Frame(MessageKind::Load, 20, 20, std::string("Field")),
             Socket::Format::Binary);
  rig.Run(0.5f);
  EXPECT_EQ(client.GetWorld().Scenes().size(), before + ClientManager::mostScenes);
  EXPECT_THAT(Acknowledged(), ElementsAre(20));
}

TEST_P(HostileServer, MaySpawnOnlySoManyObjects) {
  const auto spawn = [](int id) {
    return Frame(MessageKind::Spawn, SpawnMessage{.templateName = "gate", .members = {{.id = id}}});
  };
  const int most = static_cast<int>(ClientManager::mostObjects);
  std::string spawns = Frame(MessageKind::Tick, 2);
  for (int id = 1; id <= most + 50; ++id) spawns += spawn(id);
  link->Send(spawns, Socket::Format::Binary);
  rig.Run(0.2f);
  const ClientManager& manager = client.Service<ClientManager>();
  EXPECT_EQ(manager.Objects().size(), ClientManager::mostObjects);
  EXPECT_FALSE(manager.Find(most + 1));
  EXPECT_THAT(client.LogLines(), ElementsAre(testing::HasSubstr("spawned more than")));

  // One that goes makes room for the next.
  link->Send(Frame(MessageKind::Tick, 3) + Frame(MessageKind::Despawn, 1) + spawn(most + 100),
             Socket::Format::Binary);
  rig.Run(0.2f);
  EXPECT_TRUE(manager.Find(most + 100));
  TakeDiary(client);
}

// Messages that are sound alone, in an order that no server sends: each is passed over, and the
// client goes on to take what follows.
TEST_P(HostileServer, TakesMessagesOutOfOrderInItsStride) {
  const auto spawn = [](int id, int scene = everywhere) {
    return Frame(MessageKind::Spawn,
                 SpawnMessage{.scene = scene, .templateName = "gate", .members = {{.id = id}}});
  };
  const std::string values =
      Frame(MessageKind::Values, 9, gateIndex, std::vector<ValueUpdate>{{0, "\x02"}});
  const std::string cases[] = {
      values,
      Frame(MessageKind::Pose, 9, 0, Pose{}),
      Frame(MessageKind::Call, 9, gateIndex, pushId, Push{1}),
      Frame(MessageKind::Despawn, 9),
      Frame(MessageKind::Despawn, 9) + spawn(9) + Frame(MessageKind::Despawn, 9) + values,
      spawn(9) + spawn(9),
      spawn(9, 7),
      Frame(MessageKind::Unload, 7),
      Frame(MessageKind::Load, 30, 7, std::string("Field")) + Frame(MessageKind::Unload, 7) +
          spawn(9, 7),
      Frame(MessageKind::Welcome, 6),
  };
  int tick = 2;
  int next = 100;
  for (const std::string& messages : cases) {
    SCOPED_TRACE(fmt::format("case {}", &messages - cases));
    link->Send(Frame(MessageKind::Tick, tick++) + messages, Socket::Format::Binary);
    rig.Run(0.2f);
    // A frame that opens without a tick, or with an earlier one, is the server's to garble too.
    link->Send(messages, Socket::Format::Binary);
    link->Send(Frame(MessageKind::Tick, 1) + messages, Socket::Format::Binary);
    rig.Run(0.2f);
    ASSERT_TRUE(client.Service<ClientManager>().Started());
    const int id = next++;
    link->Send(Frame(MessageKind::Tick, tick++) + spawn(id), Socket::Format::Binary);
    rig.Run(0.2f);
    EXPECT_TRUE(client.Service<ClientManager>().Find(id));
    link->Send(Frame(MessageKind::Tick, tick++) + Frame(MessageKind::Despawn, 9) +
                   Frame(MessageKind::Despawn, id),
               Socket::Format::Binary);
    rig.Run(0.2f);
  }
  TakeDiary(client);
}

TEST_P(HostileServer, FillsNoLog) {
  std::string junk = Frame(MessageKind::Tick, 2);
  for (int i = 0; i < 100; ++i) junk += Frame(static_cast<MessageKind>(200));
  link->Send(junk, Socket::Format::Binary);
  rig.Run(0.2f);
  EXPECT_THAT(client.LogLines(), ElementsAre(testing::HasSubstr("malformed")));
  link->Close();
  rig.RunUntil([&] { return !client.Service<ClientManager>().Started(); });
  EXPECT_THAT(client.LogLines(), testing::Contains("99 more messages of the server were ignored"));
}

// Valid frames of both directions with bytes changed at random, to the server and to a client.
TEST(HostileBytes, NeverBringEitherSideDown) {
  test::MultiplayerRig rig(GateRig(Transport::Memory));
  rig.Server().Start({.memberTemplate = "wall", .verifySeconds = 0});
  const std::string address = fmt::format("ws://server:{}", rig.Server().Port());
  rig.ServerRuntime().onFault = nullptr;
  test::TestRuntime& client = rig.AddClient();
  client.onFault = nullptr;
  const std::unique_ptr<Listener> relay = rig.Network().Listen({});
  rig.Server().LoadScene("Field");
  rig.Run(0.2f);
  Scene& field = *rig.ServerRuntime().GetWorld().FindScene("Field");

  Random random(7);
  const auto pass = [&](Socket& from, Socket& to) {
    while (std::optional<std::string> frame = from.Receive()) {
      if (random.Int(0, 2) == 0) random.Pick(*frame) = static_cast<char>(random.Bits());
      to.Send(*frame, Socket::Format::Binary);
    }
  };
  for (int round = 0; round < 400; ++round) {
    client.Service<ClientManager>().Connect("relay", relay->Port());
    const std::unique_ptr<Socket> near = relay->Accept();
    const std::unique_ptr<Socket> far = rig.Network().Connect(address);
    for (int tick = 0; tick < 8; ++tick, rig.Step()) {
      pass(*far, *near);
      pass(*near, *far);
      for (const auto& connection : rig.Server().Connections())
        rig.Server().LoadFor(*connection, field);
      for (Diarist* gate : field.Roots()[0]->FindAllBelow<Diarist>()) {
        gate->GetObject().position.x += 1;
        gate->port.Edit().team = tick;
        gate->port.Send(Creaked{{gate->GetNetworkObject()}});
      }
      for (const auto& object : client.Service<ClientManager>().Objects()) {
        if (auto* gate = object->GetObject().Find<Diarist>()) gate->port.Send(Knock{"a", {1, 2}});
      }
    }
  }
  client.Service<ClientManager>().Disconnect();
  rig.Run(0.2f);
  EXPECT_EQ(rig.Server().Objects().size(), 2U);
  EXPECT_TRUE(client.Service<ClientManager>().Objects().empty());
}

}  // namespace
}  // namespace craterwind::net
