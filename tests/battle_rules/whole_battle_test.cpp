// Every map: its spawn points, its ground under a walker, and a battle to the end.
#include "battle_rules/map/map_connector.h"
#include "engine/physics/physics.h"
#include "tests/battle_rules/duel.h"

namespace craterwind::battle_rules {
namespace {

struct MapId {
  GameMode mode;
  int id;
};

// GoogleTest wants unique names of letters, digits and underscores. The mode keeps arena 1 and
// adventure 1 apart.
std::string NameOf(const testing::TestParamInfo<MapId>& map) {
  return fmt::format("{}_{}", map.param.mode == GameMode::Arena ? "arena" : "adventure",
                     map.param.id);
}

// Seats a full battle on the map under test and begins it before each test body runs. The order of
// the fields matters: mode and map are needed for seats, and those three for battle. The six
// weapons limit a map to six seats.
class EveryMap : public testing::TestWithParam<MapId> {
 protected:
  EveryMap() {
    for (int tag = 1; tag <= seats; ++tag) {
      auto loadout = StarterLoadout(tag <= 3 ? redTeam : blueTeam, tag, weapons[tag - 1]);
      // Heroes of about the strength that the map's monsters are meant for.
      if (mode == GameMode::Adventure) {
        // Adds the stat once per map number, so map 0 leaves it alone and map 8 makes it nine
        // times as large.
        for (int* stat : {&loadout.weapons[0].stats.hp, &loadout.weapons[0].stats.atk}) {
          *stat += *stat * map;
        }
      }
      battle.Add(loadout);
    }
    battle.Begin();
  }

  // The ray starts at height 3 and reaches down to -9, on layer 0 alone.
  bool HasGroundAt(float x) {
    return battle.server.Service<Physics>().Raycast({x, 3}, {0, -1}, 12, LayerBit(0)).has_value();
  }

  static constexpr std::array weapons{1, 5, 7, 12, 6, 8};
  const GameMode mode = GetParam().mode;
  const int map = GetParam().id;
  const int seats = battle_server::SpawnPointCount(mode, map);
  ScriptedBattle battle{{.mode = mode, .map = map, .players = seats}};
};

TEST_P(EveryMap, EveryoneLandsAtTheirSpawnPointAndStaysThere) {
  // Players were added in order of their tags, so counting up from 1 gives each one's tag.
  for (int tag = 1; const ScriptedPlayer& player : battle.players) {
    EXPECT_NEAR(PlaceOf(player).x, battle_server::ArenaPos(mode, map, tag), 0.75) << tag;
    EXPECT_NEAR(PlaceOf(player).y, -2, 2) << tag;
    // The remainder wraps the angle to the range -180 to 180, so 350 passes as a tilt of -10.
    EXPECT_LT(std::abs(std::remainder(player->GetObject().angle, 360)), 30) << tag;
    ++tag;
  }
  for (const auto& fighter : battle.Referee().roster.heroObj) EXPECT_FALSE(fighter->isDead);
}

TEST_P(EveryMap, AWalkerCrossesItsGroundBothWays) {
  GameplayManager& referee = battle.Referee();
  // The walk can take far longer than a battle, so the round limit is lifted, and whatever could
  // block or end it is taken off the map.
  battle.server.Service<ServerData>().MaxRound.fill(1000);
  if (referee.Map().BeamMiddle) referee.Map().BeamMiddle->Hide();
  for (const auto& monster : referee.roster.emotorRb) monster->GetObject().Destroy();
  if (referee.IsEscort()) referee.roster.motorRb.back()->GetObject().Destroy();

  // One of each team, because some arenas are two islands.
  for (const ScriptedPlayer* walker : {&battle.players.front(), &battle.players.back()}) {
    (*walker)->legs.landSpeed = 2.5f;
    (*walker)->Life = 1e6f;
    for (const float way : {1.0f, -1.0f}) {
      way > 0 ? walker->Send(motor::WalkRight{}) : walker->Send(motor::WalkLeft{});
      // A cliff is too high for the ray to start above it, so it ends the walk as a gap does.
      while (HasGroundAt(PlaceOf(*walker).x + way * 1.5f) &&
             HasGroundAt(PlaceOf(*walker).x + way * 3.5f)) {
        // At a speed of 2.5, 0.4 seconds should cover about 1. Less than a quarter of that means
        // the walker is stuck. Ground is probed 1.5 and 3.5 ahead, so the step ends before the
        // edge.
        const float from = PlaceOf(*walker).x;
        battle.Run(0.4f);
        ASSERT_GT((PlaceOf(*walker).x - from) * way, 0.25f) << "stuck at " << from;
      }
    }
    walker->Send(motor::WalkStopL{});
    if (mode == GameMode::Adventure) break;
  }
}

TEST_P(EveryMap, IsPlayedToExactlyOneOutcome) {
  const net::Json outcome = battle.PlayOut();
  // The battle has to be decided by fighting, not by the round limit, and in an adventure the
  // heroes must win.
  EXPECT_FALSE(battle.Referee().rounds.OutOfRounds());
  if (mode == GameMode::Adventure) {
    EXPECT_EQ(outcome.Int("whowin"), 1);
  }
  battle.Run(20);
  EXPECT_EQ(battle.Reported("GameOutcome").size(), 1U);
  EXPECT_EQ(battle.players[0].FromReferee().Count<referee_message::GameOver>(), 1);
}

std::vector<MapId> AllMaps() {
  std::vector<MapId> maps;
  for (int id = 1; id <= 6; ++id) maps.push_back({GameMode::Arena, id});
  for (int id = 0; id <= 8; ++id) maps.push_back({GameMode::Adventure, id});
  return maps;
}

INSTANTIATE_TEST_SUITE_P(Battle, EveryMap, testing::ValuesIn(AllMaps()), NameOf);

// Plays a battle with bots twice from one seed and compares what a single client received, both
// from the referee and about each fighter. Seed 8 must differ, or the comparison would prove
// nothing.
TEST(Replay, TheSameSeedGivesTheSameMessages) {
  const auto streamOf = [](std::uint64_t seed) {
    ScriptedBattle battle({.map = 5, .players = 4, .bots = 2}, seed);
    const ScriptedPlayer& witness = battle.Add(Red());
    battle.Add(StarterLoadout(redTeam, 1, weapon::mace));
    battle.Begin();
    battle.PlayOut();
    std::string stream = witness.FromReferee().Stream();
    for (const auto& [id, inbox] : witness.client.Service<test::Hearing>().fighters) {
      stream += inbox.Stream();
    }
    return stream;
  };
  const std::string first = streamOf(7);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole battles of messages.
  EXPECT_TRUE(first == streamOf(7));
  EXPECT_FALSE(first == streamOf(8));
}

}  // namespace
}  // namespace craterwind::battle_rules
