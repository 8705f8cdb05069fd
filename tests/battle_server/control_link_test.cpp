/*
 * Tests the link between a battle server and its backend by sending the backend's events and
 * checking what comes back. LobbyRig plays the backend and the clients: the server registers and
 * gets a pass, takes balance numbers and a room order, accepts players, starts the room, reports
 * results and is recycled. Several tests depend on that order, since an event that comes too
 * early, or with the wrong pass, must leave no trace. The notes of the rig record what reached the
 * battle itself.
 */
#include "battle_server/control/control_link.h"

#include <gmock/gmock.h>

#include "battle_server/client_instance.h"
#include "battle_server/control/payloads.h"
#include "engine/core/text.h"
#include "tests/battle_server/lobby_rig.h"

namespace craterwind::battle_server {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

Json WithPass(Json pass) { return Json::Object({{"ServerPass", std::move(pass)}}); }

// The number is how many players the backend believes to be absent. StartOrders shows that it has
// to match the room before anything starts.
Json StartOrder(int absent, const char* lobbyId = LobbyRig::lobbyId) {
  return Json::Object({{"lobbyId", lobbyId}, {"lobbyBroken", absent}});
}

// Copies the payload key by key, leaving one out, to show what a reader does when that key is
// missing.
Json Without(const Json& payload, const std::string& dropped) {
  Json rest = Json::Object();
  for (const std::string& key : payload.Keys()) {
    if (key != dropped) rest.Set(key, payload.At(key));
  }
  return rest;
}

TEST(Registration, ALocalServerAnswersAtOnceAndAHostedOneAfterASecond) {
  LobbyRig local;
  EXPECT_LT(local.server.Now(), 0.5);
  // The whole text is compared, so an added, renamed or reordered field fails here.
  EXPECT_EQ(local.Reported("GetDataServer").at(0).Dump(),
            fmt::format(R"({{"keycode":"registration-secret","insidePass":{},"serverId":"",)"
                        R"("port":7777,"host":"localhost","ctype":2,"pid":"ProcessId"}})",
                        local.Pass()));
  EXPECT_GE(local.Pass(), 2'000'000);
  // The registration key contains this word, so zero hits mean that it never got into the log.
  EXPECT_EQ(local.server.Logged("secret"), 0);

  LobbyRig hosted("p-17");
  EXPECT_GT(hosted.server.Now(), 1);
  const Json& registration = hosted.Reported("GetDataServer").at(0);
  EXPECT_EQ(registration.Text("pid"), "p-17");
  EXPECT_EQ(registration.Int("port"), 0);
}

TEST(Registration, SurvivesABackendThatGoesAwayAndVoidsTheOldPass) {
  LobbyRig rig;
  const int oldPass = rig.Pass();
  rig.StopBackend();
  rig.Run(20);
  rig.StartBackend();
  // After 20 seconds without a backend, the server must register again within 2 seconds of its
  // return. That second registration brings a new pass, so an order with the old one creates no
  // room while the next order does.
  rig.RunUntil([&] { return rig.Reported("GetDataServer").size() == 2; }, 2);

  rig.Send("createRoomServer", rig.Payload({}).Set("ServerPass", oldPass));
  EXPECT_THAT(rig.Reported("RoomCreatedFight"), IsEmpty());
  rig.Order({});
  EXPECT_THAT(rig.Reported("RoomCreatedFight"), SizeIs(1));
}

TEST(Gates, EachOpensOnlyToItsOwnSecret) {
  LobbyRig rig;
  const std::string digits = std::to_string(rig.Pass());
  // Near misses of the pass: a neighbouring number, the right digits with something after them,
  // and values of other types. The exact digits as text are accepted further down, so the type may
  // differ but not the content.
  for (const Json& wrong : {Json(0), Json(rig.Pass() + 1), Json(digits + ".5"), Json(digits + "x"),
                            Json(LobbyRig::maintenancePassword), Json(), Json::Array()}) {
    rig.Send("createRoomServer", rig.Payload({}).Set("ServerPass", wrong));
  }
  EXPECT_THAT(rig.Reported("RoomCreatedFight"), IsEmpty());
  rig.Send("createRoomServer", rig.Payload({}).Set("ServerPass", digits));
  EXPECT_THAT(rig.Reported("RoomCreatedFight"), SizeIs(1));

  for (const Json& wrong : {Json(rig.Pass()), Json(""), Json("MAINTENANCE-SECRET"), Json()}) {
    rig.Send("deleteServer", WithPass(wrong));
    rig.Send("quitServer1", WithPass(wrong));
  }
  EXPECT_FALSE(rig.server.Quitting());
  // Eight messages leave four of these lines, one for each wrong value. The room that still exists
  // shows that deleteServer did nothing either.
  EXPECT_EQ(rig.server.Logged("QUIT SERVER---------0"), 4);
  EXPECT_EQ(rig.server.Logged(LobbyRig::maintenancePassword), 0);
  EXPECT_THAT(rig.Lobby().rooms.CreatedRooms(), SizeIs(1));
  rig.Send("quitServer3", WithPass(LobbyRig::maintenancePassword));
  EXPECT_TRUE(rig.server.Quitting());
}

TEST(Balance, ThePracticeTableHasExactlyTheKeysThatAreRead) {
  const Json balance = LobbyRig::Balance();
  EXPECT_THAT(balance.Keys(), SizeIs(597 - 1));  // without the pass
  ServerData data;
  terrain::CraterTables craters;
  ReadBalance(balance, data, craters);
  // Table indices and key numbers do not always agree: mount skill 6 is priced by MountSkillCost_5
  // and item 9 by ItemCost_5. In the crater keys the weapon level comes before the weapon id, so
  // PolyScaleX6_7 is weapon 7 at level 6.
  EXPECT_EQ(data.WeaponEMin[12], balance.Float("mn_12"));
  EXPECT_EQ(data.MountAirSpeed[6], balance.Float("AirSpeed_6"));
  EXPECT_EQ(data.MonsterLevel(6, 1, 11), balance.Int("Adv_6_1_11"));
  EXPECT_EQ(data.MonsterLevel(0, 1, 2), 2);
  EXPECT_EQ(data.CostOfMountSkill(6), balance.Float("MountSkillCost_5"));
  EXPECT_EQ(data.CostOfItem(9), balance.Float("ItemCost_5"));
  EXPECT_EQ(craters.Choose({.weaponId = 7, .weaponLevel = 6})->radius,
            balance.Int("PolyScaleX6_7"));

  // One key from each of several tables is removed in turn. A missing number has to throw, as a
  // default would go unnoticed until a battle used it.
  for (const char* key :
       {"CannonCost", "DeductBot_5", "PolyScaleX6_12", "BatLife_6", "Adv_8_3_6"}) {
    EXPECT_THROW(ReadBalance(Without(balance, key), data, craters), Error) << key;
  }
}

TEST(Balance, NumbersThatWouldStallTheServerAreRefused) {
  ServerData data;
  terrain::CraterTables craters;
  // These values are well-formed and fit their types, 2147483647 being the largest 32-bit int, so
  // a check that they parse is not enough. The range itself has to be checked.
  for (const auto& [key, value] :
       {std::pair{"Speed_1", "-3e38"}, {"DeductBot_0", "3e38"}, {"Adv_1_1_1", "2147483647"}}) {
    EXPECT_THROW(ReadBalance(LobbyRig::Balance().Set(key, value), data, craters), Error) << key;
  }
}

TEST(Balance, ABadKeyKeepsWhatCameBeforeAndAWrongPassNothing) {
  LobbyRig rig;
  const auto& data = rig.server.Service<ServerData>();
  // This is a copy, while data refers to the live table that the events change.
  const ServerData before = data;
  const Json changed = rig.Balance().Set("JumpCost", 77).Set("MaxRound_5", 3);
  rig.Send("GetDataServer", Json(changed).Set("ServerPass", 1));
  EXPECT_EQ(data.JumpCost, before.JumpCost);

  // The numbers are stored as they are read, without a rollback. JumpCost comes before the bad
  // ItemCost_2 and keeps its new 77; MaxRound comes after it and is never reached. The fault has
  // to be announced before the event that causes it.
  rig.server.ExpectFault("ItemCost_2");
  rig.Send("GetDataServer", Json(changed).Set("ItemCost_2", "80.0"));
  EXPECT_EQ(data.JumpCost, 77);
  EXPECT_EQ(data.MaxRound, before.MaxRound);
}

TEST(RoomOrders, BotsHalveThePlacesAndOnlyAWarReadsItsGuilds) {
  const auto read = [](test::RoomOrder order) { return ReadRoomOrder(LobbyRig::Payload(order)); };
  // With 2 bots, 4 places become 2 but 3 stay 3; without bots, 4 stay 4.
  EXPECT_EQ(read({.players = 4, .bots = 2}).MaxPlayers, 2);
  EXPECT_EQ(read({.players = 3, .bots = 2}).MaxPlayers, 3);
  EXPECT_EQ(read({.players = 4}).MaxPlayers, 4);
  EXPECT_EQ(read({}).OwnerName, "none");
  EXPECT_TRUE(read({}).LockOnStart);

  // The levels 1, 4 and 3 all differ, so fields that were mixed up would show. Unlike the default
  // order above, a war does not lock its room at the start.
  const RoomDetails war = ReadRoomOrder(
      LobbyRig::Payload({.mode = GameMode::LandWar}).Set("attackLevel", 4).Set("ownerELevel", 3));
  EXPECT_EQ(std::tie(war.OwnerName, war.EnemyName, war.OwnerLevel, war.EnemyLevel, war.OwnerELevel),
            std::make_tuple("Keepers", "Raiders", 1, 4, 3));
  EXPECT_FALSE(war.LockOnStart);
}

TEST(RoomOrders, NumbersOutsideTheTablesAreLoggedAndRefused) {
  LobbyRig rig;
  // Each order has one number out of range, many of them just past the end: arenas run from 1 to 6
  // and adventures from 0 to 8, so 0, 7 and 9 are refused.
  const std::vector<Json> orders{
      rig.Payload({.map = 0}),
      rig.Payload({.map = 7}),
      rig.Payload({.mode = GameMode::Adventure, .map = 9}),
      rig.Payload({.mode = GameMode::LandWar, .map = 11}),
      rig.Payload({.mode = GameMode::LandWar, .guildLevel = 6}),
      rig.Payload({.mode = GameMode::LandWar}).Set("ownerLevel", -1),
      rig.Payload({.mode = GameMode::LandWar}).Set("attackLevel", 6),
      rig.Payload({.mode = GameMode::LandWar}).Set("ownerELevel", 6),
      rig.Payload({.mode = GameMode::LandWar}).Set("attackELevel", -1),
      rig.Payload({.mode = GameMode{5}}),
      rig.Payload({.players = 0}),
      rig.Payload({.battleType = 10}),
      rig.Payload({.bots = 4}),
      rig.Payload({.bots = 1, .botId = 0}),
      rig.Payload({.bots = 1, .botId = 12}),
      rig.Payload({}).Set("Scene", 1),
  };
  for (const Json& order : orders) rig.Send("createRoomServer", order);
  // One refusal for each order shows that none was dropped silently or accepted.
  EXPECT_EQ(rig.server.Logged("refused"), std::ssize(orders));
  EXPECT_THAT(rig.Lobby().rooms.CreatedRooms(), IsEmpty());
}

TEST(PlayerData, IsStoredWholeOrNotAtAll) {
  LobbyRig rig;
  rig.Order({});
  TestRuntime& client = rig.Connect();
  int verified = 0;
  LobbyOf(client).verified.Connect(&rig, [&] { ++verified; });
  rig.Ask(client, CmdSignIn{"Fid123", "1001"});
  EXPECT_EQ(rig.Reported("GetDataNetWork").at(0).Dump(), R"({"cid":"1001","fid":"Fid123"})");

  const Json good = rig.Payload("1001", StarterLoadout(2, 4)).Set("luck1", 9).Set("equip3", 5);
  // Each pair spoils a single field of a good payload. The fields around it are valid, so a reader
  // that stored as it went would leave a team behind, which the check for team 0 below would
  // catch.
  for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{{"team", 4},
                                                                           {"team", 0},
                                                                           {"tag", 7},
                                                                           {"mount", 7},
                                                                           {"gunId", 13},
                                                                           {"gunId2", -1},
                                                                           {"weaponlevel2", 7},
                                                                           {"weaponType", 6},
                                                                           {"equip2", 10},
                                                                           {"equip3", 6}}) {
    rig.Send("ServerPlayerData", Json(good).Set(key, value));
  }
  rig.Send("ServerPlayerData", Json(good).Set("cid", "1002"));
  // A missing key raises a fault, while the wrong values above are turned down without one.
  rig.server.ExpectFault("luck1");
  rig.Send("ServerPlayerData", Without(good, "luck1"));
  const PlayerSettings& settings = rig.Lobby().FindPlayer("1001")->Settings();
  EXPECT_EQ(verified, 0);
  EXPECT_EQ(settings.GetTeam(), 0);

