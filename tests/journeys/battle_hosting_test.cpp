// The practice backend with real battle servers. The players are bare connections that make the
// battle screen's requests by hand.
#include <deque>
#include <map>

#include <gmock/gmock.h>

#include "battle_server/balance/server_data.h"
#include "battle_server/client_instance.h"
#include "battle_server/control/control_link.h"
#include "battle_server/lobby/lobby_network.h"
#include "battle_server/lobby_client.h"
#include "battle_server/module.h"
#include "engine/core/text.h"
#include "net/multiplayer/client_manager.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/features/characters.h"
#include "practice/rooms/battle_item_shop.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using battle_server::LobbyNetwork;
using net::Json;
using practice::Battle;
using practice::GameMode;
using practice::Seat;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A player reduced to its two connections: link talks to the backend, and the runtime's
// ClientManager and LobbyClient talk to a battle server. Each payload the backend sends is kept in
// heard under its event name, in order of arrival, so a test can count answers as well as read
// them.
class BareClient : public Tracked {
 public:
  BareClient(Journey& game, const std::string& name)
      : game(game), runtime(game.AddRuntime(Role::Client)), link(runtime) {
    battle_server::InstallClient(runtime);
    // It knows none of the game scene's elements.
    runtime.onFault = nullptr;
    // Only these events are recorded, so a test that expects another must add its name here. The
    // handlers are set before Connect because Id() depends on catching the "register" event that
    // follows it.
    for (const char* event : {"register", "loadGame", "loadWar", "loadCountry", "GetIpad", "GetMe",
                              "ServerPrep", "spawnLobby", "GetReady", "ReadyTimer"}) {
      link.On(event, this, [this, event](const Json& data) { heard[event].push_back(data); });
    }
    practice::Backend& backend = game.Backend();
    link.Connect(battle_server::SocketAddress(fmt::format("ws://here:{}", backend.server.Port())));
    game.Wait(0.3f);
    character = &backend.Get<practice::Characters>().CreateNewcomer(
        backend.world.AddAccount(Journey::EmailOf(name)), name, practice::male);
    // The login is skipped: the backend's peer for this connection is found by the id that
    // "register" brought, and is admitted with the new character. Id() throws if that event has
    // not come yet, hence the wait after Connect.
    for (const auto& peer : backend.server.Peers()) {
      if (peer->Id() == Id()) backend.Admit(*peer, *character);
    }
  }

  std::string Id() { return heard["register"].at(0).Text("id"); }
  void Say(const char* event, const Json& data = {}) {
    link.Emit(event, data);
    game.Wait(0.3f);
  }
  // Returns the latest payload heard for the event, which may answer an earlier request if this
  // one got no reply. To prove a refusal, check the size of heard[event] instead.
  Json Ask(const char* event, const Json& data = {}) {
    Say(event, data);
    return heard[event].empty() ? Json() : heard[event].back();
  }
  void SignIn(const std::string& address, const std::string& fid, const std::string& cid) {
    const int port = *ParseInt(address.substr(address.find(':') + 1));
    runtime.Service<net::ClientManager>().Connect("here", port);
    game.Wait(0.3f);
    runtime.Service<battle_server::LobbyClient>().SignIn(fid, cid);
    game.Wait(0.5f);
  }
  // Goes the whole way into a battle: address and fighter id from the backend, then sign-in and
  // room on the server. If the address was handed out before and is not sent again, Ask supplies
  // the one already heard.
  void Join() {
    const Json address = Ask("GetIpad");
    const Json prep = Ask("ServerPrep");
    SignIn(address.Text("serverIp"), prep.Text("fid"), prep.Text("myCid"));
    runtime.Service<battle_server::LobbyClient>().JoinRoom(prep.Text("lobby"), prep.Text("pass"));
    game.Wait(0.3f);
  }
  bool Connected() const { return runtime.Service<net::ClientManager>().Started(); }

  Journey& game;
  TestRuntime& runtime;
  net::SocketClient link;
  practice::Character* character = nullptr;
  std::map<std::string, std::vector<Json>> heard;
};

