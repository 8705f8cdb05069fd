// The turn battle's rules, and its tables over the wire: seats, bots, turns, shots and impacts,
// hostile requests included.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/features/town.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/rooms/room.h"
#include "practice/social/rewards.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/turn_battles.h"
#include "practice/socket_modes/turn_game.h"
#include "practice/socket_modes/turn_rules.h"
#include "practice/socket_modes/turn_table.h"
#include "session/item_names.h"
#include "terrain/landscape.h"
#include "tests/net/relay.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

namespace event = battle_protocol::turn_event;
namespace skill = socket_modes::skill;
namespace battle_item = socket_modes::battle_item;
using net::Json;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

std::vector<turn::Fighter> SixFighters() {
  std::vector<turn::Fighter> fighters;
  for (int seat = 0; seat < turn::seatCount; ++seat) {
    fighters.push_back({.tag = turn::TagOf(seat),
                        .team = turn::TeamOf(seat),
                        .hp = 100,
                        .maxHp = 100,
                        .position = {static_cast<float>(seat * 4), 0}});
  }
  return fighters;
}

TEST(TurnRules, TurnsAlternateTeamsSkipTheDeadAndSitOutIce) {
  struct Case {
    const char* name;
    std::function<void(std::vector<turn::Fighter>&)> set;
    int current;
    int next;
    std::vector<int> skipped;
    bool newRound;
  };
  const std::vector<Case> cases{
      {"first turn", {}, -1, 0, {}, false},
      {"to the other team", {}, 0, 3, {}, false},
      {"wraps into a new round", {}, 5, 0, {}, true},
      {"past the dead", [](auto& f) { f[3].hp = 0; }, 0, 1, {}, false},
      {"past the frozen", [](auto& f) { f[3].frozenTurns = 1; }, 0, 1, {3}, false},
      {"a lone frozen fighter acts after its laps",
       [](auto& f) {
         for (int s = 1; s < 6; ++s) f[s].hp = 0;
         f[0].frozenTurns = turn::icedTurns;
       },
       0,
       0,
       {0, 0},
       true},
  };
  for (const Case& c : cases) {
    auto fighters = SixFighters();
    if (c.set) c.set(fighters);
    const turn::NextTurn next = turn::NextActor(fighters, c.current);
    EXPECT_EQ(next.seat, c.next) << c.name;
    EXPECT_EQ(next.skipped, c.skipped) << c.name;
    EXPECT_EQ(next.newRound, c.newRound) << c.name;
  }
  auto dead = SixFighters();
  for (auto& f : dead) f.hp = 0;
  EXPECT_EQ(turn::NextActor(dead, 2).seat, -1);
}

TEST(TurnRules, OneOutcome) {
  auto fighters = SixFighters();
  EXPECT_EQ(turn::Winner(fighters), std::nullopt);
  for (int s = 3; s < 6; ++s) fighters[s].hp = 0;
  EXPECT_EQ(turn::Winner(fighters), 1);
  for (int s = 0; s < 3; ++s) fighters[s].hp = 0;
  EXPECT_EQ(turn::Winner(fighters), turn::neitherTeam);

  auto points = SixFighters();
  EXPECT_EQ(turn::WinnerOnPoints(points), turn::neitherTeam);
  points[1].hp = 10;
  EXPECT_EQ(turn::WinnerOnPoints(points), 2);
}

TEST(TurnRules, VolleysFanAboutTheAimAndMirrorToTheLeft) {
  const auto right = turn::Volley({0, 0}, 45, true, 2, 3, 10);
  ASSERT_EQ(right.size(), 3);
  // The power is clamped to full speed, and the middle shot flies the aim.
  EXPECT_NEAR(right[1].velocity.Length(), 25, 1e-3);
  EXPECT_NEAR(right[1].velocity.x, right[1].velocity.y, 1e-3);
  EXPECT_GT(right[2].velocity.y, right[1].velocity.y);
  const auto left = turn::Volley({0, 0}, 45, false, 0.5f, 1, 10);
  EXPECT_NEAR(left[0].velocity.x, -right[1].velocity.x / 2, 1e-3);

  // A bot aims the way of the nearest enemy alive.
  auto fighters = SixFighters();
  Random random{3};
  const auto aim = turn::AimBot(fighters, 4, 9.81f, 0, random);
  ASSERT_TRUE(aim.has_value());
  EXPECT_FALSE(aim->facingRight);
  EXPECT_GT(aim->power, 0);
  EXPECT_LE(aim->power, 1);
  for (int s = 0; s < 3; ++s) fighters[s].hp = 0;
  EXPECT_EQ(turn::AimBot(fighters, 4, 9.81f, 0, random), std::nullopt);
}

// Where a shot is after `steps` of the clients' physics: each speeds it up, then moves it.
Vec2 Flown(const turn::Flight& flight, int steps, float step = 1.0f / 60) {
  Vec2 place = flight.from, velocity = flight.velocity;
  for (int n = 0; n < steps; ++n) {
    velocity += flight.pull * step;
    place += velocity * step;
  }
  return place;
}

// A stalled link delivers a walk's reports together once it moves again; a flood comes together
// without the quiet before it.
TEST(TurnRules, AStrideTakesTheWalkThatAStalledLinkHeldButNoFlood) {
  constexpr float reach = 2, walk = 0.6f;
  struct Case {
    const char* name;
    double quiet;  // since the last report
    int steps;
    float step;
    int taken;
  };
  const std::vector<Case> cases{
      {"walk steps one report's time on", 0.2, 3, walk, 3},
      {"a flood one report's time on", 0.2, 8, 1.5f, 1},
      {"the walk of a stall of a second", 1, 5, walk, 5},
      {"the walk of a stall of two seconds", 2, 10, walk, 10},
      {"a flood after a long quiet, what two seconds held", 30, 20, 1.5f, 12},
  };
  // Each report a step on from the last, from where the place is now.
  const auto report = [&](turn::Stride& stride, Vec2& place, float step, double now) {
    const Vec2 to = place + Vec2{step, 0};
    place = stride.Toward(place, to, reach, now);
    return place == to;
  };
  for (const Case& c : cases) {
    turn::Stride stride;
    Vec2 place;
    double now = 0;
    for (int sent = 0; sent < 5; ++sent) {
      now = sent * turn::Stride::reportSeconds;
      report(stride, place, walk, now);
    }
    now += c.quiet;
    int taken = 0;
    for (int step = 0; step < c.steps; ++step) taken += report(stride, place, c.step, now) ? 1 : 0;
    EXPECT_EQ(taken, c.taken) << c.name;
    // What the quiet saved is not kept for the frames after.
    now += turn::Stride::reportSeconds;
    EXPECT_TRUE(report(stride, place, reach, now)) << c.name;
    const Vec2 stood = place;
    EXPECT_FALSE(report(stride, place, 0.1f, now)) << c.name;
    EXPECT_EQ(place, stood) << c.name;
  }
}

// A stall longer than the stride keeps leaves the place behind the fighter that walked on: the
// later reports, each a walk's step from the one before, bring it up at the pace of the reach.
TEST(TurnRules, AStrideCatchesUpWithTheWalkOfALongStall) {
  constexpr float reach = 2, walk = 0.6f;
  turn::Stride stride;
  Vec2 place, walker;
  double now = 0;
  // Twelve seconds of walking come at once.
  now += 12;
  for (int sent = 0; sent < 60; ++sent) {
    walker.x += walk;
    place = stride.Toward(place, walker, reach, now);
  }
  EXPECT_NEAR(place.x, 9 * reach, 0.01f) << "what two seconds held";
  int reports = 0;
  while (place != walker && reports < 100) {
    now += turn::Stride::reportSeconds;
    walker.x += walk;
    place = stride.Toward(place, walker, reach, now);
    ++reports;
  }
  EXPECT_EQ(place, walker);
  EXPECT_LE(reports, 14) << "a lag of 18 units closes at 7 units a second";
}

// Six bots on uneven ground: in calm air each shot comes down on the nearest enemy, not beyond
// it, though it leaves above its fighter's head.
TEST(TurnRules, ABotsShotComesDownOnItsTarget) {
  auto fighters = SixFighters();
  const std::array<Vec2, turn::seatCount> seats{
      {{-12, 1}, {-9, 0}, {-6, 2}, {6, -1}, {9, 0.5f}, {12, 3}}};
  for (int seat = 0; seat < turn::seatCount; ++seat) {
    fighters[seat].bot = true;
    fighters[seat].position = seats[seat];
  }
  const battle_rules::ServerData data;
  std::vector<Json> shots;
  turn::Table table{data, {.botJitter = 0}, 4, [&](int, std::string_view name, const Json& shot) {
                      if (name == event::shot) shots.push_back(shot);
                    }};
  table.fighters = fighters;
  table.Start(0);
  for (double now = 0; shots.size() < turn::seatCount && now < 200; now += 0.1) table.Tick(now);
  ASSERT_EQ(shots.size(), turn::seatCount);
  for (const Json& shot : shots) {
    const int shooter = shot.Text("tag").at(1) - '1';
    const Vec2 target = seats[turn::TeamOf(shooter) == 1 ? 3 : 2];
    const turn::Flight calm{.from = {shot.Float("x"), shot.Float("y")},
                            .velocity = {shot.Float("speedX"), shot.Float("speedY")},
                            .pull = {0, -9.81f}};
    int steps = 1;
    while (Flown(calm, steps).y > target.y || Flown(calm, steps).y > Flown(calm, steps - 1).y) {
      ++steps;
    }
    EXPECT_NEAR(Flown(calm, steps).x, target.x, 0.3f) << shot.Text("tag");
  }
}

