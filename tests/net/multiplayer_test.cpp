/*
 * Runs a server and its clients in separate runtimes, steps them together through a rig, and
 * compares the diaries that their objects write. A typical test starts the server, joins clients,
 * spawns or changes objects on the server, and then lets the rig run before it reads what each
 * side heard. Taking a diary empties it, so each check sees just what came since the last one on
 * that runtime. The fixture's tests run over both transports; the last two build their own rig in
 * memory because they depend on the exact frame in which bytes arrive.
 */
#include <map>

#include <gmock/gmock.h>

#include "net/multiplayer/network_transform.h"
#include "tests/net/gate.h"

namespace craterwind::net {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Derives from Tracked so that tests can connect handlers with the fixture as their owner. The rig
// is declared first because the two references below are bound to what it holds.
class Multiplayer : public testing::TestWithParam<Transport>, public Tracked {
 protected:
  // With a template named, each connection gets a member object of its own, which its FirstObject
  // returns; with an empty name, tests spawn what they need.
  void Start(std::string memberTemplate = "") {
    server.Start({.memberTemplate = std::move(memberTemplate), .verifySeconds = 0});
  }
  Object& SpawnGate(std::string name, Ref<Connection> owner = {}, Scene* scene = nullptr) {
    return server.Spawn("gate", {.scene = scene}, {{"name", std::move(name)}}, owner);
  }
  // A load ends on a later frame, so the rig runs until the handler has stored the scene. A failed
  // load hands over no scene and would keep this waiting. Each call loads another copy of Field,
  // and the handler belongs to the local waiter, not to the fixture.
  Scene& LoadField() {
    Ref<Scene> field;
    const Tracked waiter;
    server.loadEnded.Connect(&waiter, [&](const LoadEnd& end) { field = end.scene; });
    server.LoadScene("Field");
    rig.RunUntil([&] { return static_cast<bool>(field); });
    return *field;
  }
  // Half a second is 15 ticks at thirty a second, time for calls to cross and be handled.
  void Settle() { rig.Run(0.5f); }
  // Steps the whole rig but takes just one runtime's diary; entries of the others wait for their
  // own call.
  std::vector<std::string> Heard(const Runtime& runtime) {
    Settle();
    return TakeDiary(runtime);
  }

