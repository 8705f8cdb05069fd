/*
 * Plays one solo battle for each listed pairing of mode and map, fires a shot, and expects a
 * projectile in the client's world while the shot is still flying.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "tests/battle_client/battle_game.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;

struct Field {
  const char* name;
  GameMode mode;
  int map;
};

class BattleOn : public testing::TestWithParam<Field> {};

TEST_P(BattleOn, StartsAndShowsAShotInFlight) {
  const auto [name, mode, map] = GetParam();
  BattleGame game;
  Client& ada = game.Solo(mode, map);
  // A war opens with a briefing, so its button is awaited and tapped before play is.
  if (IsWar(mode)) {
    ada.WaitFor("closeMilitaryBtn");
    ada.Tap("closeMilitaryBtn");
  }
  game.WaitForPlay(ada);
  ada.Wait(2);
  Shoot(ada, 0.45f);
  ada.Wait(0.8f);
  EXPECT_TRUE(ada.GetRuntime().GetWorld().FindByName("Projectile"));
  ada.Shot(fmt::format("battle/maps/{}_{}", name, map));
}

// Fourteen arena and adventure maps and one map for each war mode. A name and its map number must
// be unique together, since they name both the test and its picture.
std::vector<Field> Fields() {
  std::vector<Field> fields;
  for (int map = 1; map <= 6; ++map) fields.push_back({"arena", GameMode::Arena, map});
  for (int map = 1; map <= 8; ++map) fields.push_back({"adventure", GameMode::Adventure, map});
  fields.push_back({"conquest", GameMode::LandWar, 1});
  fields.push_back({"border", GameMode::LandCaravan, 4});
  return fields;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, BattleOn, testing::ValuesIn(Fields()), [](const auto& test) {
  return fmt::format("{}_{}", test.param.name, test.param.map);
});

}  // namespace
}  // namespace craterwind::test