TEST(TurnRules, AnImpactCountsOnlyOnItsShotsWayInTheWind) {
  const turn::Flight flight{.from = {-12, 1}, .velocity = {10, 10}, .pull = {-0.9f, -9.81f}};
  const turn::Flight calm{.from = flight.from, .velocity = flight.velocity, .pull = {0, -9.81f}};
  const Vec2 landed = Flown(flight, 120);
  const Vec2 between = (Flown(flight, 90) + Flown(flight, 91)) / 2;
  struct Case {
    const char* name;
    Vec2 at;
    bool counts;
  };
  const std::vector<Case> cases{
      {"where it landed, two seconds on", landed, true},
      {"between two steps", between, true},
      {"a little off", landed + Vec2{0.3f, -0.3f}, true},
      {"where it would have landed in calm air", Flown(calm, 120), false},
      {"behind the launch", flight.from - Vec2{1, 0}, false},
      {"on its way after the longest flight", Flown(flight, 8 * 60 + 30), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(turn::OnFlight(flight, c.at, 0.5f, 1.0f / 60, 8), c.counts) << c.name;
  }
  // A wall of ground across its way from its 60th step on: the shot stops there, a step in at most.
  const float wall = Flown(flight, 60).x;
  const auto inGround = [wall](Vec2 at) { return at.x >= wall; };
  for (const Case& c : {Case{"where it went in", Flown(flight, 60), true},
                        {"a step in", Flown(flight, 61), true},
                        {"through the wall", landed, false},
                        {"before the wall", (Flown(flight, 30) + Flown(flight, 31)) / 2, true}}) {
    EXPECT_EQ(turn::OnFlight(flight, c.at, 0.5f, 1.0f / 60, 8, inGround), c.counts) << c.name;
  }
  EXPECT_GT(turn::WindPush({.force = 0.5f, .direction = 3}).x, 0);
  EXPECT_FLOAT_EQ(turn::WindPush({.force = 0.5f, .direction = 6}).x, -0.5f);
}

TEST(TurnRules, BlastsPutStatusesOnAndShieldsTakeOnlyPlainShots) {
  battle_rules::ServerData data;
  data.WeapondRange.at(0) = 3;
  data.ItemRange.at(battle_rules::item::iceBomb) = 3;
  struct Case {
    const char* name;
    turn::Payload payload;
    std::function<void(turn::Fighter&)> set;
    bool hurt;
    int skill;
    bool frozen;
  };
  const std::vector<Case> cases{
      {"plain", {}, {}, true, 0, false},
      {"a shield takes a plain shot", {}, [](auto& f) { f.shieldTurns = 1; }, false, 0, false},
      {"but not a skill's",
       {.skill = skill::Hammer},
       [](auto& f) { f.shieldTurns = 1; },
       true,
       skill::Hammer,
       false},
      {"poison", {.skill = skill::Boomerang}, {}, true, skill::Boomerang, false},
      {"PowerUp puts nothing on", {.skill = skill::PowerUp}, {}, true, 0, false},
      {"the ice bomb freezes and does no harm", {.iceBomb = true}, {}, false, 0, true},
  };
  for (const Case& c : cases) {
    auto fighters = SixFighters();
    for (auto& f : fighters) f.stats.AttackStat = f.stats.MattackStat = 100;
    fighters[3].inviTurns = 2;
    if (c.set) c.set(fighters[3]);
    Random random{1};
    const auto blows = turn::Blast(data, fighters, 0, c.payload, fighters[3].position, 2, random);
    EXPECT_EQ(fighters[3].hp < 100, c.hurt) << c.name;
    if (!c.hurt && !c.frozen) {
      EXPECT_THAT(blows, IsEmpty()) << c.name;
      continue;
    }
    ASSERT_EQ(blows.size(), 1) << c.name << ": only the enemy in reach";
    EXPECT_EQ(blows[0].skill, c.skill) << c.name;
    EXPECT_EQ(blows[0].frozen, c.frozen) << c.name;
    EXPECT_EQ(fighters[3].frozenTurns, c.frozen ? turn::icedTurns : 0) << c.name;
    EXPECT_FALSE(fighters[3].Invisible()) << c.name << ": a hit ends invisibility";
    if (const auto status = socket_modes::StatusOfSkill(c.skill)) {
      EXPECT_EQ(fighters[3].TurnsOf(*status), 2) << c.name;
      EXPECT_TRUE(socket_modes::Flag(fighters[3].state, *status)) << c.name;
    }
  }
  // Shells add to the attack and doubles take from it, by the battle server's rule.
  // A blow on the frozen frees it, and hurts it the more.
  const auto harm = [&](const turn::Payload& payload, int frozen = 0) {
    auto fighters = SixFighters();
    for (auto& f : fighters) {
      f.stats.AttackStat = 100;
      f.hp = 1000;
    }
    fighters[3].frozenTurns = frozen;
    Random random{1};
    const auto blows = turn::Blast(data, fighters, 0, payload, fighters[3].position, 2, random);
    EXPECT_EQ(blows.at(0).breaksIce, frozen > 0);
    EXPECT_EQ(fighters[3].frozenTurns, 0);
    return 1000 - fighters[3].hp;
  };
  data.AddBomb = 0.5f;
  data.AddDouble = 0.25f;
  data.IceImpact = 0.5f;
  EXPECT_GT(harm({.shells = 1}), harm({}));
  EXPECT_LT(harm({.doubles = 1}), harm({}));
  EXPECT_GT(harm({}, turn::icedTurns), harm({}));
}

TEST(TurnRules, AnOwnTurnCountsItsEffectsDownAndRefillsItsSp) {
  turn::Fighter f{.hp = 100};
  f.state.sp.WholeSP = 125;
  f.TurnsOf(socket_modes::Status::Sleep) = 2;
  f.state.onSleep = true;
  f.TurnsOf(socket_modes::Status::Poison) = 1;
  f.state.onPoison = true;
  f.shieldTurns = 2;
  f.state.shot.NumberOfShot = 3;
  turn::BeginOwnTurn(f);
  EXPECT_FALSE(f.state.onPoison) << "its last turn is over";
  EXPECT_TRUE(f.state.onSleep);
  EXPECT_EQ(f.state.sp.SpCurrent, 62) << "asleep: half, to the even";
  EXPECT_EQ(f.state.shot.NumberOfShot, 1);
  EXPECT_TRUE(f.Shielded());
  EXPECT_FALSE(f.state.lockPlayer);
  turn::BeginOwnTurn(f);
  EXPECT_FALSE(f.state.onSleep);
  EXPECT_EQ(f.state.sp.SpCurrent, 125);
  EXPECT_FALSE(f.Shielded());
  EXPECT_EQ(turn::ProjectilesOf({.doubles = 1, .triden = true}), 4);
  EXPECT_EQ(turn::ProjectilesOf({.doubles = 9}), 5);
}

// A belt's item is used once at the table: the slot that it leaves is empty on a later turn too.
TEST(TurnRules, ABeltsItemServesOneTurnOnly) {
  const battle_rules::ServerData data;
  turn::Table table{data, {}, 4, [](int, std::string_view, const Json&) {}};
  table.fighters = SixFighters();
  table.fighters[0].hp = 10;
  table.fighters[0].items = {battle_item::heal, battle_item::empty, battle_item::empty};
  table.Start(0);
  int turns = 0;
  int heals = 0;
  int was = -1;
  for (double now = 0; now < 600 && turns < 2; now += 0.1) {
    table.Tick(now);
    if (table.Current() == 0 && was != 0) ++turns;
    was = table.Current();
    if (table.Heal(0) == turn::Table::Healed::yes) ++heals;
  }
  ASSERT_EQ(turns, 2);
  EXPECT_EQ(heals, 1);
  EXPECT_THAT(table.fighters[0].items, Each(battle_item::empty));
}

// Under Freeze a fighter's walk and jump are off, as its own buttons are: in its turn it only
// settles, its x held, or falls. Thawed, it walks again.
TEST(TurnRules, AFrozenFighterOnlySettlesOrFalls) {
  const battle_rules::ServerData data;
  turn::Table table{data, {}, 4, [](int, std::string_view, const Json&) {}};
  table.fighters = SixFighters();
  turn::Fighter& frozen = table.fighters[0];
  frozen.TurnsOf(socket_modes::Status::Freeze) = 2;
  frozen.state.onFreezer = true;
  table.Start(0);
  table.Tick(11);
  ASSERT_EQ(table.Current(), 0);
  ASSERT_TRUE(frozen.state.onFreezer) << "one of its two turns is left";
  struct Case {
    const char* name;
    Vec2 step;
    bool taken;
  };
  for (const Case& c : {Case{"a walk", {0.5f, 0}, false},
                        {"a walk downhill", {0.5f, -0.3f}, false},
                        {"a jump", {0, 1}, false},
                        {"a settle", {0, -0.05f}, true},
                        {"a fall", {0, -5}, true}}) {
    const Vec2 from = frozen.position;
    EXPECT_EQ(table.Move(0, from + c.step), c.taken) << c.name;
    EXPECT_FLOAT_EQ(frozen.position.y, c.taken ? from.y + c.step.y : from.y) << c.name;
    EXPECT_FLOAT_EQ(frozen.position.x, from.x) << c.name;
  }
  // Nor does it creep away by steps each too short to be a walk or a jump.
  const Vec2 held = frozen.position;
  for (const Vec2 step : {Vec2{0.015f, 0}, Vec2{0, 0.015f}}) {
    for (int n = 0; n < 50; ++n) table.Move(0, frozen.position + step);
  }
  EXPECT_NEAR(frozen.position.x, held.x, 0.02f);
  EXPECT_NEAR(frozen.position.y, held.y, 0.02f);
  // The next seat is not frozen: its walk is taken.
  ASSERT_TRUE(table.Shoot(0, {.numbshot = 0}, 11));
  table.Tick(13.5);
  ASSERT_EQ(table.Current(), 3);
  EXPECT_TRUE(table.Move(3, table.fighters[3].position + Vec2{0.5f, 0}));
}

// The walk's SP is the backend's to charge, from the places that the client sends: sideways at
// 4 SP a unit, up to what is left, after which the fighter only settles or falls where it stands.
TEST(TurnRules, AWalkCostsItsSpAndEndsWhenTheyAreSpent) {
  const battle_rules::ServerData data;
  turn::Table table{data, {}, 4, [](int, std::string_view, const Json&) {}};
  table.fighters = SixFighters();
  turn::Fighter& walker = table.fighters[0];
  table.Start(0);
  table.Tick(11);
  ASSERT_EQ(table.Current(), 0);
  ASSERT_FLOAT_EQ(walker.state.sp.SpCurrent, 300);
  const Vec2 start = walker.position;
  for (int step = 0; step < 10; ++step) table.Move(0, walker.position + Vec2{0.5f, 0});
  EXPECT_FLOAT_EQ(walker.state.sp.SpCurrent, 280) << "5 units walked";

  for (int step = 0; step < 140; ++step) table.Move(0, walker.position + Vec2{-0.5f, 0});
  EXPECT_FLOAT_EQ(walker.state.sp.SpCurrent, 0);
  EXPECT_FLOAT_EQ(walker.position.x, start.x + 5 - 70) << "as far as its SP carried it";
  const Vec2 spent = walker.position;
  EXPECT_TRUE(table.Move(0, spent + Vec2{-0.5f, -2})) << "a fall";
  EXPECT_FLOAT_EQ(walker.position.x, spent.x);
  EXPECT_FLOAT_EQ(walker.position.y, spent.y - 2);
  EXPECT_FALSE(table.Skill(0, skill::Double)) << "no SP left for it";
}

// A fire of no shots is the pass: it launches nothing, and the next turn comes after the pause.
TEST(TurnRules, APassLaunchesNothing) {
  const battle_rules::ServerData data;
  std::vector<std::string> sent;
  turn::Table table{
      data, {}, 4, [&](int, std::string_view name, const Json&) { sent.emplace_back(name); }};
  table.fighters = SixFighters();
  table.Start(0);
  table.Tick(11);
  ASSERT_EQ(table.Current(), 0);
  sent.clear();
  ASSERT_TRUE(table.Shoot(0, {.degrees = 45, .power = 0.6f, .numbshot = 0}, 11));
  EXPECT_THAT(sent, Not(Contains(std::string(event::shot))));
  table.Tick(13.5);
  EXPECT_EQ(table.Current(), 3);
}

// Where a seat stands, on the ground, as the backend has told its players.
Vec2 SeatPlace(const WirePlayer& player, int seat) {
  for (const auto& [name, data] : player.transcript) {
    if (name == event::seat && data.Text("tag") == turn::TagOf(seat)) {
      return {data.Float("x"), data.Float("y")};
    }
  }
  ADD_FAILURE() << "no seat " << seat;
  return {};
}

int SeatOf(const std::string& tag) { return tag.at(1) - '1'; }

// A shot that the backend launched, as a client flies it in the last wind that it heard.
turn::Flight FlightOf(const WirePlayer& player, const Json& shot) {
  common::WindDraw wind;
  for (const auto& [name, data] : player.transcript) {
    if (name == event::wind) wind = {.force = data.Float("wind"), .direction = data.Int("wdirect")};
  }
  return {.from = {shot.Float("x"), shot.Float("y")},
          .velocity = {shot.Float("speedX"), shot.Float("speedY")},
          .pull = turn::WindPush(wind) + Vec2{0, -9.81f}};
}

// Where every client's copy of a shot of the player's table bursts: on the first step that takes
// it into the map's ground, against a seat's hull, or into the deadly zone.
Vec2 Landing(WireRig& rig, const WirePlayer& player, const Json& shot) {
  constexpr float deadlyTop = -13;
  const turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(player.character);
  int map = 0;
  for (const auto& [name, data] : player.transcript) {
    if (name == event::order && data.Has("ArenaMapId")) map = data.Int("ArenaMapId");
  }
  const terrain::Landscape& ground =
      TurnGroundOf(rig.backend->runtime.GetAssets(), rig.backend->Table("turns"), map);
  const turn::Flight flight = FlightOf(player, shot);
  for (int steps = 1;; ++steps) {
    const Vec2 at = Flown(flight, steps);
    const bool hull = std::ranges::any_of(table.fighters, [at](const turn::Fighter& f) {
      return turn::TouchesHull(f.position, at, 0);
    });
    if (hull || turn::InGround(ground, at, 0) || at.y < deadlyTop) return at;
  }
}

// Plays a table as an honest client would: shoots on its turn, and reports every shot where it
// bursts. Returns the events that decide the battle.
std::vector<std::string> PlayHonestly(WireRig& rig, WirePlayer& player, float seconds) {
  std::set<int> dead;
  std::vector<std::string> decisions;
  std::size_t read = 0;
  for (float t = 0; t < seconds; t += 0.1f) {
    rig.Run(0.1f);
    for (; read < player.transcript.size(); ++read) {
      const auto& [name, data] = player.transcript[read];
      if (name == event::turn || name == event::wind || name == event::round ||
          name == event::hit || name == event::end || name == event::timesOut ||
          name == event::shot) {
        decisions.push_back(name + " " + data.Dump());
      }
      if (name == event::hit && data.Int("DeadP1") == 1)
        dead.insert(SeatOf(data.Text("TagPlayer")));
      if (name == event::turn && data.Bool("MyTurn")) {
        const int seat = SeatOf(data.Text("tag"));
        const Vec2 at = SeatPlace(player, seat);
        // It aims as the bots do, at the nearest foe, and takes no wind into account.
        const turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(player.character);
        Random steady{1};
        const turn::BotAim aim =
            turn::AimBot(table.fighters, seat, 9.81f, 0, steady).value_or(turn::BotAim{});
        player.Emit("fireBullet",
                    Json::Object({{"position", Json::Object({{"x", at.x}, {"y", at.y}})},
                                  {"angleRotation", aim.degrees},
                                  {"facingRight", aim.facingRight},
                                  {"spower", aim.power},
                                  {"numbshot", 1},
                                  {"IceBomb", 0}}));
      }
      if (name == event::shot) {
        const int shooter = SeatOf(data.Text("tag"));
        int target = -1;
        for (int s = 0; s < turn::seatCount; ++s) {
          if (turn::TeamOf(s) == turn::TeamOf(shooter) || dead.contains(s)) continue;
          const auto d = [&](int x) { return std::abs(x - shooter); };
          if (target < 0 || d(s) < d(target)) target = s;
        }
        if (target < 0) continue;
        const Vec2 at = Landing(rig, player, data);
        player.Emit("collisionDestroy",
                    Json::Object({{"id", data.Text("id")}, {"x", at.x}, {"y", at.y}}));
      }
    }
    if (!decisions.empty() && decisions.back().starts_with(event::end)) break;
  }
  return decisions;
}

std::vector<std::string> Battle(std::uint64_t seed) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextSeed = seed;
  rig.backend->Get<TurnBattles>().nextMap = 3;
  WirePlayer ada{rig, "Adaline"};
  ada.Emit(std::string(event::join));
  return PlayHonestly(rig, ada, 2000);
}