  test::MultiplayerRig rig{GateRig(GetParam())};
  ServerManager& server = rig.Server();
  test::TestRuntime& host = rig.ServerRuntime();
};
OVER_BOTH_TRANSPORTS(Multiplayer);

TEST_P(Multiplayer, ANewcomerSeesWhatExistsThenItsOwnMemberAndThenItsFirstCall) {
  Start("gate");
  Object& lobby = SpawnGate("Lobby");
  PortOf(lobby).Edit().team = 4;
  // By the time this signal comes, the connection's member object exists, so its owner id can be
  // read. The call must still arrive behind both spawns, although it is sent to the older Lobby.
  server.startScenesLoaded.Connect(this, [&](Connection& connection) {
    PortOf(lobby).SendTo(connection, Refused{connection.FirstObject()->OwnerId()});
  });
  test::TestRuntime& client = rig.Join();
  EXPECT_THAT(Heard(client), ElementsAre("Lobby started for team 4", "Gate owned",
                                         "Gate started for team 0", "Lobby refused 1"));
  EXPECT_EQ(client.Service<ClientManager>().FirstObject()->Id(),
            rig.ConnectionOf(client)->FirstObject()->Id());
}

TEST_P(Multiplayer, EachKindOfCallReachesOnlyWhomItShould) {
  Start();
  test::TestRuntime& owner = rig.Join();
  test::TestRuntime& other = rig.Join();
  Object& gate = SpawnGate("Gate", rig.ConnectionOf(owner));
  // Throws away the entries about the spawn, so that the checks below see calls alone.
  Heard(owner), Heard(other);

  // Push counts only from the owner, so the 3 from the other client is dropped, whereas Knock is
  // open to both and tells the handler who sent it. The 2 in the expected text is the second
  // client's id.
  PortOf(*CopyOf(gate, owner)).Send(Push{2});
  PortOf(*CopyOf(gate, other)).Send(Push{3});
  PortOf(*CopyOf(gate, other)).Send(Knock{"Bo"});
  // The calls come from two clients over separate links, so their order is not fixed.
  EXPECT_THAT(Heard(host), testing::UnorderedElementsAre("Gate push 2", "Gate knock 'Bo' from 2"));

  PortOf(gate).SendToOwner(Refused{5});
  PortOf(gate).Send(Creaked{});
  EXPECT_THAT(Heard(owner), ElementsAre("Gate refused 5", "Gate creaked for team 0"));
  EXPECT_THAT(Heard(other), ElementsAre("Gate creaked for team 0"));
  EXPECT_THAT(Heard(host), IsEmpty());
}

TEST_P(Multiplayer, ACallThatCannotBeSentIsOnlyAWarning) {
  Start();
  test::TestRuntime& client = rig.Join();
  Object& gate = server.Instantiate("gate");
  // First of the three server warnings: the gate is not spawned yet. The next two are a Push,
  // which travels from client to server, and a call to the owner of a gate that has none.
  PortOf(gate).Send(Creaked{});
  server.Spawn(gate);
  PortOf(gate).Send(Push{});
  PortOf(gate).SendToOwner(Refused{});
  Heard(client);
  PortOf(*CopyOf(gate, client)).Send(Creaked{});
  EXPECT_THAT(Heard(client), IsEmpty());
  EXPECT_EQ(host.Logged("was not sent"), 3);
  EXPECT_EQ(client.Logged("was not sent"), 1);
  // Values are the server's to change; on a client's copy Edit throws, unlike the misdirected
  // calls, which just warn.
  EXPECT_THROW(PortOf(*CopyOf(gate, client)).Edit(), Error);
}

TEST_P(Multiplayer, AFailingHandlerEndsAlone) {
  Start();
  test::TestRuntime& client = rig.Join();
  Object& gate = SpawnGate("Gate", rig.ConnectionOf(client));
  Settle();
  // The push with force -1 fails inside its handler. The fault is announced beforehand, and the
  // push of 1 behind it must still be handled.
  host.ExpectFault("pulled");
  for (const float force : {-1.0f, 1.0f}) PortOf(*CopyOf(gate, client)).Send(Push{force});
  EXPECT_THAT(Heard(host), ElementsAre("Gate push 1"));
}

TEST_P(Multiplayer, ValuesTravelWithTheSpawnAndAheadOfLaterCalls) {
  Start();
  test::TestRuntime& client = rig.Join();
  Object& gate = SpawnGate("Gate");
  // Set after the spawn but before the rig steps, so the client's copy starts with team 1 already
  // in place.
  PortOf(gate).Edit() = {1, "Ann"};
  PortOf(gate).Send(Creaked{});
  PortOf(gate).Edit().team = 2;
  PortOf(gate).Send(Creaked{});
  // Writing the value it already has adds no second "Gate changed" to the list.
  PortOf(gate).Edit().team = 2;
  EXPECT_THAT(Heard(client), ElementsAre("Gate started for team 1", "Gate creaked for team 1",
                                         "Gate changed", "Gate creaked for team 2"));
  EXPECT_EQ(PortOf(*CopyOf(gate, client)).Values().keeper, "Ann");
}

TEST_P(Multiplayer, AnObjectThatTheClientLacksIsHarmlessAndDestroyingOneDespawnsIt) {
  Start();
  test::TestRuntime& client = rig.Join();
  Object& gate = SpawnGate("Gate");
  Object& shot = SpawnGate("Shot");
  Heard(client);
  // Removes the client's copy alone. The server still has its Shot and goes on sending news of it.
  CopyOf(shot, client)->Destroy();
  EXPECT_THAT(Heard(client), ElementsAre("Shot stopped"));

  shot.position.x = 1;
  PortOf(shot).Edit().team = 1;
  PortOf(shot).Send(Creaked{});
  // The client can't resolve the reference to Shot, so it arrives as empty as the second one,
  // while Gate is found: hence "none none Gate".
  PortOf(gate).Send(Creaked{{shot.Find<NetworkObject>(), {}, gate.Find<NetworkObject>()}});
  shot.Destroy();
  gate.Destroy();
  EXPECT_THAT(Heard(client), ElementsAre("Gate creaked for team 0 none none Gate", "Gate stopped"));
  EXPECT_TRUE(client.Service<ClientManager>().Objects().empty());
  EXPECT_EQ(client.GetWorld().ObjectCount(), 0U);
}

// A spawn's values are the server's to choose, and a client kept what each new one filled in.
TEST_P(Multiplayer, SpawnsWithEverNewValuesShowAsSentAndKeepTheTemplatesBounded) {
  // One case has short names and passes the limit on the number of templates; the other has long
  // names, for which the limit on key bytes allows fewer.
  struct Case {
    std::size_t length;  // of each name
    int spawns;
    std::size_t mostKept;
  };
  constexpr std::size_t longName = 2000;
  const Case cases[] = {
      {6, 3 * static_cast<int>(Assets::filledTemplatesKept), Assets::filledTemplatesKept},
      {longName, 400, Assets::filledTemplateKeyBytes / longName},
  };
  Start();
  test::TestRuntime& client = rig.Join();
  // The client's assets, since it is the client that fills in templates from values it was sent.
  const Assets& assets = client.GetAssets();
  const std::size_t before = assets.KeptTemplates();
  // nameOf(7, 6) is "G7xxxx". The length must not be less than that of the G and its number, or
  // the unsigned subtraction wraps.
  const auto nameOf = [](int i, std::size_t length) {
    std::string name = fmt::format("G{}", i);
    return name + std::string(length - name.size(), 'x');
  };
  constexpr int batch = 64;
  for (const Case& one : cases) {
    SCOPED_TRACE(one.length);
    // Whole batches are spawned, so 400 becomes seven batches, or 448 gates.
    for (int first = 0; first < one.spawns; first += batch) {
      std::vector<Ref<Object>> gates;
      for (int i = first; i < first + batch; ++i) {
        gates.emplace_back(&SpawnGate(nameOf(i, one.length)));
      }
      rig.Run(0.1f);
      for (int i = 0; i < batch; ++i) {
        const Object* copy = CopyOf(*gates[i], client);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, nameOf(first + i, one.length));
        gates[i]->Destroy();
      }
      // Lets the despawns reach the client before the next batch, so that live copies do not pile
      // up.
      rig.Run(0.1f);
    }
    EXPECT_LE(assets.KeptTemplates(), before + one.mostKept);
    // One dropped long ago is filled in afresh.
    const Object& again = SpawnGate(nameOf(0, one.length));
    rig.Run(0.1f);
    EXPECT_EQ(CopyOf(again, client)->name, nameOf(0, one.length));
  }
  TakeDiary(client);
}