  // This event is accepted whatever ServerPass holds.
  rig.Send("ServerPlayerData", Json(good).Set("ServerPass", "none is needed"));
  EXPECT_EQ(verified, 1);
  EXPECT_EQ(settings.GetLoadout().weapons[0].stats.luck, 100);
  // The keys count differently from the arrays: luck1 belongs to the second weapon, at index 1,
  // whereas equip3 is the third item, at index 2.
  EXPECT_EQ(settings.GetLoadout().weapons[1].stats.luck, 9);
  EXPECT_EQ(settings.GetLoadout().items[2], 5);
  EXPECT_EQ(LobbyOf(client).LocalPlayer()->Settings().GetTag(), 4);

  // Once it sits in the room, its data must still fit the map.
  EXPECT_EQ(rig.Ask(client, CmdJoinRoom{LobbyRig::lobbyId, LobbyRig::roomPassword}), "");
  rig.Send("ServerPlayerData", Json(good).Set("tag", 0));
  EXPECT_EQ(settings.GetTag(), 4);
}

TEST(StartOrders, StartAShortRoomOnceOrReportItEmpty) {
  LobbyRig rig;
  rig.Order({.players = 4});
  // The id matches in spite of its capitals, and the report uses the room's own spelling. With
  // nobody inside, the order closes the lobby instead of starting it.
  rig.Send("ForceStartInTime", StartOrder(0, "ROOM1"));
  EXPECT_EQ(rig.Reported("CloseLobby").at(0).Text("lobbyId"), "room1");

  rig.Join("a", StarterLoadout(1, 1));
  rig.Join("b", StarterLoadout(2, 4));
  // Two of four places are filled, so two players are absent. A count of 1 does not match, and the
  // next order names another lobby, so neither starts the room.
  rig.Send("CheckRoomServer", StartOrder(1));
  rig.Send("ForceStartInTime", StartOrder(0, "another"));
  EXPECT_FALSE(rig.Room().IsStarted);

  // Both orders match this time, yet one report and one start for each player must result.
  rig.Send("CheckRoomServer", StartOrder(2));
  rig.Send("ForceStartInTime", StartOrder(2));
  rig.Run(0.5f);
  ASSERT_THAT(rig.Reported("GameReport"), SizeIs(1));
  EXPECT_EQ(rig.Reported("GameReport")[0].Dump(), R"({"lobbyId":"room1","numbPlayer":2})");
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("room room1", "started a", "started b"));
}