std::vector<std::string> Only(const std::vector<std::string>& decisions, std::string_view name) {
  std::vector<std::string> only;
  for (const std::string& line : decisions) {
    if (line.starts_with(std::string(name) + " ")) only.push_back(line);
  }
  return only;
}

// One player and five bots, on a stepped clock: the same seed, the same battle.
TEST(TurnBattles, TheSameSeedPlaysTheSameBattle) {
  const auto first = Battle(11);
  ASSERT_THAT(Only(first, event::end), testing::SizeIs(1));
  EXPECT_THAT(Only(first, event::hit), Not(IsEmpty()));
  EXPECT_THAT(Only(first, event::shot), Not(IsEmpty()));
  EXPECT_EQ(Battle(11), first);
  EXPECT_NE(Only(Battle(12), event::wind), Only(first, event::wind));
}

// A turn battle counts toward the tasks as a hosted one does: each of the player's shots that
// struck a foe, and each foe that they downed. A turn has one shooter and a plain volley one shot,
// so whatever strikes between a shot's launch and the next is of that shot. The boards count as
// they do of an arena: the downed foes as kills, outside the wars, and a win. Three a side are no
// one against one.
TEST(TurnBattles, APlayersHitsAndDownedFoesCountTowardTheTasksAndTheBoards) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextSeed = 12;
  rig.backend->Get<TurnBattles>().nextMap = 3;
  WirePlayer ada{rig, "Adaline"};
  ada.Emit(std::string(event::join));
  PlayHonestly(rig, ada, 2000);

  std::string own, shooter, shot;
  std::set<std::string> struck;
  int downed = 0;
  for (const auto& [name, data] : ada.transcript) {
    if (name == event::order && own.empty()) own = data.Text("Tag");
    if (name == event::shot) std::tie(shooter, shot) = std::pair(data.Text("tag"), data.Text("id"));
    if (name == event::hit && shooter == own && !own.empty()) {
      struck.insert(shot);
      if (data.Int("DeadP1") == 1) ++downed;
    }
  }
  ASSERT_THAT(struck, Not(IsEmpty()));
  ASSERT_GT(downed, 0);
  const std::vector<int> deeds = ada.character.data.Peek<RewardBook>().deeds;
  ASSERT_EQ(deeds.size(), static_cast<std::size_t>(deedCount));
  EXPECT_EQ(deeds.at(static_cast<std::size_t>(Deed::Hit)), static_cast<int>(struck.size()));
  EXPECT_EQ(deeds.at(static_cast<std::size_t>(Deed::Downed)), downed);
  const Deeds& boards = ada.character.data.Peek<Deeds>();
  EXPECT_EQ(boards.kills, downed);
  EXPECT_EQ(boards.wkills, 0);
  EXPECT_EQ(deeds.at(static_cast<std::size_t>(Deed::Won)), 1) << "the seed's battle is won";
  EXPECT_EQ(boards.SPoints, 1);
  EXPECT_EQ(boards.DPoints, 0);
}

// Where the six seats stand on the map drawn for the table: each map's own ground, and for an id
// that names no map the first map's, as the clients load it.
std::vector<float> SeatHeights(int map) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextMap = map;
  WirePlayer ada{rig, "Adaline"};
  ada.Emit(std::string(event::join));
  rig.Run(12);
  std::vector<float> heights;
  for (int seat = 0; seat < turn::seatCount; ++seat) heights.push_back(SeatPlace(ada, seat).y);
  return heights;
}

TEST(TurnBattles, SeatsStandOnTheGroundOfTheTablesMap) {
  const std::vector<float> first = SeatHeights(0);
  EXPECT_NE(SeatHeights(3), first);
  EXPECT_NE(SeatHeights(5), SeatHeights(3));
  for (const int unknown : {-1, 7}) EXPECT_EQ(SeatHeights(unknown), first) << unknown;
}

