/*
 * Walks a body over the server's ground on the maps to show that fighters can stand and move
 * there. Walk loads one map and keeps a single body, which DropAt places above a point and lets
 * settle. Stand and Reaches then move time on through Step, which shifts the body and runs one
 * frame. The tests cover standing at spawn points, crossing each land both ways, and being stopped
 * by a cliff.
 */
#include <gtest/gtest.h>

#include "engine/physics/body.h"
#include "engine/scene/assets.h"
#include "terrain/landscape.h"
#include "terrain/module.h"
#include "tests/support/test_runtime.h"
#include "tests/terrain/every_map.h"

namespace craterwind::terrain {
namespace {

using battle_protocol::GameMode;

constexpr float walkingSpeed = 2.5f;
constexpr float dropHeight = 4;
constexpr float shipsFrom = 30;  // on adventure map 8

// A fighter's body on a battle server, walking as fighters do: by being put a step further.
class Walk {
 public:
  explicit Walk(const std::string& map) {
    Install(runtime);
    runtime.GetWorld().Instantiate("maps/ground/" + map);
    runtime.Step();
  }

  // The same body serves many points, so its angle and velocity are cleared along with the
  // position. Two seconds let it fall and come to rest.
  void DropAt(float x) {
    walker.position = {x, dropHeight};
    walker.angle = 0;
    body.SetVelocity({});
    Stand(2);
  }

  void Stand(float seconds) {
    for (int left = RoundToInt(seconds / runtime.FrameSeconds()); left > 0; --left) Step(0);
  }

  // False when it takes half as long again as on level ground, or tips over.
  bool Reaches(float x) {
    const float side = x > walker.position.x ? 1 : -1;
    walker.scale.x = side;
    // Ten units take 4 seconds at walking speed and are allowed 6.
    const double deadline = runtime.Now() + 1.5f * std::abs(x - walker.position.x) / walkingSpeed;
    // Multiplying by the side lets one condition serve both directions.
    while ((x - walker.position.x) * side > 0) {
      // The remainder brings the angle into -180 to 180, so a body at 350 degrees counts as tipped
      // by 10.
      if (runtime.Now() > deadline || std::abs(std::remainder(walker.angle, 360)) > 45)
        return false;
      Step(side);
    }
    return true;
  }

  test::TestRuntime runtime{Role::Server};
  // Built before the constructor's body loads the map, hence the height of 100, well clear of the
  // ground. Both circles reach down to the object's origin, so its position is where the feet are.
  Object& walker = runtime.Build(R"(<Object pos="0 100"><Body centre="0 0.1"/>
      <CircleCollider radius="0.35" offset="-0.4 0.35" friction="1"/>
      <CircleCollider radius="0.35" offset="0.4 0.35" friction="1"/></Object>)");
  Body& body = walker.Get<Body>();

  // Stops any turning first, then moves the body along its own slope, about 0.083 units a frame at
  // 30 frames a second, and lets physics settle the result. A side of 0 just keeps it upright
  // while time passes.
  void Step(float side) {
    body.SetAngularVelocity(0);
    walker.position += Vec2{side * walkingSpeed * runtime.FrameSeconds(), 0}.Rotated(walker.angle);
    runtime.Step();
  }
};

// Slots and waves count from 1. Adventure maps add the places of their monsters, except those on
// map 8 from `shipsFrom` on.
std::vector<float> SpawnPoints(const MapId& map) {
  std::vector<float> points;
  for (int slot = 1; slot <= battle_server::SpawnPointCount(map.mode, map.id); ++slot) {
    points.push_back(battle_server::ArenaPos(map.mode, map.id, slot));
  }
  if (map.mode != GameMode::Adventure) return points;
  for (int wave = 1; wave <= battle_server::AdventureWave(map.id); ++wave) {
    for (const auto& slot : battle_server::WaveMonsters(map.id, wave)) {
      if (map.id != 8 || slot.x < shipsFrom) points.push_back(static_cast<float>(slot.x));
    }
  }
  return points;
}

TEST(WalkingTest, WhoeverIsDroppedAtASpawnPointStandsStillInView) {
  for (const MapId& map : EveryMap()) {
    if (map.name == "arena_6" || map.name == "adventure_7") continue;  // ships only
    Walk walk(map.name);
    for (const float x : SpawnPoints(map)) {
      SCOPED_TRACE(fmt::format("{} at {}", map.name, x));
      walk.DropAt(x);
      const Vec2 landed = walk.walker.position;
      walk.Stand(2);
      EXPECT_NEAR(landed.x, x, 0.6f);
      // Anywhere from -4 to 0 is in view. The next check allows hardly any creeping during two
      // more seconds.
      EXPECT_NEAR(landed.y, -2, 2);
      EXPECT_LT(Distance(walk.walker.position, landed), 0.05f);
    }
  }
}

// From a little inside an island's end, or from the foot of the cliff that closes a map.
float WalkableEnd(const Land& land, float x, float inward) {
  while (land.Top(x) > 0) x += inward;
  // With the top above 0 at -20 and -19 but not at -18, a left end becomes -18 + 1.5 = -16.5.
  return x + 1.5f * inward;
}

TEST(WalkingTest, EveryLandCanBeCrossedBothWays) {
  for (const std::string& layout : test::GameAssets()->List("tables/ground", ".xml")) {
    // Map names end in a number. A layout without one is tried on the first map of its name, so
    // "x" is loaded as "x_1".
    Walk walk(layout.find('_') == std::string::npos ? layout + "_1" : layout);
    for (const Land& land : Landscape::Named(*test::GameAssets(), layout).lands) {
      const float left = WalkableEnd(land, land.Left(), 1);
      const float right = WalkableEnd(land, land.Right(), -1);
      walk.DropAt(left);
      EXPECT_TRUE(walk.Reaches(right)) << layout << " at " << walk.walker.position.x;
      EXPECT_TRUE(walk.Reaches(left)) << layout << " at " << walk.walker.position.x;
    }
  }
}

TEST(WalkingTest, ACliffCannotBeWalkedUp) {
  Walk walk("adventure_4");
  walk.DropAt(42);
  // 600 steps are 20 seconds, enough for 50 units on level ground, yet the body must not get even
  // six.
  for (int step = 0; step < 600; ++step) walk.Step(1);
  EXPECT_LT(walk.walker.position.x, 48);
}

}  // namespace
}  // namespace craterwind::terrain