TEST_P(Multiplayer, ALateJoinerGetsNestedObjectsAsTheyNowAre) {
  Start();
  Object& wall = server.Spawn("wall", {.position = {10, 0}});
  // The wall goes through some ticks as it was spawned, so the changes below differ from its
  // template and must reach a newcomer separately.
  Settle();
  wall.Part("left").Destroy();
  wall.Part("right").position.y = 3;
  wall.Part("crank").angle = 45;
  PortOf(wall.Part("right")).Edit().team = 2;
  Settle();

  test::TestRuntime& client = rig.Join();
  EXPECT_THAT(Heard(client), ElementsAre("Right started for team 2"));
  const Ref<Object> copy = CopyOf(wall, client);
  EXPECT_FALSE(copy->FindId("left"));
  // The wall stands at x 10 and the right part 2 from it, which with the new y of 3 gives 12, 3.
  EXPECT_EQ(copy->Part("right").WorldPosition(), (Vec2{12, 3}));
  EXPECT_EQ(copy->Part("crank").angle, 45);

  server.Despawn(wall);
  EXPECT_THAT(Heard(client), ElementsAre("Right stopped"));
  EXPECT_FALSE(copy);
  EXPECT_THAT(Heard(rig.Join()), IsEmpty());
}

TEST_P(Multiplayer, ALoadEndsOnALaterFrameEvenWhenItFails) {
  Start();
  std::vector<std::string> ends;
  server.loadEnded.Connect(this, [&](const LoadEnd& end) {
    // The parameters come back as the std::any they were passed in, here the int that tells the
    // three loads apart. A failed load has a null scene and is written with 0 roots.
    ends.push_back(fmt::format("{} {}", std::any_cast<int>(end.parameters),
                               end.scene ? end.scene->Roots().size() : 0));
  });
  server.LoadScene("Field", 1);
  server.LoadScene("Field", 2);
  server.LoadScene("Nowhere", 3);
  rig.Step();
  // One step is too early for an answer, even for the scene that does not exist.
  EXPECT_THAT(ends, IsEmpty());
  Settle();
  EXPECT_THAT(ends, ElementsAre("1 2", "2 2", "3 0"));
  // Two copies of Field with two objects each; the failed load added nothing.
  EXPECT_EQ(server.Objects().size(), 4U);
}