std::vector<std::string> Names(const std::vector<std::pair<std::string, Json>>& transcript,
                               std::size_t from) {
  std::vector<std::string> names;
  for (std::size_t i = from; i < transcript.size(); ++i) names.push_back(transcript[i].first);
  return names;
}

Json Shot(int numbshot = 1) {
  return Json::Object({{"position", Json::Object({{"x", 0}, {"y", 0}})},
                       {"angleRotation", 45},
                       {"facingRight", true},
                       {"spower", 0.6},
                       {"numbshot", numbshot},
                       {"IceBomb", 0}});
}

// Two players and four bots. What no honest client sends changes nothing, and the battle still
// ends once.
// The clients take a seat's HP and every blow, heal and fall as whole numbers: the table keeps
// whole ones too, or a bot made from the average of its players would stand at HP 0 on every
// screen and still play, or fall with HP left there.
TEST(TurnBattles, EverySeatsHpIsTheWholeNumberThatItsClientsAreTold) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  std::vector<std::unique_ptr<WirePlayer>> players;
  for (const int level : {1, 12, 30}) {
    auto& player = players.emplace_back(
        std::make_unique<WirePlayer>(rig, fmt::format("Level{:02}Player", level)));
    player->character.level = level;
    player->Emit(std::string(event::join));
  }
  rig.Run(9);
  const turn::Table* table = rig.backend->Get<TurnBattles>().TableOf(players[0]->character);
  ASSERT_NE(table, nullptr);
  std::set<float> hps;
  for (const auto& [name, data] : players[0]->transcript) {
    if (name != event::seat) continue;
    const turn::Fighter& fighter =
        table->fighters.at(static_cast<std::size_t>(SeatOf(data.Text("tag"))));
    EXPECT_EQ(fighter.maxHp, static_cast<float>(data.Int("HP"))) << data.Text("tag");
    EXPECT_EQ(fighter.hp, fighter.maxHp) << data.Text("tag");
    hps.insert(fighter.maxHp);
  }
  EXPECT_GT(hps.size(), 1u) << "the levels make seats of different HP";
}

// A bot wears a newcomer's dress, a woman's and a man's in turn: a look with the gender alone drew
// every bot as the same figure, whatever its gender.
TEST(TurnBattles, BotsWearTheNewcomersDressOfTheirGender) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  ada.Emit(std::string(event::join));
  rig.Run(9);
  auto& characters = rig.backend->Get<Characters>();
  const auto newcomer = [&](const char* name, int gender) {
    return Json(
        characters.CreateNewcomer(rig.backend->Get<Accounts>().Guest(name), name, gender).look);
  };
  const std::map<int, Json> dressOf{{female, newcomer("Newgirl", female)},
                                    {male, newcomer("Newboy", male)}};
  std::set<int> genders;
  for (const auto& [name, data] : ada.transcript) {
    if (name != event::seat || !data.Text("id").empty()) continue;
    const Json& look = data.At("look");
    const int gender = look.Int("gender");
    ASSERT_TRUE(dressOf.contains(gender)) << data.Text("tag");
    Json dress = dressOf.at(gender);
    EXPECT_EQ(look.Dump(), dress.Set("charname", data.Text("name")).Dump()) << data.Text("tag");
    genders.insert(gender);
  }
  EXPECT_EQ(genders, (std::set<int>{female, male}));
}

// A seated player is gone from the town that the others see, and is back once it joins it again.
TEST(TurnBattles, ASeatedPlayerLeavesTheTownUntilItComesBack) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Listen("spawn");
  ada.Listen("disconnected");
  bo.Emit("joinCountry");
  ada.Emit("joinCountry");
  rig.Run();
  const std::string boId = ada.Last("spawn").Text("id");
  ada.Heard();
  bo.Emit(std::string(event::join));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("disconnected"));
  EXPECT_EQ(ada.Last("disconnected").Text("id"), boId);
  bo.Emit(std::string(event::leave));
  bo.Emit("joinCountry");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("spawn"));
  EXPECT_EQ(ada.Last("spawn").Text("id"), boId);
}

// A seat given back from the town, as one that came after the client gave up on it, puts its
// player back in the town at once, and loads nothing. One not seated at a table, as a fighter of a
// hosted battle or a visitor of a guild city, cannot come back to the town by it; nor can one who
// took the seat without ever coming to the town, who has no place there to go back to.
TEST(TurnBattles, ASeatGivenBackFromTheTownIsBackInTheTown) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Listen("spawn");
  bo.Listen("loadCountry");
  bo.Emit("joinCountry");
  ada.Emit("joinCountry");
  rig.Run();
  ada.Heard();
  const Json stay = Json::Object({{"Stay", true}});
  bo.Emit(std::string(event::leave), stay);
  rig.Run();
  EXPECT_THAT(ada.Heard(), IsEmpty()) << "Bo sat at no table, and is in the town already";
  bo.Emit(std::string(event::join));
  rig.Run();
  bo.Heard();
  bo.Emit(std::string(event::leave), stay);
  bo.Emit(std::string(event::leave), stay);
  rig.Run();
  EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(bo.character));
  EXPECT_THAT(ada.Heard(), ElementsAre("spawn"));
  EXPECT_THAT(bo.Heard(), IsEmpty());

  WirePlayer cy{rig, "Cyrus"};
  cy.Emit(std::string(event::join));
  rig.Run();
  cy.Emit(std::string(event::leave), stay);
  rig.Run();
  EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(cy.character));
  EXPECT_THAT(ada.Heard(), IsEmpty()) << "the town would draw Cyrus, nameless, at its middle";
  cy.Emit("joinCountry");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("spawn"));
  EXPECT_EQ(ada.Last("spawn").Text("cid"), cy.character.Cid());

  // Nor one whom the town showed on a link that has since dropped, signed in again and seated
  // before coming to the town on the new one.
  auto dee = std::make_unique<WirePlayer>(rig, "Delphine");
  Character& delphine = dee->character;
  dee->Emit("joinCountry");
  rig.Run();
  dee.reset();
  rig.Run();
  ada.Heard();
  WirePlayer again{rig, delphine};
  again.Emit(std::string(event::join));
  rig.Run();
  again.Emit(std::string(event::leave), stay);
  rig.Run();
  EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(delphine));
  EXPECT_THAT(ada.Heard(), IsEmpty()) << "the town would draw Delphine under her old link's id";
}

// One who gives a seat back from the town, where another has stepped onto their spot meanwhile,
// stands on a free one: the others would draw both on one spot, a name plate hanging over no one,
// and their own client walks them there.
TEST(TurnBattles, ASeatGivenBackFromTheTownLeavesATakenSpot) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Listen("spawn");
  ada.Listen("updatePosition");
  bo.Listen("spawn");
  ada.Emit("joinCountry");
  rig.Run();
  const auto mine = std::ranges::find_if(ada.transcript, [&](const auto& heard) {
    return heard.first == "spawn" && heard.second.Text("cid") == ada.character.Cid();
  });
  ASSERT_NE(mine, ada.transcript.end());
  const Json own = mine->second;
  const float left = own.At("position").Float("x");
  bo.Emit("joinCountry");
  rig.Run();
  ada.Emit(std::string(event::join));
  rig.Run();
  ASSERT_TRUE(rig.backend->Get<TurnBattles>().Seated(ada.character));
  bo.Emit("updatePosition", Json::Object({{"position", Json::Object({{"x", left}, {"y", 0}})},
                                          {"facingRight", true}}));
  rig.Run(1);
  ada.Emit(std::string(event::leave), Json::Object({{"Stay", true}}));
  rig.Run();
  ASSERT_EQ(bo.Last("spawn").Text("cid"), ada.character.Cid());
  const float now = bo.Last("spawn").At("position").Float("x");
  EXPECT_GE(std::abs(now - left), Town::plateWidth / 2);
  const Json& walked = ada.Last("updatePosition");
  EXPECT_EQ(walked.Text("id"), own.Text("id"));
  EXPECT_EQ(walked.At("position").Float("x"), now);
}

// A table whose last player has left, by the leave or by a dropped link, ends there, unpaid: it
// does not play on among its bots for nobody. One player leaving of two is not its end.
TEST(TurnBattles, ATableEndsUnpaidWhenItsLastPlayerLeaves) {
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "link dropped" : "left");
    WireRig rig;
    auto& tables = rig.backend->Get<TurnBattles>();
    auto ada = std::make_unique<WirePlayer>(rig, "Adaline");
    WirePlayer bo{rig, "Bo"};
    ada->Emit(std::string(event::join));
    bo.Emit(std::string(event::join));
    rig.Run(12);
    ASSERT_EQ(tables.Tables(), 1);
    ASSERT_NE(tables.TableOf(bo.character), nullptr);
    bo.Emit(std::string(event::leave));
    rig.Run(1);
    EXPECT_EQ(tables.Tables(), 1);
    const std::size_t heard = ada->transcript.size();
    if (dropped) {
      ada.reset();
    } else {
      ada->Emit(std::string(event::leave));
    }
    rig.Run();
    EXPECT_EQ(tables.Tables(), 0);
    if (ada) {
      rig.Run(60);
      EXPECT_THAT(Names(ada->transcript, heard), ElementsAre("loadCountry"));
      ada->Emit("LootGame");
      rig.Run();
      EXPECT_THAT(ada->Heard(), Not(Contains("LootCorner")));
    }
    bo.Emit("LootGame");
    rig.Run();
    EXPECT_THAT(bo.Heard(), Not(Contains("LootCorner")));
  }
}

