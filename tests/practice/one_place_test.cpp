// A player is in one place at a time: a room, a battle or war, a turn table or a guild city. A
// request to enter a second while the first holds the player is answered, and leaves the player
// where it was, with the first's battle still to come.
#include <memory>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/battle/battles.h"
#include "practice/rooms/rooms.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using net::Json;

constexpr int duel = 1;  // two seats, one enough to start

enum class Place { WaitingRoom, StartingRoom, RoomBattle, LandWar, TurnTable, City };

const char* NameOf(Place place) {
  switch (place) {
    case Place::WaitingRoom:
      return "a waiting room";
    case Place::StartingRoom:
      return "a starting room";
    case Place::RoomBattle:
      return "a room's battle";
    case Place::LandWar:
      return "a land war";
    case Place::TurnTable:
      return "a turn table";
    case Place::City:
      return "the guild city";
  }
  return "";
}

// Adaline leads the Comet Owls, who attack the seeded Sky Foxes' first land; Bo is one of them.
class OnePlace {
 public:
  explicit OnePlace(net::Transport transport) : rig{{.hosting = hosting}, transport} {
    for (WirePlayer* player : {&ada, &bo}) player->character.wallet.coin = 5'000;
    for (const char* event : {"OpenCreateRoom", "NotQualify", "cw.cityRefused"}) bo.Listen(event);
    Ask(ada, "CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
    Ask(bo, "ApplyGuild", Json::Object({{"GuildId", ada.character.guildId}}));
    Ask(ada, "ApplyAccept", Json::Object({{"cidg", bo.character.Cid()}}));
    rig.backend->world.data.Get<GuildBook>().Find(ada.character.guildId)->wealthpoints = 1'000;
    Ask(ada, "AttackLand", Json::Object({{"landId", 1}}));
    lobby = rig.backend->world.data.Get<LandBook>().attacks.at(0).lobbyId;
    for (WirePlayer* player : {&ada, &bo}) player->Heard();
  }

  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data = {}) {
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }

  // Bo's requests that take it there; what it hears.
  std::vector<std::string> Enter(Place place) {
    switch (place) {
      case Place::WaitingRoom:
      case Place::StartingRoom:
      case Place::RoomBattle: {
        std::vector<std::string> heard = Ask(
            bo, "createRoomArena",
            Json::Object(
                {{"roomname", "Ours"}, {"roompass", ""}, {"hadpass", 0}, {"arenaModez", duel}}));
        if (place == Place::WaitingRoom) return heard;
        Ask(bo, "onStartFight");
        if (place == Place::RoomBattle) rig.Run(9);  // the matchmaker gives it bots
        return heard;
      }
      case Place::LandWar:
        return Ask(bo, "GoAttack", Json::Object({{"lobbyId", lobby}, {"landId", 1}}));
      case Place::TurnTable:
        return Ask(bo, std::string(battle_protocol::turn_event::join));
      case Place::City: {
        std::vector<std::string> heard = Ask(bo, "JoinCityWhere");
        for (const std::string& more : Ask(bo, "joinMainCity")) heard.push_back(more);
        return heard;
      }
    }
    return {};
  }

  // Where Bo is, as the backend keeps it.
  std::string Where() {
    std::string where;
    if (const Room* room = rig.backend->Get<Rooms>().RoomOf(bo.character)) {
      where += fmt::format("room {} {} ", room->id, static_cast<int>(room->status));
    }
    if (const Battle* battle = rig.backend->Get<Battles>().Find(bo.character)) {
      where += fmt::format("battle {} ", static_cast<const void*>(battle));
    }
    if (rig.backend->Get<TurnBattles>().Seated(bo.character)) where += "table ";
    if (rig.backend->Get<GuildCities>().InCity(bo.character)) where += "city ";
    return where;
  }

  std::shared_ptr<StandInHosting> hosting = std::make_shared<StandInHosting>();
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  std::string lobby;
};

class OnePlaceTest : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(OnePlaceTest);