TEST_P(Multiplayer, ASceneIsSeenOnlyByThosePresentAndInFullBeforeTheyCount) {
  Start();
  test::TestRuntime& inside = rig.Join();
  test::TestRuntime& outside = rig.Join();
  Scene& field = LoadField();
  // The outsider gets a different copy of Field, so sharing the scene's name must not let it hear
  // this one.
  server.LoadFor(*rig.ConnectionOf(outside), LoadField());
  Heard(outside);
  Object& referee = *field.Roots()[0];
  // Destroyed before the client is let in, so this object must not appear there at all.
  field.Roots()[1]->Destroy();
  SpawnGate("Earlier", {}, &field);
  Object* fighter = nullptr;
  // Runs once the client counts as present. What it spawns and sends must therefore come after the
  // objects that were in the scene already, as the order below shows.
  server.presenceChanged.Connect(this, [&](Scene& scene, Connection& connection, bool added) {
    if (!added) return;
    fighter = &SpawnGate("Fighter", connection, &scene);
    PortOf(referee).Send(Creaked{});
  });

  server.LoadFor(*rig.ConnectionOf(inside), field);
  // The repeated request must not show the scene or report the presence twice; a second Fighter
  // would betray it.
  server.LoadFor(*rig.ConnectionOf(inside), field);
  EXPECT_THAT(Heard(inside), ElementsAre("Referee started for team 0", "Earlier started for team 0",
                                         "Fighter owned", "Fighter started for team 0",
                                         "Referee creaked for team 0"));
  EXPECT_EQ(inside.GetWorld().FindScene("Field")->Roots().size(), 3U);
  PortOf(referee).SendTo(rig.ConnectionOf(outside), Refused{});
  EXPECT_THAT(Heard(outside), IsEmpty());
  EXPECT_EQ(host.Logged("does not observe"), 1);

  // A request on its way when the scene went out of its sight reaches nothing there.
  TakeDiary(host);
  // The fighter's owner sends this while it still has its copy, but the scene is taken from it
  // before the server handles the call.
  PortOf(*CopyOf(*fighter, inside)).Send(Push{3});
  server.UnloadFor(*rig.ConnectionOf(inside), "Field");
  PortOf(referee).Send(Creaked{});
  EXPECT_THAT(Heard(inside), ElementsAre("Referee stopped", "Earlier stopped", "Fighter stopped"));
  EXPECT_THAT(TakeDiary(host), IsEmpty());
  EXPECT_FALSE(inside.GetWorld().FindScene("Field"));
  // Unloading for one client leaves the server's own scene and its three objects alone.
  EXPECT_EQ(field.Roots().size(), 3U);
}