// Sets up a backend with two admitted players. The signal handlers note how each battle ended, so
// ends reads like "finished battle1", in the order in which it happened.
class BattleHosting : public ::testing::Test, public Tracked {
 protected:
  BattleHosting() {
    battles.finished.Connect(this, [this](Battle& b) { ends.push_back("finished " + b.lobbyId); });
    battles.aborted.Connect(this, [this](Battle& b) { ends.push_back("aborted " + b.lobbyId); });
  }

  // Steps the game by 0.1 s for at most 5 s until the server has the battle's room. The Ref turns
  // null if the battle is called off meanwhile, so it is tested again on each turn. The failed
  // expectation does not stop the test, and a null Ref may be returned.
  Ref<Battle> Open(practice::BattleOrder order) {
    const Ref<Battle> battle = battles.Order(std::move(order));
    for (int tenths = 0; tenths < 50 && battle && !battle->RoomExists(); ++tenths) {
      game.Wait(0.1f);
    }
    EXPECT_TRUE(battle && battle->RoomExists()) << "called off";
    return battle;
  }
  // Ada gets seat 0 in team 1 and Bob seat 1 in team 2, which is what the tests below rely on when
  // they index seats or name the winning team.
  Ref<Battle> Duel() { return Open({.teams = {{{ada.character}, {bob.character}}}}); }
  TestRuntime& Server(std::size_t index = 0) const { return *game.hosting->Servers().at(index); }
  // Looks at the first server only, as does Room() with the first room in it. With several servers
  // running, a test must make sure that the battle it means is on that one.
  LobbyNetwork& Lobby() const { return *Server().GetWorld().FindByType<LobbyNetwork>(); }
  battle_server::RoomDetails& Room() const { return *Lobby().rooms.Ordered(); }

  // Members are built in the order of declaration: battles and both clients need a running game,
  // so it must stay first.
  Journey game;
  practice::Battles& battles = game.Backend().Get<practice::Battles>();
  BareClient ada{game, "Adaline"};
  BareClient bob{game, "Bobbin"};
  std::vector<std::string> ends;
};