TEST(Kicks, AreImmediateOrComeASecondAfterTheirNotice) {
  LobbyRig rig;
  rig.Order({.players = 6});
  TestRuntime& a = rig.Join("a", StarterLoadout(1, 1));
  TestRuntime& b = rig.Join("b", StarterLoadout(1, 2));
  TestRuntime& c = rig.Join("c", StarterLoadout(1, 3));
  bool told = false;
  LobbyOf(c).invalidPlayer.Connect(&rig, [&] { told = true; });

  // With a ServerPass of 1 this event leaves the player connected; the same event without that
  // key, further down, disconnects at once. The other two kicks act in spite of the 1.
  rig.Send("ForceDisconnect", WithPass(1).Set("cid", "a"));
  rig.Send("InvalidPlayerClient", WithPass(1).Set("cid", "nobody"));
  rig.Send("InvalidPlayer", WithPass(1).Set("cid", "b"));
  EXPECT_TRUE(IsConnected(a));
  EXPECT_FALSE(IsConnected(b));
  rig.Send("ForceDisconnect", Json::Object({{"cid", "a"}}));
  EXPECT_FALSE(IsConnected(a));

  rig.Send("InvalidPlayerClient", WithPass(1).Set("cid", "c"));
  EXPECT_FALSE(told);
  // The notice arrives about a second after the event and the disconnection a second later, so at
  // 1.3 seconds the player knows but is still connected, and at 2.3 is gone.
  rig.Run(1.3f);
  EXPECT_TRUE(told && IsConnected(c));
  rig.Run(1);
  EXPECT_FALSE(IsConnected(c));
  EXPECT_EQ(rig.Room().MemberCount(), 0);
}