TEST_P(Multiplayer, ALoadThatIsCalledOffAndRenewedCountsOnce) {
  Start();
  test::TestRuntime& client = rig.Join();
  Scene& field = LoadField();
  Connection& connection = *rig.ConnectionOf(client);
  // With 0 the load is called off before a tick can send it; with 1 it is already under way.
  for (const int ticksBetween : {0, 1}) {
    server.LoadFor(connection, field);
    if (ticksBetween > 0) rig.Step();
    server.UnloadFor(connection, field);
  }
  server.LoadFor(connection, field);
  EXPECT_THAT(Heard(client),
              ElementsAre("Referee started for team 0", "Doomed started for team 0"));
  // A copy left over from the calls that were called off would raise this count.
  EXPECT_EQ(client.GetWorld().Scenes().size(), 3U);

  host.GetWorld().Unload(field);
  Settle();
  EXPECT_FALSE(client.GetWorld().FindScene("Field"));
  // The renewed loads must not have led the server to log anything about the connection either.
  EXPECT_EQ(host.Logged("Connection"), 0);
}

TEST_P(Multiplayer, ALeaverIsReportedWhileItsObjectsStillExist) {
  Start("gate");
  test::TestRuntime& leaver = rig.Join();
  test::TestRuntime& stayer = rig.Join();
  const Ref<Connection> connection = rig.ConnectionOf(leaver);
  Object& fighter = SpawnGate("Fighter", connection);
  // Reads the name through the member object, which fails if the leaver's objects are destroyed
  // before the signal.
  server.connectionStopped.Connect(this, [&](Connection& stopped) {
    host.Service<Diary>().push_back(stopped.FirstObject()->GetObject().name + " is leaving");
  });
  Heard(stayer);

  // Sent just before the disconnect, and still handled ahead of the leaving.
  PortOf(*CopyOf(fighter, leaver)).Send(Push{1});
  leaver.Service<ClientManager>().Disconnect();
  EXPECT_THAT(Heard(host),
              ElementsAre("Fighter push 1", "Gate is leaving", "Gate stopped", "Fighter stopped"));
  EXPECT_THAT(Heard(stayer), ElementsAre("Gate stopped", "Fighter stopped"));
  EXPECT_FALSE(connection);
  EXPECT_EQ(leaver.GetWorld().ObjectCount(), 0U);
}

TEST_P(Multiplayer, OnlyAnImmediateDisconnectLosesWhatWasQueued) {
  Start();
  Object& gate = SpawnGate("Gate");
  for (const bool immediately : {false, true}) {
    test::TestRuntime& client = rig.Join();
    Heard(client);
    PortOf(gate).Send(Creaked{});
    // An orderly disconnect first delivers the waiting Creaked, so the client hears that and then
    // the gate's stop, two entries. The immediate one leaves the stop alone.
    rig.ConnectionOf(client)->Disconnect(immediately);
    EXPECT_EQ(Heard(client).size(), immediately ? 1U : 2U);
    EXPECT_EQ(client.Service<ClientManager>().State(), LinkState::Stopped);
  }
}