TEST_F(BattleHosting, TwoBattlesRunOneAfterTheOtherOnOneServer) {
  // Each fighter carries item 4 in slot 1, counted from 0, and nothing that is checked elsewhere.
  // The loadout's items[1] and the itemUsed signal must both lead back to that 4.
  battles.battleItems = [](auto&) { return practice::BattleItems{0, 4, 0}; };
  int usedItem = 0;
  battles.itemUsed.Connect(this,
                           [&](Battle&, Seat& seat, int slot) { usedItem = seat.items[slot]; });

  const Ref<Battle> battle = Duel();
  EXPECT_THAT(bob.heard["loadGame"], SizeIs(1));
  ada.Join();
  bob.Join();
  EXPECT_EQ(battle->stage, Battle::Stage::Running);
  const auto& loadout = Lobby().FindPlayer(bob.character->Cid())->Settings().GetLoadout();
  EXPECT_EQ(std::tie(loadout.team, loadout.tag, loadout.items[1]), std::make_tuple(2, 4, 4));
  // A starter weapon gives a newcomer about 2300 HP (tables/stats.xml), and its kit a little more.
  EXPECT_NEAR(loadout.weapons[0].stats.hp, 2350, 100);
  EXPECT_NEAR(loadout.weapons[0].stats.sp, 300, 30);

  EXPECT_EQ(ada.Ask("GetMe", Json::Object({{"idChar", bob.character->Cid()}})).Text("id"),
            bob.Id());
  // Ada reports ready twice, and the repeat must not stand in for Bob: three messages lead to two
  // spawnLobby events and a single GetReady.
  for (BareClient* client : {&ada, &ada, &bob}) client->Say("TagReady");
  ASSERT_THAT(ada.heard["spawnLobby"], SizeIs(2));
  EXPECT_EQ(ada.heard["spawnLobby"].back().Text("id"), ada.Id());
  EXPECT_THAT(ada.heard["GetReady"], SizeIs(1));

  // The fight is not played. The server's own report service is called directly, so the results
  // travel to the backend as they would from a real battle.
  auto& reports = Server().Service<battle_server::Reports>();
  reports.RegisterItem(Room(), bob.character->Cid(), 1);
  // There are three slots, 0 to 2, so slot 3 does not exist. The report must change nothing, and
  // usedItem stays at 4 from the one before.
  reports.RegisterItem(Room(), bob.character->Cid(), 3);
  // The fallen fighter comes first and the killer second, so the kill is credited to Bob in seat
  // 1.
  reports.DiedRecords(Room(), ada.character->Cid(), bob.character->Cid());
  // Team 2 wins with four hits for Bob, while "stranger" has no seat and is passed over. The next
  // outcome names team 1 for the same battle and must have no effect: one "finished" is noted and
  // Bob remains the winner.
  reports.GameOutcome(Room(), 2, 0, {{bob.character->Cid(), 4}, {"stranger", 9}});
  reports.GameOutcome(Room(), 1, 0, {});
  game.Wait(0.2f);
  EXPECT_THAT(ends, ElementsAre("finished battle1"));
  EXPECT_EQ(usedItem, 4);
  EXPECT_EQ(battle->seats[1].kills, 1);
  EXPECT_EQ(battle->seats[1].shotsHit, 4);
  EXPECT_EQ(battle->seats[0].shotsHit, 0);
  EXPECT_TRUE(battle->Won(battle->seats[1]) && !battle->Won(battle->seats[0]));

  // A finished battle lingers for a while before it is dropped. The Ref then reads as null, and
  // the next order can be given the same server, as the equal addresses below show.
  game.Wait(8.2f);
  EXPECT_FALSE(battle);
  const Ref<Battle> second = Open({.teams = {{{ada.character}}}, .bots = {.count = 2}});
  ada.Join();
  EXPECT_EQ(second->stage, Battle::Stage::Running);
  EXPECT_THAT(game.hosting->Servers(), SizeIs(1));
  EXPECT_EQ(ada.heard["GetIpad"].at(0), ada.heard["GetIpad"].at(1));
  EXPECT_THAT(ada.heard["loadCountry"], SizeIs(0));
}

// Hits come from the server: nothing that it puts there keeps the battle from its end, and only a
// count above 0 for a seated character counts.
TEST_F(BattleHosting, FaultyHitsInAnOutcomeCountForNothing) {
  const Ref<Battle> battle = Duel();
  const std::string adaCid = ada.character->Cid();
  const std::string bobCid = bob.character->Cid();
  // The doubled braces are fmt's escapes for single ones; {0} and {1} become the ids of Ada and
  // Bob. In turn: 5 and "x" are no objects, 7 is no text id, "lots" is no number, -3 is not above
  // 0, and "stranger" has no seat. Only the last entry counts, leaving Ada with 0 and Bob with 2.
  const Json hits = *Json::Parse(fmt::format(
      R"([5, "x", {{"cid": 7}}, {{"cid": "{0}", "hits": "lots"}}, {{"cid": "{1}", "hits": -3}},
          {{"cid": "stranger", "hits": 4}}, {{"cid": "{1}", "hits": 2}}])",
      adaCid, bobCid));
  // Sends the raw event over the server's control socket rather than through Reports, so that the
  // test can choose the keycode and malformed hits.
  const auto outcome = [&](const std::string& keycode) {
    Server().Service<battle_server::ControlLink>().socket.Emit(
        "GameOutcome", Json::Object({{"fightId", battle->lobbyId},
                                     {"keycode", keycode},
                                     {"whowin", 2},
                                     {"whowinPlayer", 0},
                                     {"hits", hits}}));
    game.Wait(0.3f);
  };
  // Only the password that the backend gave this server ends its battle.
  outcome("forged");
  EXPECT_THAT(ends, IsEmpty());
  outcome(Server().Service<battle_server::ServerData>().ServerPassword);
  EXPECT_THAT(ends, ElementsAre("finished battle1"));
  EXPECT_EQ(battle->FindSeat(adaCid)->shotsHit, 0);
  EXPECT_EQ(battle->FindSeat(bobCid)->shotsHit, 2);
}