TEST(WarOrders, ReachTheRefereeWithTheTeamsDepot) {
  LobbyRig rig;
  const auto add = [&](int kind, int team, int mode) {
    rig.Send("AddCannon", Json::Object({{"Stype", kind}, {"Team", team}, {"GameMode", mode}}));
  };
  add(1, 1, 3);  // there is no referee yet
  rig.Order({.mode = GameMode::LandWar});
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("room room1"));

  struct Case {
    int kind, team, mode;
    std::string start;
    int left, right;
  };
  // The place follows the mode in the event, not that of the room, which is a LandWar throughout.
  // In modes 3 and 4 team 1 starts at a negative x facing right and team 2 at a positive x facing
  // left. Mode 1 has no depot range and gives 0.
  for (const Case& c :
       {Case{1, 1, 3, "cannon 1 right ", -95, -79}, Case{2, 2, 3, "medic 2 left ", 79, 95},
        Case{2, 1, 4, "medic 1 right ", -81, -61}, Case{1, 2, 4, "cannon 2 left ", 97, 117},
        Case{1, 2, 1, "cannon 2 right ", 0, 0}}) {
    add(c.kind, c.team, c.mode);
    const std::string note = rig.TakeNotes().at(0);
    ASSERT_TRUE(note.starts_with(c.start)) << note;
    const int x = *ParseInt(note.substr(c.start.size()));
    EXPECT_TRUE(x >= c.left && x <= c.right) << note;
  }
  // An unknown kind and an unknown team are dropped, so the forced end is the only note left.
  add(3, 1, 3);
  add(1, 9, 3);
  rig.Send("ForceEndTime");
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("over 2"));
}