// A table pays as the arena does, and its wins in a row are the arena's run. One who leaves the
// table once it fights, by its door or a dropped link, has not won, and ends the run as a loss
// does; one who leaves while it gathers has fought nothing, and keeps it, as does one who gives
// back from the town a seat that came after its join was given up on, but not one who says so
// once it has played at the table, or once the table's opening is past and it has watched a turn.
TEST(TurnBattles, ALeaverOfTheFightEndsItsRunOfWins) {
  WireRig rig;
  auto& tables = rig.backend->Get<TurnBattles>();
  auto ada = std::make_unique<WirePlayer>(rig, "Adaline");
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
  WirePlayer dee{rig, "Delphine"};
  WirePlayer eve{rig, "Evelyn"};
  WirePlayer fay{rig, "Fayette"};
  Character& adaline = ada->character;
  for (Character* character :
       {&adaline, &bo.character, &cy.character, &dee.character, &eve.character, &fay.character}) {
    character->data.Get<Streak>().wins = 3;
  }
  for (WirePlayer* player : {ada.get(), &bo, &cy, &dee, &eve}) {
    player->Emit(std::string(event::join));
  }
  rig.Run();
  cy.Emit(std::string(event::leave));
  rig.Run();
  fay.Emit(std::string(event::join));
  rig.Run(12);
  ASSERT_NE(tables.TableOf(bo.character), nullptr);
  // Evelyn has played at the table, and says that she gives her seat back from the town.
  eve.Emit("SoloHealEmit");
  rig.Run();
  eve.Emit(std::string(event::leave), Json::Object({{"Stay", true}}));
  dee.Emit(std::string(event::leave), Json::Object({{"Stay", true}}));
  bo.Emit(std::string(event::leave));
  ada.reset();
  rig.Run();
  // Fayette never acts, and says so once the first turns have gone by.
  rig.Run(10);
  ASSERT_NE(tables.TableOf(fay.character), nullptr);
  fay.Emit(std::string(event::leave), Json::Object({{"Stay", true}}));
  rig.Run();
  EXPECT_EQ(tables.Tables(), 0);
  EXPECT_EQ(adaline.data.Get<Streak>().wins, 0);
  EXPECT_EQ(bo.character.data.Get<Streak>().wins, 0);
  EXPECT_EQ(cy.character.data.Get<Streak>().wins, 3);
  EXPECT_EQ(dee.character.data.Get<Streak>().wins, 3);
  EXPECT_EQ(eve.character.data.Get<Streak>().wins, 0) << "a seat played at was reached";
  EXPECT_EQ(fay.character.data.Get<Streak>().wins, 0) << "a seat that watched a turn was reached";
}

class TurnBattlesOverTheWire : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(TurnBattlesOverTheWire);

TEST_P(TurnBattlesOverTheWire, HostileRequestsChangeNothing) {
  WireRig rig{{}, GetParam()};
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run();
  EXPECT_EQ(ada.Last(event::order).Text("Tag"), "P1");
  EXPECT_EQ(bo.Last(event::order).Text("Tag"), "P4");
  // A join where one sits already is answered with that seat, and takes no second one.
  bo.Emit(std::string(event::join));
  rig.Run();
  EXPECT_THAT(bo.Heard(), Not(Contains("ErrorData")));
  EXPECT_EQ(bo.Last(event::order).Text("Tag"), "P4");
  // While the table gathers nobody's turn has come: a shot or a pass is told so.
  for (const int numbshot : {1, 0}) {
    ada.Heard();
    ada.Emit("fireBullet", Shot(numbshot));
    rig.Run();
    EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData")) << numbshot;
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "It is not your turn");
  }

  rig.Run(9);  // the table gathers, then starts
  EXPECT_THAT(Names(ada.transcript, 0), Contains(std::string(event::start)));
  EXPECT_EQ(std::ranges::count(Names(ada.transcript, 0), std::string(event::seat)), 6);

  // During the opening pan nobody may shoot.
  ada.Heard();
  ada.Emit("fireBullet", Shot());
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));

  rig.Run(11);  // P1 has the turn
  ASSERT_EQ(ada.Last(event::turn).Text("tag"), "P1");
  EXPECT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  EXPECT_FALSE(bo.Last(event::turn).Bool("MyTurn"));

  struct Case {
    const char* name;
    WirePlayer& from;
    std::string event;
    Json data;
    std::vector<std::string> heard;  // by the sender
  };
  const Vec2 p4 = SeatPlace(ada, 3);
  const Json never = Json::Object({{"id", "s99"}, {"x", p4.x}, {"y", p4.y}});
  const auto place = [](Vec2 at) {
    return Json::Object({{"position", Json::Object({{"x", at.x}, {"y", at.y}})}});
  };
  const Vec2 p1 = SeatPlace(ada, 0);
  // Cyra stands in her guild's city and Dora waits in an arena room: neither may take a seat too.
  WirePlayer cy{rig, "Cyra"};
  cy.character.guildId = "1";
  cy.Emit("JoinCityWhere");
  cy.Emit("joinMainCity");
  WirePlayer dora{rig, "Dora"};
  dora.Emit("createRoomArena", Json::Object({{"roomname", "Ours"}, {"arenaModez", 1}}));
  rig.Run();
  const auto play = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const std::size_t before = ada.transcript.size();
      c.from.Heard();
      c.from.Emit(c.event, c.data);
      rig.Run();
      EXPECT_EQ(c.from.Heard(), c.heard) << c.name;
      if (&c.from != &ada) {
        EXPECT_THAT(Names(ada.transcript, before), IsEmpty()) << c.name;
      }
    }
  };
  play({{"a seat from a guild city", cy, std::string(event::join), {}, {"ErrorData"}},
        {"a seat from an arena room", dora, std::string(event::join), {}, {"ErrorData"}},
        {"a shot out of turn", bo, "fireBullet", Shot(), {"ErrorData"}},
        {"an impact of a shot never launched", bo, "collisionDestroy", never, {}},
        // Out of its turn a fighter is locked: a step then would take it out of a blast's way.
        {"a step out of turn", bo, "updatePositionTurn", place(p4 + Vec2{0.5f, 0}), {}}});

  // A shot without its aim, or with one that is no number, in its own turn, is refused and
  // launches nothing.
  for (const auto& [name, shot] :
       {std::pair{"a shot without its aim", Json::Object({{"numbshot", 1}})},
        {"a shot of no power", Shot().Set("spower", "full")},
        {"a shot at no angle", Shot().Set("angleRotation", "NaN")},
        {"a shot beyond every power", Shot().Set("spower", "1e39")},
        {"a shot of no count", Shot().Set("numbshot", 1.5)},
        {"a shot facing nowhere", Shot().Set("facingRight", 2)}}) {
    play({{name, ada, "fireBullet", shot, {"ErrorData"}}});
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "That is not a shot") << name;
  }

  // One launch. Its shooter's own client alone tells where it burst, and only where every copy
  // bursts: a report off its way, one high in the air on it, whatever it says of where the
  // fighters stood, and another client's of where it lands, first, count nothing. The shooter's
  // report of the landing ends the volley; a second report of it counts nothing.
  const std::size_t before = ada.transcript.size();
  ada.Emit("fireBullet", Shot());
  rig.Run();
  const Json& shot = ada.Last(event::shot);
  const std::string id = shot.Text("id");
  const Vec2 high = Flown(FlightOf(ada, shot), 40), landing = Landing(rig, ada, shot);
  const auto at = [&id](Vec2 point) {
    return Json::Object({{"id", id}, {"x", point.x}, {"y", point.y}});
  };
  for (const auto& [name, from, report] :
       {std::tuple<const char*, WirePlayer*, Json>{"right on P4, off its way", &bo, at(p4)},
        {"high in the air on its way", &ada, at(high).Set("P4posx", high.x).Set("P4posy", high.y)},
        {"where it lands, by another client", &bo, at(landing)}}) {
    from->Emit("collisionDestroy", report);
    rig.Run();
    EXPECT_THAT(Names(ada.transcript, before), ElementsAre(event::shot)) << name;
  }
  // Had any of them counted, the volley would have ended, and the next turn come 2.5 s later.
  rig.Run(3);
  EXPECT_THAT(Names(ada.transcript, before), ElementsAre(event::shot)) << "the shot still flies";
  ada.Emit("collisionDestroy", at(landing));
  bo.Emit("collisionDestroy", at(landing));
  rig.Run();

  // P4's turn: Bo's fighter moves, but not beyond what a walk or a fall makes.
  rig.Run(3);
  ASSERT_EQ(ada.Last(event::turn).Text("tag"), "P4");
  play({{"a step next to an enemy", bo, "updatePositionTurn", place(p1 + Vec2{1, 0}), {}},
        {"a step up beyond a walk's", bo, "updatePositionTurn", place(p4 + Vec2{0, 2.5f}), {}},
        {"a fall out of the map", bo, "updatePositionTurn", place(p4 + Vec2{0, -40}), {}}});
  // Another client moves only its own fighter, whoever the payload names: a walk, a fall deep into
  // the map, and the climb back a step at a time.
  for (const Vec2 step :
       {Vec2{0.5f, 0.3f}, Vec2{0.6f, -6}, Vec2{0.6f, -4}, Vec2{0.6f, -2}, Vec2{0.6f, 0}}) {
    Json move = place(p4 + step);
    move.Set("id", ada.Last(event::seat).Text("id"));
    bo.Emit("updatePositionTurn", move);
    rig.Run(0.2f);  // as often as a client reports
    EXPECT_EQ(ada.Last(event::move).Text("tagdead"), "P4");
    EXPECT_FLOAT_EQ(ada.Last(event::move).Float("yy"), p4.y + step.y);
  }
  // A flood of steps toward the enemies, each within a walk's reach, goes no further than one
  // report's reach.
  const Vec2 stood = p4 + Vec2{0.6f, 0};
  for (int step = 1; step <= 8; ++step) {
    bo.Emit("updatePositionTurn", place(stood - Vec2{1.5f * static_cast<float>(step), 0}));
  }
  rig.Run();
  EXPECT_FLOAT_EQ(ada.Last(event::move).Float("xx"),
                  stood.x - rig.backend->Table("turns").Float("MoveReach"));

  // Bo leaves mid-battle for the town: its seat passes its turn at once, and Ada is told why.
  bo.Heard();
  bo.Emit(std::string(event::leave));
  rig.Run(1);
  EXPECT_THAT(bo.Heard(), AllOf(Contains("loadCountry"), Not(Contains(event::left))));
  EXPECT_EQ(ada.Last(event::left).Text("tag"), "P4");
  EXPECT_EQ(ada.Last(event::turn).Text("tag"), "P4");
  EXPECT_EQ(ada.Last(event::timesOut).Text("playerTag"), "P4");
  // Bo hears no more of it, and may sit at another table, and leave that too.
  rig.Run(3);
  EXPECT_THAT(bo.Heard(), IsEmpty());
  bo.Emit(std::string(event::join));
  bo.Emit(std::string(event::leave));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre(event::order, "loadCountry"));

  const auto rest = PlayHonestly(rig, ada, 2000);
  EXPECT_THAT(Only(rest, event::end), testing::SizeIs(1));
  rig.Run(5);
  EXPECT_EQ(std::ranges::count(Names(ada.transcript, 0), std::string(event::end)), 1);
  ada.Emit("LootGame");
  rig.Run();
  EXPECT_THAT(ada.Heard(), Contains("LootCorner"));
}