TEST_F(BattleHosting, AFighterIdProvesOneCharacterOnce) {
  const Ref<Battle> battle = Duel();
  const std::string address = ada.Ask("GetIpad").Text("serverIp");
  const std::string fid = ada.Ask("ServerPrep").Text("fid");
  // The address is handed out once per battle: this second request gets no answer, so the count
  // stays at 1.
  ada.Say("GetIpad");
  EXPECT_THAT(ada.heard["GetIpad"], SizeIs(1));

  bob.Say("GetIpad");
  // Ada's fighter id with Bob's character is refused. Her own sign-in then succeeds and uses the
  // id up, so the same pair is refused after she disconnects.
  bob.SignIn(address, fid, bob.character->Cid());
  EXPECT_FALSE(bob.Connected());
  ada.SignIn(address, fid, ada.character->Cid());
  EXPECT_TRUE(Lobby().FindPlayer(ada.character->Cid())->Settings().IsSignIn());
  ada.runtime.Service<net::ClientManager>().Disconnect();
  bob.SignIn(address, fid, ada.character->Cid());
  EXPECT_FALSE(bob.Connected());

  // Nor is a player's connection taken for a server's.
  bob.Say("GameOutcome", Json::Object({{"fightId", battle->lobbyId}, {"whowin", 2}}));
  bob.Say("GetDataServer", Json::Object({{"pid", "battle-1"}, {"keycode", ""}, {"insidePass", 1}}));
  EXPECT_EQ(battle->stage, Battle::Stage::Gathering);
  EXPECT_EQ(game.BackendRuntime().Logged("A stranger"), 1);
}

// A player is told where a new server is only once it has registered, and so listens. A sign-in
// that reaches the server before, from one that knew its port, is held until then and answered as
// any other: here refused, as that player had been told nothing.
TEST_F(BattleHosting, AnAddressWaitsForTheRegistrationAndASignInBeforeItIsHeld) {
  // Order is used instead of Open, which would wait for the room and so miss the time before
  // registration. For the same reason the requests below use Emit, and the sign-in is done step by
  // step: the waits add up to 0.5 s, where Say and SignIn would take longer.
  const Ref<Battle> battle = battles.Order({.teams = {{{ada.character}, {bob.character}}}});
  ada.link.Emit("GetIpad");
  ada.link.Emit("ServerPrep");
  game.Wait(0.1f);
  EXPECT_THAT(ada.heard["GetIpad"], IsEmpty());
  EXPECT_THAT(ada.heard["ServerPrep"], IsEmpty());
  const std::string address = battle->server->Address();
  ada.runtime.Service<net::ClientManager>().Connect(
      "here", *ParseInt(address.substr(address.find(':') + 1)));
  game.Wait(0.2f);
  ada.runtime.Service<battle_server::LobbyClient>().SignIn(battle->seats[0].fid,
                                                           ada.character->Cid());
  game.Wait(0.2f);
  ASSERT_FALSE(battle->server->Registered());
  // The Member turns null when the server removes the player. While it holds and IsSignIn() is
  // false, the sign-in is pending, neither accepted nor refused.
  const battle_server::Member signedIn = Lobby().FindPlayer(ada.character->Cid());
  ASSERT_TRUE(signedIn);
  EXPECT_FALSE(signedIn->Settings().IsSignIn());

  for (int tenths = 0; tenths < 30 && signedIn; ++tenths) game.Wait(0.1f);
  EXPECT_TRUE(battle->server->Registered());
  EXPECT_FALSE(signedIn);
  // Ada has not asked again: the request made before the registration was kept and is answered
  // now, once.
  ASSERT_THAT(ada.heard["GetIpad"], SizeIs(1));
  EXPECT_EQ(ada.heard["GetIpad"][0].Text("serverIp"), address);
  ada.Join();
  EXPECT_EQ(battle->seats[0].state, Seat::State::Verified);
  EXPECT_TRUE(Lobby().FindPlayer(ada.character->Cid())->Settings().IsSignIn());
}