TEST_P(Multiplayer, AServerCanStopInsideAHandlerAndStartAgain) {
  using enum LinkState;
  std::vector<LinkState> serverStates, clientStates;
  // Added without connecting, so that the handlers below see its states from Starting on; Join
  // would be too late.
  test::TestRuntime& client = rig.AddClient();
  auto& manager = client.Service<ClientManager>();
  server.stateChanged.Connect(this, [&](LinkState state) { serverStates.push_back(state); });
  manager.stateChanged.Connect(this, [&](LinkState state) { clientStates.push_back(state); });
  Start("gate");
  rig.Connect(client);
  server.LoadFor(*rig.ConnectionOf(client), LoadField());
  // The handler runs on the server's member object, which Stop takes away while the call is still
  // being handled, with a scene load pending as well.
  PortOf(rig.ConnectionOf(client)->FirstObject()->GetObject()).On<Knock>([&] {
    server.LoadScene("Field");
    server.Stop();
  });
  Settle();
  PortOf(manager.FirstObject()->GetObject()).Send(Knock{});
  Settle();
  EXPECT_THAT(serverStates, ElementsAre(Starting, Started, Stopping, Stopped));
  EXPECT_EQ(clientStates, serverStates);
  EXPECT_EQ(host.GetWorld().ObjectCount() + client.GetWorld().ObjectCount(), 0U);

  // The same two runtimes are used again, so anything left from the first run would get in the way
  // here.
  Start("gate");
  rig.Connect(client);
  EXPECT_TRUE(manager.FirstObject());
}

TEST_P(Multiplayer, AFailedAttemptEndsStopped) {
  Start();
  // Read while the server runs and used after it has stopped, so nothing should answer there.
  const int port = server.Port();
  server.Stop();
  auto& manager = rig.AddClient().Service<ClientManager>();
  manager.Connect("127.0.0.1", port);
  EXPECT_EQ(manager.State(), LinkState::Starting);
  rig.RunUntil([&] { return manager.State() == LinkState::Stopped; });
}

TEST_P(Multiplayer, BothSidesTickThirtyTimesASecond) {
  Start();
  test::TestRuntime& client = rig.Join();
  Object& gate = SpawnGate("Gate");
  Settle();
  // The assignment yields the counter itself, so this line resets it and keeps a live reference to
  // it.
  int& serverTicks = gate.Get<Diarist>().ticks = 0;
  int& clientTicks = CopyOf(gate, client)->Get<Diarist>().ticks = 0;
  rig.Run(1);
  EXPECT_EQ(serverTicks, 30);
  EXPECT_EQ(clientTicks, 30);
}

// In memory only, where a write arrives in the client's next frame.
TEST(Sending, WritesEverySecondTickWhatBothSaidInOrderAndEarnsRequestsEachTick) {
  test::MultiplayerRig rig(GateRig(Transport::Memory));
  ServerManager& server = rig.Server();
  // Two requests a tick and nothing saved up: a single tick that earns nothing drops the client.
  server.Start({.verifySeconds = 0, .messagesPerTick = 2, .messageBurst = 2});
  test::TestRuntime& client = rig.Join();
  const Ref<Connection> connection = rig.ConnectionOf(client);
  Object& gate = server.Spawn("gate", {}, {{"name", "Gate"}});
  rig.Run(0.5f);
  while (server.Tick() % NetworkManager::ticksPerSend != 0) rig.Step();
  TakeDiary(client);

  const Tracked watcher;
  // Starts with the current tick because the check at the end looks up the tick before the first
  // one counted.
  std::map<int, int> untilSend{{server.Tick(), server.TicksUntilSend()}};  // after each tick
  server.ticked.Connect(&watcher, [&] {
    PortOf(gate).SendTo(connection, Refused{server.Tick()});
    untilSend[server.Tick()] = server.TicksUntilSend();
  });
  bool knocking = true;
  // Two requests each tick use up exactly what a tick earns.
  client.Service<ClientManager>().ticked.Connect(&watcher, [&] {
    const Object* copy = CopyOf(gate, client);
    if (knocking && copy) PortOf(*copy).Send(Knock{}), PortOf(*copy).Send(Knock{});
  });
  std::vector<std::vector<std::string>> writes, expected;
  // Each frame's harvest becomes one entry, so calls that arrived in the same write stay together
  // and frames without any are left out.
  client.Every(Phase::Send, &watcher, [&] {
    if (auto heard = TakeDiary(client); !heard.empty()) writes.push_back(std::move(heard));
  });
  const int firstTick = server.Tick() + 1;
  for (int tick = firstTick, last = tick + 29; tick <= last; ++tick) {
    // firstTick follows a tick that sends, so a new group opens there. With two ticks a send and a
    // first tick of 11, the groups are 11 and 12, then 13 and 14.
    if ((tick - 1) % NetworkManager::ticksPerSend == 0) expected.emplace_back();
    expected.back().push_back(fmt::format("Gate refused {}", tick));
  }
  rig.Run(1);
  knocking = false;
  // One more step with the knocking off brings in the last write, which arrives a frame after it
  // is sent.
  rig.Step();

  EXPECT_EQ(writes, expected);
  EXPECT_TRUE(connection && connection->Active());
  // Thirty ticks with two knocks each.
  EXPECT_EQ(TakeDiary(rig.ServerRuntime()).size(), 60U);
  // Before each tick, the server knows how many more it runs up to and including the next write.
  for (int tick = firstTick; const auto& write : writes) {
    // For the group 11 and 12, the count noted after tick 10 must be 2 and the one after tick 11
    // must be 1.
    for (int left = static_cast<int>(write.size()); left > 0; --left, ++tick) {
      EXPECT_EQ(untilSend.at(tick - 1), left) << tick;
    }
  }
}