TEST(ResultReports, GoOutOnlyWhereTheyApply) {
  LobbyRig rig;
  auto& reports = rig.server.Service<Reports>();
  for (const bool ordered : {true, false}) {
    for (const GameMode mode : {GameMode::Adventure, GameMode::LandCaravan}) {
      const RoomDetails room{.Name = "r",
                             .FightType = 2,
                             .FightMode = mode,
                             .ArenaId = 3,
                             .ServerNum = 7,
                             .ordered = ordered};
      // A player who killed himself is not reported, but a death with NoKiller is.
      reports.DiedRecords(room, "a", "a");
      reports.DiedRecords(room, "a", "NoKiller");
      reports.SubmitCaravan(room, "b");
      reports.RegisterItem(room, "b", 2);
      reports.GameOutcome(room, 1, 5, {{"a", 3}});
    }
  }
  rig.Step(2);
  const auto sent = [&](const char* event) { return Json(rig.Reported(event)).Dump(); };
  // Numbered together, in the order in which they went out.
  EXPECT_EQ(sent("DiedRecords"),
            R"([{"killed":"a","killer":"NoKiller","fightId":"r","number":2}])");
  EXPECT_EQ(sent("SubmitCaravan"), R"([{"cid":"b","lobbyId":"r","number":3}])");
  // The unordered rooms send nothing. The adventure sends just its item, as number 1; the caravan
  // raid then sends the death as 2, the delivery as 3 and its item as 4. GameOutcome stands
  // outside this count and carries the ServerNum of its room.
  EXPECT_EQ(sent("RegisterItem"), R"([{"cid":"b","slot":2,"lobbyId":"r","number":1},)"
                                  R"({"cid":"b","slot":2,"lobbyId":"r","number":4}])");
  ASSERT_THAT(rig.Reported("GameOutcome"), SizeIs(2));
  EXPECT_EQ(rig.Reported("GameOutcome")[1].Dump(),
            R"({"fightId":"r","dataId":"","keycode":"outcome-secret","whowin":1,"serverNum":7,)"
            R"("gameMode":4,"battleType":2,"whowinPlayer":5,"arenaId":3,)"
            R"("hits":[{"cid":"a","hits":3}],"present":[]})");
}