TEST_F(BattleHosting, ABattleStartsWithoutThoseWhoDropOrDawdle) {
  // Bob dawdles in the first round and drops in the second. The order matters, because his closed
  // link is not opened again.
  for (const bool drops : {false, true}) {
    const Ref<Battle> battle = Duel();
    ada.Join();
    if (drops) bob.link.Close();
    game.Wait(2);
    if (!drops) {
      EXPECT_EQ(battle->stage, Battle::Stage::Gathering);
      EXPECT_NEAR(ada.heard["ReadyTimer"].back().Int("ReadyTimer"), 26, 2);
      // About 26 s are left on the timer, 28 at the most that the check above allows, so this wait
      // outlasts it.
      game.Wait(28);
      EXPECT_THAT(bob.heard["loadCountry"], SizeIs(1));
    }
    EXPECT_EQ(battle->stage, Battle::Stage::Running);
    // Holds for both rounds. When Bob drops, only a few seconds have passed, so the low reading
    // shows that the countdown was cut short instead of running out.
    EXPECT_LT(ada.heard["ReadyTimer"].back().Int("ReadyTimer"), 6);
    EXPECT_EQ(battles.Find(*bob.character), nullptr);

    ada.Say("QuitGameForce");
    EXPECT_FALSE(battle);
    EXPECT_FALSE(ada.Connected());
  }
  EXPECT_THAT(ada.heard["loadCountry"], SizeIs(2));
}

TEST_F(BattleHosting, ABattleWithoutPlayersServerOrMapIsCalledOff) {
  Duel();
  // Nobody joins, and the wait outlasts the gathering time. The first battle must be gone before
  // the next Duel, since ordering one for a character still in a battle throws.
  game.Wait(32);
  Duel();
  game.hosting->Crash(Server());
  game.Wait(0.5f);
  // No room ever opens for this map, so Open would fail the test by its own expectation.
  battles.Order({.map = 99, .teams = {{{ada.character}, {bob.character}}}});
  game.Wait(8);
  EXPECT_THAT(ends, ElementsAre("aborted battle1", "aborted battle2", "aborted battle3"));
  EXPECT_THAT(bob.heard["loadCountry"], SizeIs(3));
}