// In memory only: what each single frame shows depends on when the bytes arrive.
TEST(Movement, GlidesEvenlyTurnsTheShortWayAndJumpsWhenFar) {
  test::MultiplayerRig rig(GateRig(Transport::Memory));
  rig.Server().Start({.verifySeconds = 0});
  test::TestRuntime& client = rig.Join();
  // Starts near the full circle, so that ten turns of 4 degrees pass 360 and end at 30.
  Object& gate = rig.Server().Spawn("gate", {.angle = 350});
  rig.Run(1);
  const Object& copy = *CopyOf(gate, client);
  std::vector<Pose> shown;
  const Tracked watcher;
  // Notes the pose the copy shows in each frame, including those between two ticks.
  client.Every(Phase::Send, &watcher, [&] { shown.push_back(PoseOf(copy, Keep::Local)); });

  // A move that begins on the tick of a send looks to the client like one that began a tick
  // earlier, and is slow until the next; this one begins between two sends.
  if ((rig.Server().Tick() + 1) % NetworkManager::ticksPerSend == 0) rig.Step();
  shown.clear();
  for (int tick = 0; tick < 10; ++tick, rig.Step()) {
    gate.position.x += 1;
    gate.angle = NormalAngle(gate.angle + 4);
  }
  // Two frames a tick; the move shows after one send's gap.
  for (std::size_t frame = 2 * NetworkManager::ticksPerSend; frame < shown.size(); ++frame) {
    // One unit a tick over two frames is 0.5 a frame, and 4 degrees are 2. The difference goes
    // through NormalAngle, so a step from 359 to 1 counts as 2 and not as -358.
    EXPECT_NEAR(shown[frame].position.x - shown[frame - 1].position.x, 0.5f, 1e-3f) << frame;
    EXPECT_NEAR(NormalAngle(shown[frame].angle - shown[frame - 1].angle), 2, 1e-2f) << frame;
  }

  rig.Run(1);
  shown.clear();
  gate.position.x = 50;
  gate.scale.x = -1;
  rig.Run(1);
  // The copy had come to rest at 10. A jump of 40 must not be glided over, so no frame may show a
  // place in between.
  for (const Pose& pose : shown) EXPECT_THAT(pose.position.x, testing::AnyOf(10, 50));
  // The mirrored scale has to arrive with the new place, so the whole pose is compared.
  EXPECT_EQ(shown.back(), PoseOf(gate, Keep::Local));
}

}  // namespace
}  // namespace craterwind::net