TEST(Recycle, LeadsToASecondBattleOnTheSamePort) {
  LobbyRig rig;
  // Counted before any room exists, this is what the world must shrink back to, so an object left
  // over from a battle fails the test.
  const std::size_t objectsAtRest = rig.server.GetWorld().ObjectCount();
  for (std::size_t battle = 1; battle <= 2; ++battle) {
    rig.Order({});
    TestRuntime& red = rig.Join("a", StarterLoadout(1, 1));
    rig.Join("b", StarterLoadout(2, 4));
    EXPECT_THAT(rig.TakeNotes(), ElementsAre("room room1", "started a", "started b"));

    const double begun = rig.server.Now();
    rig.Send("deleteServer", WithPass(LobbyRig::maintenancePassword));
    // The order is lost because the recycle has begun. The count of created rooms below would be
    // one too high if it had been kept or carried out.
    rig.Order({});  // too early
    EXPECT_FALSE(IsConnected(red));
    EXPECT_EQ(LobbyOf(red).CurrentRoom(), nullptr);
    // The server registered once at the start, so more registrations than battles means that this
    // recycle is complete. Only then can the next order succeed.
    rig.RunUntil([&] { return rig.Reported("GetDataServer").size() > battle; });
    EXPECT_NEAR(rig.server.Now() - begun, 1.6, 0.1);
    EXPECT_THAT(rig.TakeNotes(), IsEmpty()) << "a recycle is nobody's departure";
    EXPECT_EQ(rig.server.GetWorld().ObjectCount(), objectsAtRest);
    EXPECT_THAT(rig.Reported("RoomCreatedFight"), SizeIs(battle));
    EXPECT_EQ(rig.server.Logged(" serverNet Restart True"), battle);
  }
}

TEST(SocketAddress, GetsThePathOnlyWhenItHasNone) {
  // A lone slash at the end counts as no path, whereas an address with a path and query is left as
  // it is.
  EXPECT_EQ(SocketAddress("ws://h:1"), "ws://h:1/socket.io/?EIO=4&transport=websocket");
  EXPECT_EQ(SocketAddress("ws://h:1/"), SocketAddress("ws://h:1"));
  EXPECT_EQ(SocketAddress("ws://h:1/io/?EIO=4"), "ws://h:1/io/?EIO=4");
}

}  // namespace
}  // namespace craterwind::battle_server
