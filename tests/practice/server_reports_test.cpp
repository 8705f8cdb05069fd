// What a battle server reports during a battle, sent twice, out of turn, for another room, or late
// into the server's next battle: each death, delivery and item counts once, and only for its own
// battle, and a room's making, start and closing move only the battle of the room they name.
#include <gmock/gmock.h>

#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/rooms/battle_item_shop.h"
#include "tests/practice/server_link.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using net::Json;

class ServerReportsTest : public testing::TestWithParam<net::Transport> {
 protected:
  // The battle and the server that speaks for it, with its room made.
  ServerLink& Start(Battle& battle) {
    rig.Run();
    if (!server) server = std::make_unique<ServerLink>(rig, hosting->launches.back());
    server->Report("RoomCreatedFight");
    for (Seat& seat : battle.seats) seat.state = Seat::State::Fighting;
    if (!battle.IsWar()) server->Report("GameReport");
    return *server;
  }
  Battle& Arena() {
    return battles().Order({.map = 5, .teams = {{{&ada.character}, {&bo.character}}}});
  }
  Battles& battles() { return rig.backend->Get<Battles>(); }

  std::shared_ptr<StandInHosting> hosting = std::make_shared<StandInHosting>();
  WireRig rig{{.hosting = hosting}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  std::unique_ptr<ServerLink> server;
};

OVER_BOTH_TRANSPORTS(ServerReportsTest);

TEST_P(ServerReportsTest, HostileReportsCountOnceAndOnlyForTheirOwnBattle) {
  Battle& war = rig.backend->Get<Wars>().Declare(
      {.mode = GameMode::LandCaravan, .teams = {{{&ada.character}, {&bo.character}}}});
  ServerLink& link = Start(war);
  const std::string room = war.lobbyId;
  const int load = rig.backend->Table("wars").Int("CaravanLoad");
  const Json adaCid = ada.character.Cid();

  const struct {
    const char* why;
    const char* event;
    Json data;
    int paid;        // coins that the raider has for it
    int kills;       // that Adaline's seat has for it
    int copies = 1;  // sent in one frame
  } cases[] = {
      {"a delivery is paid", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", room}, {"number", 1}}), load, 0},
      {"the same delivery again is not", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", room}, {"number", 1}}), 0, 0},
      {"nor one without a number", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", room}}), 0, 0},
      {"nor one with a garbled number", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", room}, {"number", Json::Array()}}), 0, 0},
      {"nor one for another room", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", "battle99"}, {"number", 2}}), 0, 0},
      {"nor one that names no room", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"number", 3}}), 0, 0},
      {"the next delivery is", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", room}, {"number", 5}}), load, 0},
      {"one from before it is not", "SubmitCaravan",
       Json::Object({{"cid", adaCid}, {"lobbyId", room}, {"number", 4}}), 0, 0},
      {"a death counts", "DiedRecords",
       Json::Object(
           {{"killed", bo.character.Cid()}, {"killer", adaCid}, {"fightId", room}, {"number", 6}}),
       0, 1},
      {"the same death again does not", "DiedRecords",
       Json::Object(
           {{"killed", bo.character.Cid()}, {"killer", adaCid}, {"fightId", room}, {"number", 6}}),
       0, 0},
      {"nor one of another room", "DiedRecords",
       Json::Object({{"killed", bo.character.Cid()},
                     {"killer", adaCid},
                     {"fightId", "battle99"},
                     {"number", 7}}),
       0, 0},
      {"one sent twice at once counts once", "DiedRecords",
       Json::Object(
           {{"killed", bo.character.Cid()}, {"killer", adaCid}, {"fightId", room}, {"number", 8}}),
       0, 1, 2},
  };
  Seat& seat = *war.FindSeat(ada.character.Cid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const int coins = ada.character.wallet.coin;
    const int kills = seat.kills;
    for (int copy = 0; copy < c.copies; ++copy) link.SendAsIs(c.event, c.data);
    rig.Run();
    EXPECT_EQ(ada.character.wallet.coin - coins, c.paid);
    EXPECT_EQ(seat.kills - kills, c.kills);
  }
}

TEST_P(ServerReportsTest, ARoomsMakingStartAndClosingCountOnlyForTheRoomTheyName) {
  Battle& battle = Arena();
  rig.Run();
  server = std::make_unique<ServerLink>(rig, hosting->launches.back());
  rig.Run();
  ASSERT_EQ(battle.stage, Battle::Stage::Requested);
  ASSERT_EQ(server->room, battle.lobbyId);
  const Json room = battle.lobbyId;
  for (Seat& seat : battle.seats) seat.state = Seat::State::Fighting;

  const struct {
    const char* why;
    const char* event;
    Json data;
    Battle::Stage stage;  // of the battle after it
  } cases[] = {
      {"a room made for another battle is not this one's", "RoomCreatedFight",
       Json::Object({{"lobbyId", "battle99"}}), Battle::Stage::Requested},
      {"nor one that names no room", "RoomCreatedFight", Json::Object(), Battle::Stage::Requested},
      {"nor one whose name is garbled", "RoomCreatedFight",
       Json::Object({{"lobbyId", Json::Array({room})}}), Battle::Stage::Requested},
      {"the room made for it gathers", "RoomCreatedFight", Json::Object({{"lobbyId", room}}),
       Battle::Stage::Gathering},
      {"another room's start does not start it", "GameReport",
       Json::Object({{"lobbyId", "battle99"}, {"numbPlayer", 2}}), Battle::Stage::Gathering},
      {"nor a start that names no room", "GameReport", Json::Object({{"numbPlayer", 2}}),
       Battle::Stage::Gathering},
      {"its own start does", "GameReport", Json::Object({{"lobbyId", room}, {"numbPlayer", 2}}),
       Battle::Stage::Running},
      {"another room's closing does not call it off", "CloseLobby",
       Json::Object({{"lobbyId", "battle99"}}), Battle::Stage::Running},
      {"nor a closing that names no room", "CloseLobby", Json::Object(), Battle::Stage::Running},
      {"nor one whose name is garbled", "CloseLobby", Json::Object({{"lobbyId", 1}}),
       Battle::Stage::Running},
      {"its own closing does", "CloseLobby", Json::Object({{"lobbyId", room}}),
       Battle::Stage::Closed},
  };
  const Ref<Battle> watched(battle);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    server->SendAsIs(c.event, c.data);
    rig.Run();
    EXPECT_EQ(watched ? watched->stage : Battle::Stage::Closed, c.stage);
  }
}

// A server of the build before reports were numbered sends its reports without a number, and its
// item report without a room: they count as they did, once the battle has no numbered one.
TEST_P(ServerReportsTest, AnEarlierBuildsUnnumberedReportsStillCount) {
  BattleItemShop::SlotsOf(ada.character).at(0) = 1;
  Battle& war = rig.backend->Get<Wars>().Declare(
      {.mode = GameMode::LandCaravan, .teams = {{{&ada.character}, {&bo.character}}}});
  ServerLink& link = Start(war);
  const Json adaCid = ada.character.Cid();
  const int coins = ada.character.wallet.coin;

  link.SendAsIs("SubmitCaravan", Json::Object({{"cid", adaCid}, {"lobbyId", war.lobbyId}}));
  link.SendAsIs(
      "DiedRecords",
      Json::Object({{"killed", bo.character.Cid()}, {"killer", adaCid}, {"fightId", war.lobbyId}}));
  link.SendAsIs("RegisterItem", Json::Object({{"cid", adaCid}, {"slot", 0}}));
  link.SendAsIs(
      "DiedRecords",
      Json::Object({{"killed", bo.character.Cid()}, {"killer", adaCid}, {"fightId", "battle99"}}));
  rig.Run();
  EXPECT_EQ(ada.character.wallet.coin - coins, rig.backend->Table("wars").Int("CaravanLoad"));
  EXPECT_EQ(war.FindSeat(ada.character.Cid())->kills, 1)
      << "the other room's death counts for nothing";
  EXPECT_EQ(BattleItemShop::SlotsOf(ada.character).at(0), 0);
}

// A report that the server sent after its battle closed waits, while the server recycles, for its
// registration, and then reaches the next battle that the server was given: it is not that one's.
TEST_P(ServerReportsTest, AReportOfTheLastBattleIsNotTheNextOnes) {
  Battle& first = Arena();
  ServerLink& link = Start(first);
  const std::string firstRoom = first.lobbyId;
  link.Outcome(battle_protocol::redTeam);
  const Ref<Battle> closing(first);
  ASSERT_TRUE(rig.RunUntil([&] { return !closing; }, 30));
  // Late, and counted from where that battle was.
  link.SendAsIs("DiedRecords", Json::Object({{"killed", bo.character.Cid()},
                                             {"killer", ada.character.Cid()},
                                             {"fightId", firstRoom},
                                             {"number", 50}}));
  link.SendAsIs(
      "RegisterItem",
      Json::Object(
          {{"cid", ada.character.Cid()}, {"slot", 0}, {"lobbyId", firstRoom}, {"number", 51}}));
  link.SendAsIs("RoomCreatedFight", Json::Object({{"lobbyId", firstRoom}}));
  link.SendAsIs("CloseLobby", Json::Object({{"lobbyId", firstRoom}}));
  rig.Run();
  BattleItemShop::SlotsOf(ada.character).at(0) = 1;

  const Ref<Battle> next(Arena());
  ASSERT_EQ(hosting->launches.size(), 1U) << "the recycled server is the spare";
  link.Register();
  rig.Run();
  // Neither the room made for the last battle nor its closing is the next one's.
  ASSERT_TRUE(next) << "the next battle was called off";
  EXPECT_EQ(next->stage, Battle::Stage::Requested);
  EXPECT_EQ(next->FindSeat(ada.character.Cid())->kills, 0);
  EXPECT_EQ(BattleItemShop::SlotsOf(ada.character).at(0), 1);
  EXPECT_EQ(next->reportsTaken, 0);
}

}  // namespace
}  // namespace craterwind::practice