TEST_P(OnePlaceTest, ASecondPlaceIsRefusedWhileTheFirstHoldsThePlayer) {
  const Place all[] = {Place::WaitingRoom, Place::StartingRoom, Place::RoomBattle,
                       Place::LandWar,     Place::TurnTable,    Place::City};
  // A room's creation leaves the room that the player was waiting in, so rooms are entered only
  // from elsewhere, and from a battle.
  const Place seconds[] = {Place::WaitingRoom, Place::LandWar, Place::TurnTable, Place::City};
  for (const Place first : all) {
    for (const Place second : seconds) {
      const bool inRoom = first == Place::WaitingRoom || first == Place::StartingRoom;
      if (first == second || (inRoom && second == Place::WaitingRoom)) continue;
      SCOPED_TRACE(fmt::format("{}, then {}", NameOf(first), NameOf(second)));
      OnePlace world(GetParam());
      world.Enter(first);
      const std::string where = world.Where();
      ASSERT_FALSE(where.empty());
      EXPECT_THAT(world.Enter(second), testing::Not(testing::IsEmpty()));
      EXPECT_EQ(world.Where(), where);
      if (first != Place::StartingRoom) continue;
      // The room's battle is still to be had.
      world.bo.Heard();
      world.rig.Run(9);
      EXPECT_NE(world.rig.backend->Get<Battles>().Find(world.bo.character), nullptr);
      EXPECT_THAT(world.bo.Heard(), testing::Not(testing::Contains("ErrorData")));
    }
  }
}

// The loot screen's requests, sent from a battle, a table or a city. A battle whose outcome has not
// come, and a city, are left for the town, whose join the client then sends, but for the request
// that opens the loot screen: that waits in the battle for its outcome. A turn table, which ends by
// its own rules, keeps its player, who is told so rather than sent to the town.
TEST_P(OnePlaceTest, TheLootScreenLeavesThePlayerInOnePlace) {
  for (const Place first : {Place::RoomBattle, Place::LandWar, Place::TurnTable, Place::City}) {
    for (const char* ask : {"LootGame", "GetArenaReward", "ExitLobby"}) {
      SCOPED_TRACE(fmt::format("{} from {}", ask, NameOf(first)));
      OnePlace world(GetParam());
      world.bo.Listen("loadCountry");
      world.Enter(first);
      world.rig.Run(1);
      const std::string where = world.Where();
      ASSERT_FALSE(where.empty());
      const std::vector<std::string> heard = world.Ask(world.bo, ask);
      if (first == Place::TurnTable) {
        EXPECT_THAT(heard, testing::ElementsAre("ErrorData"));
        EXPECT_EQ(world.Where(), where);
        continue;
      }
      if (first != Place::City && std::string_view(ask) == "LootGame") {
        EXPECT_THAT(heard, testing::IsEmpty());
        EXPECT_EQ(world.Where(), where);
        continue;
      }
      ASSERT_THAT(heard, testing::Contains("loadCountry"));
      world.Ask(world.bo, "joinCountry");
      EXPECT_EQ(world.Where(), "");
    }
  }
}

// A hosted battle's ways out, sent from a turn table, which is no hosted battle: they keep the
// player at the table, as the loot screen's requests do, rather than send it to the town with its
// seat still fighting.
TEST_P(OnePlaceTest, ABattlesWayOutKeepsATablesPlayerSeated) {
  for (const char* ask : {"QuitGameForce", "LeavingWar", "SafeLeavingWar"}) {
    SCOPED_TRACE(ask);
    OnePlace world(GetParam());
    world.bo.Listen("loadCountry");
    world.Enter(Place::TurnTable);
    world.rig.Run(1);
    const std::string where = world.Where();
    ASSERT_FALSE(where.empty());
    EXPECT_THAT(world.Ask(world.bo, ask), testing::ElementsAre("ErrorData"));
    EXPECT_EQ(world.Where(), where);
  }
}

// A client that loads the town while a battle or a table holds its player is answered, but its
// player stays where it is, unseen in the town.
TEST_P(OnePlaceTest, AJoinOfTheTownFromABattleIsNotShownThere) {
  for (const Place first : {Place::RoomBattle, Place::LandWar, Place::TurnTable}) {
    SCOPED_TRACE(NameOf(first));
    OnePlace world(GetParam());
    world.ada.Listen("spawn");
    world.bo.Listen("UnblockPanel");
    world.Ask(world.ada, "joinCountry");
    world.Enter(first);
    world.rig.Run(1);
    const std::string where = world.Where();
    world.ada.Heard();
    EXPECT_THAT(world.Ask(world.bo, "joinCountry"), testing::Contains("UnblockPanel"));
    world.Ask(world.bo, "updatePosition",
              Json::Object({{"position", Json::Object({{"x", 3}, {"y", 0}})}}));
    world.rig.Run(1);
    EXPECT_THAT(world.ada.Heard(), testing::IsEmpty());
    EXPECT_EQ(world.Where(), where);
  }
}

}  // namespace
}  // namespace craterwind::practice