TEST_F(BattleHosting, BattlesRunSideBySideAndOnlyOneServerIsKept) {
  Open({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  // Ada is still in the first battle. The order is refused as a whole before anyone is told, so
  // Bob hears no loadGame and is free for the next one.
  EXPECT_THROW(Duel(), Error);
  EXPECT_THAT(bob.heard["loadGame"], SizeIs(0));
  Open({.mode = GameMode::Adventure, .map = 0, .teams = {{{bob.character}}}});
  EXPECT_NE(ada.Ask("GetIpad"), bob.Ask("GetIpad"));

  ada.Say("QuitGameForce");
  bob.Say("QuitGameForce");
  EXPECT_THAT(game.hosting->Servers(), SizeIs(1));
}

TEST_F(BattleHosting, ServersListenBesideTheBackendOnPortsThatAreFree) {
  const int backendPort = game.Backend().server.Port();
  // The listener is never read, but it must stay in scope to keep the second port occupied. The
  // first server then gets backendPort + 1, and the second has to pass over backendPort + 2.
  const auto taken =
      game.Backend().runtime.Service<net::Network>().Listen({.port = backendPort + 2});
  Open({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  Open({.mode = GameMode::Adventure, .map = 0, .teams = {{{bob.character}}}});
  EXPECT_EQ(ada.Ask("GetIpad").Text("serverIp"), fmt::format("127.0.0.1:{}", backendPort + 1));
  const std::string other = bob.Ask("GetIpad").Text("serverIp");
  EXPECT_NE(other, fmt::format("127.0.0.1:{}", backendPort + 2));
  bob.Join();
  EXPECT_TRUE(bob.Connected());
}

// A server that is let go, or lost, frees its port: the next one takes it, so that the battles keep
// to as many ports beside the backend's as run at once.
TEST_F(BattleHosting, AServerInPlaceOfOneLetGoOrLostTakesItsPort) {
  const int backendPort = game.Backend().server.Port();
  const auto port = [](BareClient& client) {
    const std::string address = client.Ask("GetIpad").Text("serverIp");
    return *ParseInt(address.substr(address.find(':') + 1));
  };
  // Both battles are open at once, so they need two servers. After both players quit, one server
  // is kept and the other let go, and a second call must still arrive at the same two ports.
  const auto sideBySide = [&] {
    Open({.teams = {{{ada.character}}}, .bots = {.count = 1}});
    Open({.mode = GameMode::Adventure, .map = 0, .teams = {{{bob.character}}}});
    return std::pair(port(ada), port(bob));
  };
  EXPECT_EQ(sideBySide(), std::pair(backendPort + 1, backendPort + 2));
  ada.Say("QuitGameForce");
  bob.Say("QuitGameForce");
  ASSERT_THAT(game.hosting->Servers(), SizeIs(1));
  EXPECT_EQ(sideBySide(), std::pair(backendPort + 1, backendPort + 2));

  // Clears what the earlier battles left, so that only the crash is seen. Ada's battle is the
  // third ordered and runs on the first server, which frees backendPort + 1 for the order after
  // it.
  ends.clear();
  game.hosting->Crash(Server(0));
  game.Wait(0.5f);
  ASSERT_THAT(ends, ElementsAre("aborted battle3"));
  Open({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  EXPECT_EQ(port(ada), backendPort + 1);
}

// The port is free when it is chosen, but another program may take it before the server does.
TEST_F(BattleHosting, AServerWhosePortWasTakenFirstIsStartedOnAnother) {
  auto& network = game.Backend().runtime.Service<net::Network>();
  std::vector<std::unique_ptr<net::Listener>> taken;
  // The hook runs with the chosen port before the server listens on it. It occupies the port for
  // the first two launches and leaves the third alone, so the battle should survive two failed
  // starts.
  game.hosting->starting = [&](const practice::Launch& launch) {
    if (taken.size() < 2) taken.push_back(network.Listen({.port = launch.port}));
  };
  const Ref<Battle> battle = battles.Order({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  ada.Say("GetIpad");
  EXPECT_THAT(ada.heard["GetIpad"], IsEmpty());
  for (int tenths = 0; tenths < 50 && battle && !battle->RoomExists(); ++tenths) game.Wait(0.1f);
  ASSERT_TRUE(battle && battle->RoomExists());
  ASSERT_THAT(ada.heard["GetIpad"], SizeIs(1));
  const std::string address = ada.heard["GetIpad"][0].Text("serverIp");
  for (const auto& listener : taken) {
    EXPECT_NE(address, fmt::format("127.0.0.1:{}", listener->Port()));
  }
  ada.Join();
  EXPECT_TRUE(ada.Connected());
  EXPECT_EQ(battle->stage, Battle::Stage::Running);
  EXPECT_THAT(ends, IsEmpty());

  // One that can never listen is given up, and its battle called off. The spare is lost first, once
  // it has recycled.
  taken.clear();
  ada.Say("QuitGameForce");
  game.Wait(3);
  // With the spare gone, the next order has to launch a new server and so passes through the hook.
  game.hosting->Crash(Server());
  game.Wait(0.5f);
  game.hosting->starting = [&](const practice::Launch& launch) {
    taken.push_back(network.Listen({.port = launch.port}));
  };
  battles.Order({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  game.Wait(2);
  EXPECT_THAT(taken, SizeIs(3));
  EXPECT_THAT(ends, ElementsAre("aborted battle1", "aborted battle2"));
  EXPECT_THAT(ada.heard["loadCountry"], SizeIs(2));
}

// A server lets its port go while it recycles, and another program may take it then. The next
// battle, ordered meanwhile, is given it as the spare.
TEST_F(BattleHosting, AServerWhosePortWasTakenAsItRecycledIsStartedOnAnother) {
  Open({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  const std::string first = ada.Ask("GetIpad").Text("serverIp");
  ada.Say("QuitGameForce");
  // Say has waited only 0.3 s since Ada quit, so the server is still recycling and its port can be
  // taken.
  const auto taken = game.Backend().runtime.Service<net::Network>().Listen(
      {.port = *ParseInt(first.substr(first.find(':') + 1))});
  Open({.teams = {{{ada.character}}}, .bots = {.count = 1}});
  // The server that lost its port is replaced, not joined by a second one. The battle waits
  // through this: only battle1, which Ada quit, is among the aborted.
  EXPECT_EQ(game.Backend().Get<practice::BattleServers>().Count(), 1);
  EXPECT_NE(ada.Ask("GetIpad").Text("serverIp"), first);
  ada.Join();
  EXPECT_TRUE(ada.Connected());
  EXPECT_THAT(ends, ElementsAre("aborted battle1"));
}

TEST_F(BattleHosting, APlayerMayLeaveAWarAndJoinItAgain) {
  std::vector<bool> exits;
  battles.left.Connect(this, [&](Battle&, Seat&, bool safely) { exits.push_back(safely); });
  // A war is ordered without teams and stays open with nobody in it. Players are seated later by
  // JoinWar, and it is not over when the last one leaves.
  const Ref<Battle> war = battles.Order({.mode = GameMode::LandWar, .map = 3});
  game.Wait(2);
  // Both exits empty the room, but only the first is reported as safe, so exits ends as true,
  // false. The second round also shows that the same character can be seated again after leaving.
  for (const char* exit : {"SafeLeavingWar", "LeavingWar"}) {
    battles.JoinWar(*war, *ada.character, 2);
    ada.Join();
    ASSERT_EQ(Room().MemberCount(), 1);
    EXPECT_EQ(Room().MemberIds[0]->Settings().GetTag(), 2);
    ada.Say(exit);
    EXPECT_EQ(Room().MemberCount(), 0);
  }
  EXPECT_THAT(exits, ElementsAre(true, false));
  EXPECT_THAT(ada.heard["loadWar"], SizeIs(2));
  EXPECT_FALSE(war->Over());
}

// The server's reports of a fighter may come after its player has left the backend, and what they
// change of that character must reach the disk like any other change: the world's audit fails one
// that no request reached.
TEST_F(BattleHosting, WhatAReportGivesOrTakesAfterItsPlayerHasLeftIsSaved) {
  // The request counts slots from 1, while SlotsOf and RegisterItem count from 0: slot 1 here is
  // index 0 below, and it is the one that the server later reports as used.
  bob.Say("BuyBattleItem", Json::Object({{"id", 1}, {"slot", 1}}));
  ASSERT_EQ(practice::BattleItemShop::SlotsOf(*bob.character).at(0), 1);
  const Ref<Battle> war =
      game.Backend().Get<practice::Wars>().Declare({.mode = GameMode::LandCaravan, .map = 3});
  game.Wait(2);
  battles.JoinWar(*war, *bob.character, 1);
  bob.Join();
  const int coins = bob.character->wallet.coin;
  bob.link.Close();
  game.Wait(0.3f);
  // Bob's seat outlives his connection. The reports that follow find his character by that seat,
  // though he is no longer present.
  ASSERT_FALSE(war->FindSeat(bob.character->Cid())->Present());

  // Each change that is written runs the audit, so Ada's purchases check what came before them.
  auto& reports = Server().Service<battle_server::Reports>();
  reports.RegisterItem(Room(), bob.character->Cid(), 0);
  game.Wait(0.3f);
  ada.Say("BuyBattleItem", Json::Object({{"id", 1}, {"slot", 1}}));
  reports.SubmitCaravan(Room(), bob.character->Cid());
  game.Wait(0.3f);
  ada.Say("BuyBattleItem", Json::Object({{"id", 1}, {"slot", 2}}));
  EXPECT_EQ(practice::BattleItemShop::SlotsOf(*bob.character).at(0), 0);
  EXPECT_GT(bob.character->wallet.coin, coins);
}

}  // namespace
}  // namespace craterwind::test