// A fall under the map, which only the faller's own client sees: it takes the fighter as a deadly
// hit, down where its tomb is out of sight, once, and may end the battle, once.
// A walk's reports that a stalled link held come to the backend together once it moves again.
TEST(TurnBattlesOverAStalledLink, TheWalkThatTheLinkHeldCarriesTheFighterAllTheWay) {
  WireRig rig{{}, net::Transport::Tcp};
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  test::Relay relay(rig.backend->server.Port());
  rig.afterFrame = [&] {
    for (int pass = 0; pass < 2; ++pass) {
      relay.Step();
      net::Settle(*rig.network);
    }
  };
  WirePlayer ada{rig, "Adaline", relay.Port()};
  WirePlayer bo{rig, "Bo"};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  // Its first turn.
  ASSERT_TRUE(rig.RunUntil(
      [&] {
        return !ada.transcript.empty() && ada.transcript.back().first == event::turn &&
               ada.transcript.back().second.Bool("MyTurn");
      },
      60));
  Vec2 at = SeatPlace(ada, SeatOf(ada.Last(event::turn).Text("tag")));
  const auto walk = [&] {
    at.x += 0.6f;  // a walk's step between two reports
    ada.Emit("updatePositionTurn",
             Json::Object({{"position", Json::Object({{"x", at.x}, {"y", at.y}})}}));
    rig.Run(0.2f);
  };
  walk();
  EXPECT_FLOAT_EQ(bo.Last(event::move).Float("xx"), at.x);
  relay.Last().toServer.allowance = 0;
  for (int report = 0; report < 10; ++report) walk();
  relay.Last().toServer.allowance = std::numeric_limits<std::size_t>::max();
  rig.Run();
  EXPECT_FLOAT_EQ(bo.Last(event::move).Float("xx"), at.x);
  walk();
  EXPECT_FLOAT_EQ(bo.Last(event::move).Float("xx"), at.x);
}

TEST_P(TurnBattlesOverTheWire, AFallUnderTheMapTakesTheFighterOnce) {
  WireRig rig{{}, GetParam()};
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrilla"};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(ada.character);
  const std::size_t before = ada.transcript.size();
  ada.Heard();
  cy.Emit(std::string(event::fall));  // at no table
  rig.Run();
  EXPECT_THAT(cy.Heard(), IsEmpty());
  EXPECT_THAT(ada.Heard(), IsEmpty());

  // Bo's fighter falls in another's turn, and once only.
  const float boHp = table.fighters[3].hp;
  bo.Emit(std::string(event::fall));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::move, event::hit));
  EXPECT_EQ(ada.Last(event::move).Text("tagdead"), "P4");
  EXPECT_LT(ada.Last(event::move).Float("yy"), -13) << "in the deadly zone";
  const Json& hit = ada.Last(event::hit);
  EXPECT_EQ(hit.Text("TagPlayer"), "P4");
  EXPECT_EQ(hit.Int("DeadP1"), 1);
  EXPECT_EQ(hit.Int("P1"), std::lround(boHp));
  EXPECT_FALSE(table.fighters[3].Alive());
  bo.Heard();
  bo.Emit(std::string(event::fall));
  bo.Emit("updatePositionTurn", Json::Object({{"position", Json::Object({{"x", 9}, {"y", 0}})}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), IsEmpty());
  EXPECT_THAT(bo.Heard(), IsEmpty());

  // With P2 and P3 down, Ada's fall in her own turn, after its pass, ends the battle for the blue.
  table.fighters[1].hp = table.fighters[2].hp = 0;
  ada.Emit("fireBullet", Shot(0));
  ada.Emit(std::string(event::fall));
  rig.Run(6);
  EXPECT_THAT(Names(ada.transcript, before), Not(Contains(event::turn)));
  EXPECT_EQ(std::ranges::count(Names(ada.transcript, before), std::string(event::end)), 1);
  EXPECT_EQ(ada.Last(event::end).Int("VictoryTeam"), 2);
  ada.Emit(std::string(event::fall));
  rig.Run();
  EXPECT_EQ(std::ranges::count(Names(ada.transcript, before), std::string(event::end)), 1);
}

// A shot or a pass sent twice, as a double tap or a client that sends again would: done once, and
// its copy, in the same read or a later one, is not refused, or the screen would say that the turn
// it has just played was not its own.
TEST_P(TurnBattlesOverTheWire, AShotOrAPassSentTwiceIsDoneOnce) {
  for (const auto& [numbshot, pause] :
       {std::pair{1, 0.0f}, {0, 0.0f}, {1, 1.0f / 30}, {0, 1.0f / 30}, {1, 0.5f}, {0, 0.5f}}) {
    SCOPED_TRACE(fmt::format("numbshot {}, {} s apart", numbshot, pause));
    WireRig rig{{}, GetParam()};
    rig.backend->Get<TurnBattles>().nextSeed = 5;
    WirePlayer ada{rig, "Adaline"};
    ada.Emit(std::string(event::join));
    rig.Run(9 + 11);
    ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
    const std::size_t before = ada.transcript.size();
    ada.Emit("fireBullet", Shot(numbshot));
    if (pause > 0) rig.Run(pause);
    ada.Emit("fireBullet", Shot(numbshot));
    rig.Run();
    const std::vector<std::string> heard = Names(ada.transcript, before);
    EXPECT_THAT(heard, Not(Contains("ErrorData")));
    EXPECT_EQ(std::ranges::count(heard, std::string(event::shot)), numbshot);
    // The copy passed no second turn: after a pass the next seat plays, once; a shot still flies.
    rig.Run(3);
    EXPECT_EQ(std::ranges::count(Names(ada.transcript, before), std::string(event::turn)),
              numbshot == 0 ? 1 : 0);
  }
}

// The shot just played is its table's. At a later table the same shot or pass, to the letter, as
// its round, its turn and its seat's place come again there, is no copy of it: out of turn it is
// told so, and not dropped without a word.
TEST(TurnBattles, ALaterTablesShotIsNoCopyOfTheLastOnesShot) {
  for (const int numbshot : {1, 0}) {
    SCOPED_TRACE(fmt::format("numbshot {}", numbshot));
    WireRig rig;
    auto& tables = rig.backend->Get<TurnBattles>();
    WirePlayer ada{rig, "Adaline"};
    ada.Emit(std::string(event::join));
    rig.Run(9 + 11);
    ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
    ada.Emit("fireBullet", Shot(numbshot));
    rig.Run();
    // Its last player gone, the table ends; she sits at the next, which starts with its pan.
    ada.Emit(std::string(event::leave));
    rig.Run();
    ASSERT_EQ(tables.Tables(), 0);
    ada.Emit(std::string(event::join));
    rig.Run(9);
    ASSERT_NE(tables.TableOf(ada.character), nullptr);
    ada.Heard();
    ada.Emit("fireBullet", Shot(numbshot));
    rig.Run();
    EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "It is not your turn");
  }
}

// A shot's way ends in the map's ground, where every client's copy of it stops: a report from
// further on, as of one that flew through a hill onto the foes behind it, counts nothing, and the
// report of where it went in still ends the volley.
TEST(TurnBattles, AShotsWayEndsInTheGround) {
  WireRig rig;
  auto& tables = rig.backend->Get<TurnBattles>();
  tables.nextSeed = 5;
  tables.nextMap = 3;
  WirePlayer ada{rig, "Adaline"};
  ada.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  ada.Emit("fireBullet", Shot().Set("angleRotation", -45));
  rig.Run();
  const Json shot = ada.Last(event::shot);
  const turn::Flight flight = FlightOf(ada, shot);
  const terrain::Landscape& ground = terrain::Landscape::Named(rig.runtime.GetAssets(), "turn_4");
  const float slack = rig.backend->Table("turns").Float("PathSlack");
  const auto inGround = [&](Vec2 at) { return turn::InGround(ground, at, slack); };
  int in = 1;
  while (in < 60 && !inGround(Flown(flight, in))) ++in;
  ASSERT_LT(in, 60) << "the shot goes into the ground before it";
  const std::size_t before = ada.transcript.size();
  const auto report = [&](Vec2 at) {
    ada.Emit("collisionDestroy", Json::Object({{"id", shot.Text("id")}, {"x", at.x}, {"y", at.y}}));
    rig.Run(3);
  };
  report(Flown(flight, in + 30));
  EXPECT_THAT(Names(ada.transcript, before), Not(Contains(std::string(event::turn))))
      << "through the ground";
  report(Flown(flight, in));
  EXPECT_THAT(Names(ada.transcript, before), Contains(std::string(event::turn)))
      << "where it went in";
}

// A join sent twice, as a double tap or a client that sends again would: one seat, and the copy
// hears that seat again rather than "You are already at a table", which stood over the table's
// waiting screen as if the Turns button had failed. Over a socket the copy may come in the same
// read, in the next frame's, or after the first's answer has gone out; a join where the player
// already sits is answered as that join was, however late.
TEST_P(TurnBattlesOverTheWire, AJoinSentTwiceTakesOneSeat) {
  for (const float pause : {0.0f, 1.0f / 30, 0.5f}) {
    SCOPED_TRACE(pause);
    WireRig rig{{}, GetParam()};
    WirePlayer ada{rig, "Adaline"};
    WirePlayer bo{rig, "Bo"};
    auto& tables = rig.backend->Get<TurnBattles>();
    ada.Emit(std::string(event::join));
    rig.Run(pause);
    ada.Emit(std::string(event::join));
    rig.Run();
    EXPECT_THAT(ada.Heard(), Not(Contains("ErrorData")));
    std::vector<std::string> tags;
    for (const auto& [name, data] : ada.transcript) {
      if (name == event::order) tags.push_back(data.Text("Tag"));
    }
    EXPECT_THAT(tags, ElementsAre("P1", "P1"));
    // The other seat is still free for the next player, at the same table.
    bo.Emit(std::string(event::join));
    rig.Run();
    EXPECT_EQ(bo.Last(event::order).Text("Tag"), "P4");
    EXPECT_EQ(tables.Tables(), 1);
    // Once the table plays, its seats have been told: a join from the town then, as after a leave
    // that could not be saved, is refused, where the seat again opened a screen that waited for
    // seats already told.
    rig.Run(9 + 11);
    ASSERT_NE(tables.TableOf(ada.character), nullptr);
    const std::size_t before = ada.transcript.size();
    ada.Emit(std::string(event::join));
    rig.Run();
    const std::vector<std::string> heard = Names(ada.transcript, before);
    EXPECT_THAT(heard, Not(Contains(std::string(event::order))));
    ASSERT_THAT(heard, Contains("ErrorData"));
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "You are already at a table");
  }
}

// Over a slow link the own client's pass, or a shot released as its countdown ends, reaches the
// backend after the turn has run out there, or even after the next one has begun. Neither is
// refused as out of the player's turn, which it was not when it left. Until the next turn the pass
// is what happened and is not refused; the shot is refused as too late, in words of its own: the
// banner above already reads "Time's up", and the refusal said it a second time. Once the next
// turn has begun, the pass is told that the turn had ended, and changes nothing of the new one.
// One whose turn it never was is told so.
TEST_P(TurnBattlesOverTheWire, WhatComesAfterTheOwnTurnRanOutIsToldAsTooLate) {
  struct Case {
    int numbshot;
    float after;          // seconds after the time-out
    const char* refusal;  // none for a pass that is what happened
  };
  for (const Case& c : {Case{0, 0.1f, nullptr},
                        {1, 0.1f, "Your shot came too late"},
                        {0, 3, "Your turn had already ended"},
                        {1, 3, "Your shot came too late"}}) {
    SCOPED_TRACE(testing::Message() << c.numbshot << " after " << c.after);
    WireRig rig{{}, GetParam()};
    rig.backend->Get<TurnBattles>().nextSeed = 5;
    WirePlayer ada{rig, "Adaline"};
    WirePlayer bo{rig, "Bo"};
    ada.Emit(std::string(event::join));
    bo.Emit(std::string(event::join));
    rig.Run(9 + 11);
    ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
    bo.Heard();
    bo.Emit("fireBullet", Shot(c.numbshot));
    rig.Run();
    ASSERT_THAT(bo.Heard(), ElementsAre("ErrorData"));
    EXPECT_EQ(bo.Last("ErrorData").Text("Error"), "It is not your turn");

    rig.Run(rig.backend->Table("turns").Float("TurnSeconds"));
    ASSERT_EQ(ada.Last(event::timesOut).Text("playerTag"), "P1");
    rig.Run(c.after);
    const turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(ada.character);
    const int playing = table.Current();
    ASSERT_EQ(playing != 0, c.after > 1) << "the next turn has begun";
    const std::size_t before = ada.transcript.size();
    ada.Emit("fireBullet", Shot(c.numbshot));
    rig.Run();
    const std::vector<std::string> heard = Names(ada.transcript, before);
    if (c.refusal == nullptr) {
      EXPECT_THAT(heard, IsEmpty());
    } else {
      ASSERT_THAT(heard, ElementsAre("ErrorData"));
      EXPECT_EQ(ada.Last("ErrorData").Text("Error"), c.refusal);
    }
    EXPECT_EQ(table.Current(), playing);
  }
}

Json Press(int skillId) { return Json::Object({{"SkillId", skillId}, {"ownertag", "P4"}}); }

// Skills and items: only in one's own turn, paid for with SP, of one's own weapon and belt, and an
// item once however often it is asked for at once. The volley carries what was paid for.
TEST_P(TurnBattlesOverTheWire, SkillsAndItemsAreTakenOnlyAsTheFightersRulesTakeThem) {
  WireRig rig{{}, GetParam()};
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  // Weapon 12, whose skill is Freeze, is of type 2, the id of the weapon whose skill is Heal.
  ada.character.look.gunId = 12;
  ada.character.look.weaponType = 2;
  ada.character.look.energylevel = 3;
  ada.character.look.weaponlevel = 9;
  BattleItemShop::SlotsOf(ada.character) = {battle_item::heal, battle_item::iceBomb,
                                            battle_protocol::item::fireBomb};
  BattleItemShop::SlotsOf(bo.character) = {battle_item::invisibility, 0, 0};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  for (const auto& [name, data] : ada.transcript) {
    if (name == event::seat && data.Text("tag") == "P1") {
      EXPECT_EQ(data.Int("weaponId"), 12);
      EXPECT_EQ(data.Int("ItemId2"), battle_item::iceBomb);
      EXPECT_EQ(data.Int("ItemId3"), battle_item::empty) << "no fighter here throws a fire bomb";
    }
  }
  turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(ada.character);
  // A blast reaches as far as in a hosted battle, where a weapon's level is its evolution.
  EXPECT_EQ(table.fighters[0].weaponLevel, 3);
  // At full HP a heal would bring nothing: it is refused with its reason, and the item and the SP
  // stay for later.
  const float sp = table.fighters[0].state.sp.SpCurrent;
  ada.Heard();
  bo.Heard();
  ada.Emit("SoloHealEmit");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Your HP is already full");
  EXPECT_THAT(bo.Heard(), IsEmpty());
  EXPECT_EQ(table.fighters[0].items[0], battle_item::heal);
  EXPECT_EQ(table.fighters[0].state.sp.SpCurrent, sp);
  table.fighters[0].hp -= 100;

  struct Case {
    const char* name;
    WirePlayer& from;
    std::string event;
    Json data;
    std::vector<std::string> heard;   // by the sender
    std::vector<std::string> others;  // by the other player
  };
  const std::vector<std::string> refused{"ErrorData"};
  const std::vector<std::string> told{std::string(event::skill)};
  const std::vector<Case> cases{
      {"a skill out of turn", bo, "SkillEmit", Press(skill::Triden), refused, {}},
      {"an item out of turn", bo, "SoloInviEmit", {}, refused, {}},
      {"another weapon's skill", ada, "SkillEmit", Press(skill::Hammer), refused, {}},
      {"another weapon's shield", ada, "SkillEmit", Press(skill::dShield), refused, {}},
      {"no skill at all", ada, "SkillEmit", Press(99), refused, {}},
      {"an item not in the belt", ada, "SoloInviEmit", {}, refused, {}},
      {"the own weapon's skill", ada, "SkillEmit", Press(skill::Freeze), {}, told},
      {"a second weapon skill", ada, "SkillEmit", Press(skill::Freeze), refused, {}},
      {"the ice bomb", ada, "SkillEmit", Press(skill::IceBombItem), {}, told},
      {"a second ice bomb", ada, "SkillEmit", Press(skill::IceBombItem), refused, {}},
      {"the trident", ada, "SkillEmit", Press(skill::Triden), {}, told},
      {"a double without the SP", ada, "SkillEmit", Press(skill::Double), refused, {}},
  };
  for (const Case& c : cases) {
    WirePlayer& other = &c.from == &ada ? bo : ada;
    c.from.Heard();
    other.Heard();
    c.from.Emit(c.event, c.data);
    rig.Run();
    EXPECT_EQ(c.from.Heard(), c.heard) << c.name;
    EXPECT_EQ(other.Heard(), c.others) << c.name;
  }
  EXPECT_EQ(bo.Last(event::skill).Text("Tagz"), "P1");

  // Presses from one at no table, as the practice field's fighter sends them, change nothing and
  // are dropped without a word, as its shots are.
  WirePlayer cy{rig, "Cyra"};
  ada.Heard();
  bo.Heard();
  cy.Heard();
  for (const char* press : {"SkillEmit", "SoloHealEmit", "SoloInviEmit"}) {
    cy.Emit(press, Press(skill::Triden));
  }
  rig.Run();
  EXPECT_THAT(cy.Heard(), IsEmpty());
  EXPECT_THAT(ada.Heard(), IsEmpty());
  EXPECT_THAT(bo.Heard(), IsEmpty());

  // A heal asked for twice at once is one heal, shown to everyone, and the item is gone for good.
  ada.Heard();
  ada.Emit("SoloHealEmit");
  ada.Emit("SoloHealEmit");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::heal, "ErrorData"));
  EXPECT_EQ(bo.Last(event::heal).Int("HpHeal"), 100);
  EXPECT_EQ(bo.Last(event::heal).Text("TagHeal"), "P1");
  EXPECT_THAT(BattleItemShop::SlotsOf(ada.character),
              ElementsAre(0, 0, battle_protocol::item::fireBomb));

  // One shot asked for, three paid for: the trident. The ice bomb freezes P4.
  ada.Heard();
  ada.Emit("fireBullet", Shot(1));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::shot, event::shot, event::shot));
  // P4 stands in the last one's way, where it lands.
  const Vec2 landed = Flown(FlightOf(ada, ada.Last(event::shot)), 60);
  table.fighters[3].position = landed;
  ada.Emit(
      "collisionDestroy",
      Json::Object({{"id", ada.Last(event::shot).Text("id")}, {"x", landed.x}, {"y", landed.y}}));
  rig.Run();
  EXPECT_EQ(bo.Last(event::ice).Text("hitTag"), "P4");
  EXPECT_EQ(table.fighters[3].hp, table.fighters[3].maxHp);

  // P4 sits its turn out: it is given and gone at once, so that every client counts the ice.
  ada.Heard();
  rig.Run(8 + 2.5f);
  std::vector<std::string> given;
  for (const auto& [name, data] : ada.transcript) {
    if (name == event::turn) given.push_back(data.Text("tag"));
  }
  EXPECT_THAT(given, ElementsAre("P1", "P4", "P2"));
  EXPECT_EQ(table.Current(), 1);
}

// What a seat's request changed is put back at the table too when the world cannot keep it: an
// item's heal, and the fall that ends the battle with its loot. Nobody hears of either, and once
// the disk has room the same requests are done.
TEST_P(TurnBattlesOverTheWire, WhatCannotBeSavedIsPutBackAtTheTable) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig{{.worldFile = folder.Path("world.db"), .auditWorld = true}, GetParam()};
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Listen("DisplayRewardArena");
  BattleItemShop::SlotsOf(ada.character) = {battle_item::heal, 0, 0};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  turn::Table* table = rig.backend->Get<TurnBattles>().TableOf(ada.character);
  ASSERT_NE(table, nullptr);
  table->fighters[0].hp -= 100;
  const float hurt = table->fighters[0].hp;
  // P4 is the last of the red standing.
  table->fighters[4].hp = table->fighters[5].hp = 0;
  const int coins = ada.character.wallet.coin;
  const int experience = ada.character.experience;
  ada.Heard();
  bo.Heard();

  disk.Fill();
  ada.Emit("SoloHealEmit");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
  EXPECT_THAT(bo.Heard(), IsEmpty());
  EXPECT_THAT(BattleItemShop::SlotsOf(ada.character), ElementsAre(battle_item::heal, 0, 0));
  table = rig.backend->Get<TurnBattles>().TableOf(ada.character);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->fighters[0].hp, hurt);
  EXPECT_EQ(table->fighters[0].items[0], battle_item::heal);

  bo.Emit(std::string(event::fall));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("ErrorData"));
  EXPECT_THAT(ada.Heard(), IsEmpty());
  table = rig.backend->Get<TurnBattles>().TableOf(ada.character);
  ASSERT_NE(table, nullptr) << "the battle goes on";
  EXPECT_TRUE(table->fighters[3].Alive());
  EXPECT_EQ(ada.character.wallet.coin, coins);
  EXPECT_EQ(ada.character.experience, experience);
  ada.Emit("GetArenaReward");
  rig.Run();
  EXPECT_THAT(ada.Heard(), Not(Contains("DisplayRewardArena"))) << "gains that were not kept";

  disk.Empty();
  ada.Emit("SoloHealEmit");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::heal));
  EXPECT_EQ(bo.Last(event::heal).Int("HpHeal"), 100);
  bo.Emit(std::string(event::fall));
  rig.Run();
  EXPECT_THAT(ada.Heard(), Contains(event::end));
  EXPECT_EQ(ada.Last(event::end).Int("VictoryTeam"), turn::TeamOf(0));
  ada.Emit("GetArenaReward");
  rig.Run();
  ASSERT_THAT(ada.Heard(), Contains("DisplayRewardArena"));
  EXPECT_EQ(ada.character.wallet.coin, coins + ada.Last("DisplayRewardArena").Int("MyGoldGain"));
  EXPECT_GT(ada.Last("DisplayRewardArena").Int("MyGoldGain"), 0);
}

// A newcomer's first join makes its bag: when that cannot be saved, the join is refused and leaves
// the player in the town, seated nowhere. Once there is room, the table opens with every seat
// told, though the disk fills again.
TEST(TurnBattles, AJoinThatCannotBeSavedSeatsNobody) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig{{.worldFile = folder.Path("world.db"), .auditWorld = true}};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Emit("joinCountry");
  bo.Emit("joinCountry");
  rig.Run(1.1f);
  ada.Heard();
  bo.Heard();

  disk.Fill();
  ada.Emit(std::string(event::join));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
  EXPECT_THAT(bo.Heard(), IsEmpty());
  EXPECT_FALSE(rig.backend->Get<TurnBattles>().Seated(ada.character));
  EXPECT_TRUE(rig.backend->Get<Town>().Stands(ada.character));

  disk.Empty();
  ada.Emit(std::string(event::join));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::order));
  disk.Fill();
  rig.Run(9);
  EXPECT_EQ(std::ranges::count(Names(ada.transcript, 0), std::string(event::seat)), 6);
  EXPECT_THAT(Names(ada.transcript, 0), Contains(std::string(event::start)));
}

// While a change between requests cannot be kept, what timers emit waits with it: the bots of a
// table go on taking their turns for as long as the disk stays full. What waits for one player is
// bounded, and one who passes the bound is let go, as one who reads nothing is; one for whom less
// waits stays.
TEST(TurnBattles, WhatWaitsForAFullDiskIsBoundedForEachPlayer) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig{{.worldFile = folder.Path("world.db"), .auditWorld = true}};
  rig.backend->server.mostWaitingBytes = 4 << 10;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyan"};
  ada.Emit("joinCountry");
  bo.Emit("joinCountry");
  rig.Run(1.1f);
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(1.1f);
  ada.Heard();

  disk.Fill();
  // A change that no request made, and that cannot be kept now.
  cy.character.wallet.coin += 1;
  rig.Run(120);
  EXPECT_THAT(ada.Heard(), IsEmpty());
  EXPECT_LE(rig.backend->server.WaitingBytes(), rig.backend->server.mostWaitingBytes);
  EXPECT_EQ(rig.runtime.Logged("bytes waited for it while nothing could be kept"), 2);
  const std::vector<Player*> players = rig.backend->Players();
  ASSERT_EQ(players.size(), 1U);
  EXPECT_EQ(&players.front()->character, &cy.character);

  disk.Empty();
  rig.Run(1.1f);
  EXPECT_EQ(rig.backend->server.WaitingBytes(), 0U);
  EXPECT_EQ(rig.runtime.Logged("can be saved again"), 1);
}

// A seat fights with its weapon as the battle server has it: the weapon's own id, whose skill its
// button offers, and its evolution as its level. A piece forged past the last evolution still
// shoots its power shot home.
TEST(TurnBattles, ASeatFightsWithItsWeaponsIdAndEvolution) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Look& look = ada.character.look;
  look.gunId = 1;  // whose skill is PowerUp
  look.weaponType = At(session::WeaponAtype, 1);
  look.weaponlevel = 20;
  look.energylevel = 2;
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  for (const auto& [name, data] : bo.transcript) {
    if (name == event::seat && data.Text("tag") == "P1") {
      EXPECT_EQ(data.Int("weaponId"), 1);
    }
  }

  ada.Heard();
  ada.Emit("SkillEmit", Json::Object({{"SkillId", skill::PowerUp}, {"ownertag", "P1"}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), IsEmpty()) << "the own weapon's skill is taken without a word";
  EXPECT_EQ(bo.Last(event::skill).Int("SkillId"), skill::PowerUp);

  ada.Emit("fireBullet", Shot(1));
  rig.Run();
  turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(ada.character);
  const Vec2 landed = Flown(FlightOf(ada, ada.Last(event::shot)), 60);
  table.fighters[3].position = landed;
  ada.Emit(
      "collisionDestroy",
      Json::Object({{"id", ada.Last(event::shot).Text("id")}, {"x", landed.x}, {"y", landed.y}}));
  rig.Run();
  ASSERT_EQ(bo.Last(event::hit).Text("TagPlayer"), "P4");
  EXPECT_GT(bo.Last(event::hit).Int("P1"), 0);
  EXPECT_LT(table.fighters[3].hp, table.fighters[3].maxHp);
}

// One who has left the table gets nothing of it: a shot that it left in the air and that another
// client reports down on a foe counts toward neither its tasks nor the boards.
TEST(TurnBattles, AShotLeftBehindCountsForNobody) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(ada.character);
  table.fighters[3].hp = 1;
  ada.Emit("fireBullet", Shot(1));
  rig.Run();
  const Json shot = ada.Last(event::shot);
  ada.Emit(std::string(event::leave));
  rig.Run();
  const Vec2 landed = Flown(FlightOf(ada, shot), 60);
  table.fighters[3].position = landed;
  bo.Emit("collisionDestroy",
          Json::Object({{"id", shot.Text("id")}, {"x", landed.x}, {"y", landed.y}}));
  rig.Run();
  ASSERT_EQ(bo.Last(event::hit).Int("DeadP1"), 1) << "the shot downed P4";
  const std::vector<int> deeds = ada.character.data.Peek<RewardBook>().deeds;
  for (const Deed deed : {Deed::Hit, Deed::Downed}) {
    EXPECT_EQ(deeds.empty() ? 0 : deeds.at(static_cast<std::size_t>(deed)), 0)
        << static_cast<int>(deed);
  }
  EXPECT_EQ(ada.character.data.Peek<Deeds>().kills, 0);
}

// Every client reports where it saw a shot land, but a player's shot counts by its own client's
// word while the player stays. Once the shooter has left that word never comes: the first of the
// others', told already, lands it, rather than the shot waiting out its flight for nothing.
TEST(TurnBattles, AShotThatTheOthersToldLandsOnceItsShooterLeaves) {
  WireRig rig;
  rig.backend->Get<TurnBattles>().nextSeed = 5;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  ada.Emit(std::string(event::join));
  bo.Emit(std::string(event::join));
  rig.Run(9 + 11);
  ASSERT_TRUE(ada.Last(event::turn).Bool("MyTurn"));
  turn::Table& table = *rig.backend->Get<TurnBattles>().TableOf(ada.character);
  ada.Emit("fireBullet", Shot(1));
  rig.Run();
  const Json shot = ada.Last(event::shot);
  const Vec2 landed = Flown(FlightOf(ada, shot), 60);
  table.fighters[3].position = landed;
  const Json report = Json::Object({{"id", shot.Text("id")}, {"x", landed.x}, {"y", landed.y}});
  bo.Heard();
  // Off its way, the first is not kept.
  bo.Emit("collisionDestroy",
          Json::Object({{"id", shot.Text("id")}, {"x", landed.x + 3}, {"y", landed.y + 3}}));
  bo.Emit("collisionDestroy", report);
  rig.Run();
  EXPECT_THAT(bo.Heard(), Not(Contains(event::hit))) << "its shooter's word counts while it stays";
  ada.Emit(std::string(event::leave));
  rig.Run(3);
  const std::vector<std::string> heard = bo.Heard();
  EXPECT_THAT(heard, Contains(event::hit)) << "where the others saw it land";
  EXPECT_THAT(heard, Contains(event::turn)) << "the next turn, without waiting out the flight";
  EXPECT_NE(bo.Last(event::hit).Int("P1"), 0);
  ada.Emit("collisionDestroy", report);
  bo.Emit("collisionDestroy", report);
  rig.Run();
  EXPECT_THAT(bo.Heard(), Not(Contains(event::hit))) << "it landed once";
}

}  // namespace
}  // namespace craterwind::practice
