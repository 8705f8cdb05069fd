// The guild city's rules, and its cities over the wire: moves, portals, the attack gate, shots and
// their impacts, the shield, the towers, deaths and paid revives, hostile requests included.
#include <gmock/gmock.h>

#include "battle_protocol/city_events.h"
#include "battle_protocol/turn_events.h"
#include "battle_rules/rules/bot_aim.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_rules.h"
#include "session/guild_ranks.h"
#include "session/item_names.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

namespace event = battle_protocol::city_event;
using net::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(CityRules, RevivesCostMoreEachTimeAndAimsTurnBack) {
  EXPECT_EQ(city::RevivePrice(100, 0), 100);
  EXPECT_EQ(city::RevivePrice(100, 1), 300);
  EXPECT_EQ(city::RevivePrice(100, 2), 600);
  EXPECT_EQ(city::RevivePrice(100, 3), std::nullopt);

  EXPECT_FLOAT_EQ(city::Elevation(42, true), 42);
  EXPECT_FLOAT_EQ(city::Elevation(318, false), 42);
  EXPECT_FLOAT_EQ(city::Elevation(350, true), -10);
  EXPECT_EQ(city::TowerHp(1, 3000, 500), 3000);
  EXPECT_EQ(city::TowerHp(5, 3000, 500), 5000);
}

TEST(CityRules, AnImpactCountsOnlyOnItsShotsPath) {
  const Vec2 from{0, 0}, velocity{10, 10};
  constexpr float g = 10, slack = 1, longest = 8;
  // After a second the shot is at (10, 5).
  EXPECT_TRUE(city::OnPath(from, velocity, g, {10, 5}, slack, longest));
  EXPECT_TRUE(city::OnPath(from, velocity, g, {10, 5.8f}, slack, longest));
  EXPECT_FALSE(city::OnPath(from, velocity, g, {10, 8}, slack, longest));
  EXPECT_FALSE(city::OnPath(from, velocity, g, {-10, -15}, slack, longest));   // behind the barrel
  EXPECT_FALSE(city::OnPath(from, velocity, g, {100, -400}, slack, longest));  // after landing
  EXPECT_FALSE(city::OnPath(from, velocity, g, {NAN, 5}, slack, longest));
  EXPECT_TRUE(city::OnPath(from, {0, 10}, g, {0.5f, -3}, slack, longest));  // straight up
  // A steep shot rises no higher than its speed carries it, and drifts as it flies.
  EXPECT_FALSE(city::OnPath(from, {0, 10}, g, {0, 40}, slack, longest)) << "above its top";
  EXPECT_TRUE(city::OnPath(from, {0.4f, 30}, g, {2.4f, 0}, slack, longest)) << "where it fell";
  // It ends where it goes into the ground: a wall from x 5 on, and an island above the steep one.
  const auto wall = [](Vec2 at) { return at.x >= 5; };
  EXPECT_TRUE(city::OnPath(from, velocity, g, {5, 3.75f}, slack, longest, wall)) << "into the wall";
  EXPECT_FALSE(city::OnPath(from, velocity, g, {10, 5}, slack, longest, wall)) << "through it";
  const auto island = [](Vec2 at) { return at.y > 20 && at.y < 30; };
  EXPECT_FALSE(city::OnPath(from, {0.4f, 30}, g, {2.4f, 0}, slack, longest, island))
      << "through the island";
}

std::vector<std::string> Names(const std::vector<std::pair<std::string, Json>>& transcript,
                               std::size_t from) {
  std::vector<std::string> names;
  for (std::size_t i = from; i < transcript.size(); ++i) names.push_back(transcript[i].first);
  return names;
}

Json MoveTo(Vec2 at) {
  return Json::Object({{"position", Json::Object({{"x", at.x}, {"y", at.y}})},
                       {"facingRight", true},
                       {"tankRotation", 0},
                       {"barrelRotation", 42}});
}

// Walks by steps that the backend takes, as often as a client reports them, and returns where it
// stopped.
Vec2 Walk(WireRig& rig, WirePlayer& player, Vec2 from, float toX) {
  constexpr float step = 1.5f;
  Vec2 at = from;
  while (std::abs(at.x - toX) > 0.01f) {
    at.x += std::clamp(toX - at.x, -step, step);
    player.Emit("updatePositionRO", MoveTo(at));
    rig.Run(0.2f);
  }
  rig.Run();
  return at;
}

constexpr float shotRise = 2.6f;

// A shot aimed at `target` from `at`, with the power that reaches it.
Json Aimed(Vec2 at, Vec2 target, const ValueTable& values) {
  const Vec2 muzzle = at + Vec2{0, shotRise};
  const bool right = target.x > at.x;
  const float power =
      battle_rules::PowerToHit(muzzle, target, values.Float("Gravity"), 45).value_or(1);
  // A mirrored fighter's barrel turns the other way round.
  return Json::Object({{"angleRotation", right ? 45 : 315},
                       {"facingRight", right},
                       {"spower", power / values.Float("PowerScale")},
                       {"numbshot", 1}});
}

// Where the launched shot is when it reaches x.
Json ImpactAt(const Json& shot, float x, float gravity) {
  const float t = (x - shot.Float("x")) / shot.Float("speedX");
  const float y = shot.Float("y") + shot.Float("speedY") * t - 0.5f * gravity * t * t;
  return Json::Object({{"id", shot.Text("id")}, {"x", x}, {"y", y}, {"z", 0}, {"reverse", 0}});
}

// Where the launched shot comes down to `height` again.
Json ImpactDownAt(const Json& shot, float height, float gravity) {
  const float vy = shot.Float("speedY");
  const float t = (vy + std::sqrt(vy * vy + 2 * gravity * (shot.Float("y") - height))) / gravity;
  return ImpactAt(shot, shot.Float("x") + shot.Float("speedX") * t, gravity);
}

// Where a client's copy of the shot bursts on its way to x: where it first goes into a tower's
// shield, or into the dome while it stands, else at x.
Json Met(WireRig& rig, const Json& shot, float x, bool dome) {
  const city::Shapes shapes = city::ShapesOf(rig.backend->runtime.GetAssets().SceneTree("City"));
  const float gravity = rig.backend->Table("city").Float("Gravity");
  const Vec2 from{shot.Float("x"), shot.Float("y")};
  const float way = x < from.x ? -0.01f : 0.01f;
  for (float on = from.x; (x - on) * way > 0; on += way) {
    const Json impact = ImpactAt(shot, on, gravity);
    if (city::Stops(shapes, from, {impact.Float("x"), impact.Float("y")}, 0, dome)) return impact;
  }
  return ImpactAt(shot, x, gravity);
}

// What the shooter hears of one shot from `at` that lands on `target`, or on what stands in its
// way, the dome if it stands.
std::vector<std::string> ShootAt(WireRig& rig, WirePlayer& shooter, Vec2 at, Vec2 target,
                                 const ValueTable& values, bool dome = false) {
  shooter.Heard();
  shooter.Emit("fireBulletRO", Aimed(at, target, values));
  rig.Run();
  shooter.Emit("collisionDestroyRO", Met(rig, shooter.Last(event::shot), target.x, dome));
  rig.Run();
  return shooter.Heard();
}

class GuildCitiesOverTheWire : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(GuildCitiesOverTheWire);

TEST_P(GuildCitiesOverTheWire, TwoGuildsMeetAndHostileRequestsChangeNothing) {
  WireRig rig{{}, GetParam()};
  const ValueTable& values = rig.backend->Table("city");
  const float gravity = values.Float("Gravity");
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};

  // Without a guild there is no city.
  ada.Emit("JoinCityWhere");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
  ada.character.guildId = "1";
  bo.character.guildId = "2";

  ada.Emit("JoinCityWhere");
  rig.Run();
  EXPECT_EQ(ada.Last("JoinCity").Text("toScene"), "City");
  ada.Heard();
  ada.Emit("joinMainCity");
  rig.Run();
  EXPECT_THAT(ada.Heard(),
              ElementsAre(event::spawn, event::place, event::tower, event::tower, event::tower));
  EXPECT_EQ(ada.Last(event::place).Int("isThisMyCity"), 1);
  EXPECT_EQ(ada.Last(event::place).Text("PlaceName"), "Sky Foxes");
  const std::string adaId = ada.Last(event::place).Text("OwnerId");

  // The list of guilds to attack leaves one's own out; the land war does not answer it here.
  ada.Emit("AttackGuildList");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("AttackGuildListData"));
  const Json& list = ada.Last("AttackGuildListData");
  for (int i = 1; i <= list.Int("Numlist"); ++i) {
    EXPECT_NE(list.Int("GuildId" + std::to_string(i)), 1);
  }
  EXPECT_EQ(list.Text("GuildName1"), "Iron Bees");

  // One sets out only from the attack gate.
  const Json toBees = Json::Object({{"placeidx", 2}, {"CityName", "Iron Bees"}});
  ada.Emit("GotoEnemyGuild", toBees);
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", event::refused));
  Vec2 adaAt{values.Float("HomeX"), values.Float("SpawnY")};
  adaAt = Walk(rig, ada, adaAt, (values.Float("AttackFrom") + values.Float("AttackTo")) / 2);
  ada.Heard();
  ada.Emit("GotoEnemyGuild", Json::Object({{"placeidx", 1}, {"CityName", "Sky Foxes"}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", event::refused));
  ada.Emit("GotoEnemyGuild", toBees);
  rig.Run();
  EXPECT_EQ(ada.Last(event::portal).Text("toScene"), "City");
  ada.Emit("joinMainCity");
  bo.Emit("JoinCityWhere");
  bo.Emit("joinMainCity");
  rig.Run();
  EXPECT_EQ(ada.Last(event::place).Int("isThisMyCity"), 0);
  EXPECT_EQ(ada.Last(event::spawn).Text("name"), "Bo");
  EXPECT_EQ(bo.Last(event::place).Int("isThisMyCity"), 1);
  const std::string boId = bo.Last(event::place).Text("OwnerId");
  adaAt = {values.Float("VisitorX"), values.Float("SpawnY")};

  struct Case {
    const char* name;
    WirePlayer& from;
    std::string event;
    Json data;
    std::vector<std::string> heard;  // by the sender
  };
  // Cyra of the Sky Foxes sits at a turn table: no city takes her fighter while she is seated.
  WirePlayer cy{rig, "Cyra"};
  cy.character.guildId = "1";
  cy.Emit(std::string(battle_protocol::turn_event::join));
  rig.Run();
  const Json neverLaunched = Json::Object({{"id", "c999"}, {"x", adaAt.x}, {"y", adaAt.y}});
  Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  Json moveAda = MoveTo(boAt + Vec2{1, 0});
  moveAda.Set("id", adaId);
  const std::vector<Case> cases{
      {"the way to the city from a turn table", cy, "JoinCityWhere", {}, {"ErrorData"}},
      {"a city join from a turn table",
       cy,
       "joinMainCity",
       {},
       {"ErrorData", std::string(event::refused)}},
      {"a revive of the living", ada, "ImRevive", {}, {std::string(event::refused)}},
      {"a join from the city", ada, "joinMainCity", {}, {std::string(event::refused)}},
      {"the border's join in a city", ada, "joinMainBorder", {}, {}},
      {"the border's join from a turn table", cy, "joinMainBorder", {}, {}},
      // A weapon's skill and the end of a boost are the fighter's own, and want no answer.
      {"a skill in a city", ada, "SkillEmitRo2", Json::Object({{"SkillId", 12}}), {}},
      {"a boost's end in a city", ada, "SkillEmitRo2Stop", Json::Object({{"SkillId", 12}}), {}},
      {"the town's way to the city from another's", ada, "JoinCityWhere", {}, {"ErrorData"}},
      {"the way home of the living", ada, "gotoCityDead", {}, {std::string(event::refused)}},
      {"a portal to town in another's city",
       ada,
       "gotoPortal",
       Json::Object({{"placeidx", 0}, {"CityName", ""}}),
       {std::string(event::refused)}},
      {"a portal home far from it",
       ada,
       "gotoPortal",
       Json::Object({{"placeidx", 1}, {"CityName", ""}}),
       {std::string(event::refused)}},
      {"setting out from another's city",
       ada,
       "GotoEnemyGuild",
       Json::Object({{"placeidx", 1}, {"CityName", "Sky Foxes"}}),
       {"ErrorData", std::string(event::refused)}},
      {"an impact of a shot never launched", bo, "collisionDestroyRO", neverLaunched, {}},
      {"a move that jumps", bo, "updatePositionRO", MoveTo({-40, 1.5f}), {}},
      {"a move of no number", bo, "updatePositionRO", MoveTo({NAN, 1.5f}), {}},
      {"a drop through the ground in one step",
       bo,
       "updatePositionRO",
       MoveTo(boAt - Vec2{0, 5}),
       {}},
  };
  for (const Case& c : cases) {
    const std::size_t adaBefore = ada.transcript.size(), boBefore = bo.transcript.size();
    c.from.Heard();
    c.from.Emit(c.event, c.data);
    rig.Run();
    EXPECT_EQ(c.from.Heard(), c.heard) << c.name;
    WirePlayer& other = &c.from == &ada ? bo : ada;
    EXPECT_THAT(Names(other.transcript, &other == &ada ? adaBefore : boBefore), IsEmpty())
        << c.name;
  }
  EXPECT_EQ(rig.runtime.Logged("No feature answers"), 0);

  // Nor past the city's edge, however short the step.
  adaAt = Walk(rig, ada, adaAt, values.Float("MapHalfWidth"));
  rig.Run(0.2f);
  bo.Heard();
  ada.Emit("updatePositionRO", MoveTo(adaAt + Vec2{1, 0}));
  rig.Run();
  EXPECT_THAT(bo.Heard(), IsEmpty()) << "a step past the edge";
  adaAt = Walk(rig, ada, adaAt, values.Float("VisitorX"));
  // Nor up into the sky or down through the ground, however short the steps: up there no blast
  // reached the fighter, and its shots fell from where no defender could answer them.
  const auto climb = [&](float toY) {
    Vec2 at = adaAt;
    for (int step = 0; step < 30 && std::abs(at.y - toY) > 0.01f; ++step) {
      at.y += std::clamp(toY - at.y, -1.5f, 1.5f);
      ada.Emit("updatePositionRO", MoveTo(at));
      rig.Run(0.2f);
    }
    adaAt.y = bo.Last(event::move).Float("y");
  };
  const float ground = adaAt.y;
  climb(ground + 40);
  EXPECT_LT(adaAt.y, ground + 3) << "a climb";
  climb(ground - 40);
  EXPECT_GT(adaAt.y, ground - 20) << "a dig";
  climb(ground);
  EXPECT_FLOAT_EQ(adaAt.y, ground);
  // A fighter moved by another client: only the sender's own moves.
  bo.Emit("updatePositionRO", moveAda);
  rig.Run();
  EXPECT_EQ(ada.Last(event::move).Text("id"), boId);
  boAt.x += 1;
  // A flood of steps, each within reach, carries Bo no further than one report's reach.
  rig.Run(0.2f);
  for (int step = 1; step <= 8; ++step) {
    bo.Emit("updatePositionRO", MoveTo(boAt + Vec2{1.5f * static_cast<float>(step), 0}));
  }
  rig.Run();
  EXPECT_FLOAT_EQ(ada.Last(event::move).Float("x"), boAt.x + values.Float("MoveReach"));
  boAt.x += values.Float("MoveReach");
  // But a fall, told frame by frame, is paced by the ground: all of it is taken, and Bo walks on.
  rig.Run(0.2f);
  for (int frame = 1; frame <= 8; ++frame) {
    bo.Emit("updatePositionRO", MoveTo(boAt - Vec2{0, 1.5f * static_cast<float>(frame)}));
  }
  bo.Emit("updatePositionRO", MoveTo(boAt - Vec2{0, 12}));
  rig.Run();
  EXPECT_FLOAT_EQ(ada.Last(event::move).Float("y"), boAt.y - 12);
  for (int frame = 8; frame >= 1; --frame) {
    rig.Run(0.2f);
    bo.Emit("updatePositionRO", MoveTo(boAt - Vec2{0, 1.5f * static_cast<float>(frame)}));
  }
  rig.Run(0.2f);
  bo.Emit("updatePositionRO", MoveTo(boAt));
  rig.Run();
  EXPECT_FLOAT_EQ(ada.Last(event::move).Float("y"), boAt.y);

  // Bo stands in the defence zone: the shield covers the towers against Ada's shot.
  const Vec2 tower{values.Float("TowerX_", 2), values.Float("TowerY")};
  boAt = Walk(rig, bo, boAt, values.Float("ZoneTo") - 2);
  ada.Heard();
  ada.Emit("fireBulletRO", Aimed(adaAt, tower, values));
  rig.Run();
  ASSERT_THAT(ada.Heard(), ElementsAre(event::shot));
  Json shot = ada.Last(event::shot);
  // Another shot before that one lands is refused.
  ada.Emit("fireBulletRO", Aimed(adaAt, tower + Vec2{-4, 0}, values));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::refused));
  // A report off the shot's path, right on Bo, counts nothing.
  bo.Emit("collisionDestroyRO",
          Json::Object({{"id", shot.Text("id")}, {"x", boAt.x}, {"y", boAt.y}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), IsEmpty());
  ada.Emit("collisionDestroyRO", Met(rig, shot, tower.x, true));
  bo.Emit("collisionDestroyRO", Met(rig, shot, tower.x, true));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::ready));

  // Bo leaves the zone: the tower takes the next shot, once. Sent twice at once, as a client that
  // sends again would, it flies once, and the copy is no refusal, which would free the trigger.
  boAt = Walk(rig, bo, boAt, values.Float("HomeX"));
  ada.Heard();
  ada.Emit("fireBulletRO", Aimed(adaAt, tower, values));
  ada.Emit("fireBulletRO", Aimed(adaAt, tower, values));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::shot));
  shot = ada.Last(event::shot);
  ada.Heard();
  bo.Heard();
  ada.Emit("collisionDestroyRO", Met(rig, shot, tower.x, false));
  bo.Emit("collisionDestroyRO", Met(rig, shot, tower.x, false));
  rig.Run();
  const auto heard = ada.Heard();
  EXPECT_EQ(std::ranges::count(heard, std::string(event::towerHit)), 1);
  EXPECT_EQ(std::ranges::count(bo.Heard(), std::string(event::towerHit)), 1);
  EXPECT_EQ(ada.Last(event::towerHit).Text("hitname"), "T2");
  EXPECT_LT(ada.Last(event::towerHit).Float("hpleft"), ada.Last(event::towerHit).Float("hpwhole"));
  EXPECT_EQ(ada.Last(event::tower).Int("countryid"), 1);
  EXPECT_EQ(bo.Last(event::tower).Int("countryid"), 2);

  // A hit far from the impact: Bo's shot lands on its path, far from Ada, and hurts nobody. Nor
  // does a report of it on Ada from the Sky Foxes' city, where it never flew.
  WirePlayer dora{rig, "Dora"};
  dora.character.guildId = "1";
  dora.Emit("JoinCityWhere");
  dora.Emit("joinMainCity");
  rig.Run();
  bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
  rig.Run();
  shot = bo.Last(event::shot);
  ada.Heard();
  dora.Emit("collisionDestroyRO", ImpactAt(shot, adaAt.x, gravity));
  rig.Run();
  EXPECT_THAT(ada.Heard(), IsEmpty()) << "a report from another city";
  // Nor does Ada's, on its path: only its shooter's client tells where it landed, or a foe who
  // told first would burst it in the air before it reached him.
  bo.Heard();
  ada.Emit("collisionDestroyRO", ImpactAt(shot, boAt.x + 3, gravity));
  rig.Run();
  EXPECT_THAT(bo.Heard(), IsEmpty()) << "a report of another's shot";
  bo.Emit("collisionDestroyRO", ImpactAt(shot, boAt.x + 3, gravity));
  rig.Run();
  EXPECT_THAT(ada.Heard(), IsEmpty());
  EXPECT_THAT(bo.Heard(), ElementsAre(event::ready));

  // Bo's shots on Ada until she falls.
  bool dead = false;
  for (int shots = 0; shots < 60 && !dead; ++shots) {
    bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
    rig.Run();
    shot = bo.Last(event::shot);
    bo.Emit("collisionDestroyRO", ImpactAt(shot, adaAt.x, gravity));
    rig.Run();
    dead = ada.Last(event::hit).Int("dead") == 1;
  }
  ASSERT_TRUE(dead);
  EXPECT_EQ(ada.Last(event::hit).Int("revive"), 0);
  EXPECT_EQ(ada.Last(event::hit).Int("revivePayment"), 100);

  // The dead neither move nor shoot; a revive without the coins is refused and costs nothing.
  ada.character.wallet.coin = 99;
  ada.Heard();
  ada.Emit("updatePositionRO", MoveTo(adaAt + Vec2{1, 0}));
  ada.Emit("fireBulletRO", Aimed(adaAt, boAt, values));
  ada.Emit("ImRevive");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::refused, "ErrorData", event::refused));
  EXPECT_EQ(ada.character.wallet.coin, 99);
  ada.character.wallet.coin = 150;
  // Sent twice at once, as a client that sends again would, it is paid once, and the copy hears
  // how things stand: a refusal would open the revive panel again.
  ada.Heard();
  ada.Emit("ImRevive");
  ada.Emit("ImRevive");
  rig.Run();
  EXPECT_EQ(ada.character.wallet.coin, 50);
  EXPECT_THAT(ada.Heard(), ElementsAre("UpdateInfo", event::revive, "UpdateInfo"));
  EXPECT_EQ(bo.Last(event::revive).Text("hitname"), adaId);
  ada.Emit("ImRevive");
  rig.Run();
  EXPECT_EQ(ada.character.wallet.coin, 50);

  // Home through the portal at the city's end.
  adaAt = Walk(rig, ada, adaAt, values.Float("HomePortalX_", 0));
  bo.Heard();
  ada.Emit("gotoPortal", Json::Object({{"placeidx", 1}, {"CityName", ""}}));
  rig.Run();
  EXPECT_EQ(ada.Last(event::portal).Text("toScene"), "City");
  EXPECT_THAT(bo.Heard(), ElementsAre(event::leave));
  ada.Emit("joinMainCity");
  rig.Run();
  EXPECT_EQ(ada.Last(event::place).Int("isThisMyCity"), 1);
}

// Ada of the Sky Foxes sets out from her city's gate for the Iron Bees', where Bo stands at home.
void Meet(WireRig& rig, WirePlayer& ada, WirePlayer& bo) {
  const ValueTable& values = rig.backend->Table("city");
  ada.character.guildId = "1";
  bo.character.guildId = "2";
  ada.Emit("JoinCityWhere");
  ada.Emit("joinMainCity");
  rig.Run();
  Walk(rig, ada, {values.Float("HomeX"), values.Float("SpawnY")},
       (values.Float("AttackFrom") + values.Float("AttackTo")) / 2);
  ada.Emit("GotoEnemyGuild", Json::Object({{"placeidx", 2}, {"CityName", "Iron Bees"}}));
  ada.Emit("joinMainCity");
  bo.Emit("JoinCityWhere");
  bo.Emit("joinMainCity");
  rig.Run();
}

// Bo's shots on Ada until she falls; what her last hit said.
Json ShootDown(WireRig& rig, WirePlayer& ada, WirePlayer& bo) {
  const ValueTable& values = rig.backend->Table("city");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  for (int shots = 0; shots < 200; ++shots) {
    bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
    rig.Run();
    bo.Emit("collisionDestroyRO", ImpactAt(bo.Last(event::shot), adaAt.x, values.Float("Gravity")));
    rig.Run();
    if (ada.Last(event::hit).Int("dead") == 1) return ada.Last(event::hit);
  }
  throw std::runtime_error("Ada never fell");
}

// One who enters a city is gone from the town that the others see.
TEST(GuildCities, OneInACityIsNotInTheTown) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  bo.character.guildId = "2";
  ada.Listen("spawn");
  ada.Listen("disconnected");
  bo.Emit("joinCountry");
  ada.Emit("joinCountry");
  rig.Run();
  const std::string boId = ada.Last("spawn").Text("id");
  ada.Heard();
  bo.Emit("JoinCityWhere");
  bo.Emit("joinMainCity");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("disconnected"));
  EXPECT_EQ(ada.Last("disconnected").Text("id"), boId);
}

// A volley carries what the shooter's SP pays for, whatever the request asks: a double or the
// trident costs a third of the whole, and SP comes back by itself.
TEST(GuildCities, AVolleyCarriesWhatItsSpPays) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  // The projectiles of one volley; each lands on its own path near Bo, hurting nobody.
  const auto volley = [&](int asked, bool triden = false, int bombs = 0) {
    Json shot = Aimed(boAt, adaAt, values);
    shot.Set("numbshot", asked).Set("triden", triden ? 1 : 0).Set("bombs", bombs);
    const std::size_t before = bo.transcript.size();
    bo.Emit("fireBulletRO", shot);
    rig.Run();
    int launched = 0;
    for (std::size_t n = before; n < bo.transcript.size(); ++n) {
      if (bo.transcript[n].first != event::shot) continue;
      ++launched;
      bo.Emit("collisionDestroyRO",
              ImpactAt(bo.transcript[n].second, boAt.x + 3, values.Float("Gravity")));
    }
    rig.Run();
    return launched;
  };
  EXPECT_EQ(volley(5), 5);        // two doubles of the whole 300
  EXPECT_EQ(volley(5), 3);        // one of the 100 left
  EXPECT_EQ(volley(7), 1);        // none of the few that came back meanwhile
  rig.Run(10);                    // 200 come back
  EXPECT_EQ(volley(99), 5);       // no more than two doubles, however many are asked
  EXPECT_EQ(volley(2), 1);        // a double adds two
  rig.Run(15);                    // the whole comes back
  EXPECT_EQ(volley(1, true), 3);  // the trident adds two
  EXPECT_EQ(volley(3, true), 5);  // and a double beside it, of the 200 left
  EXPECT_EQ(volley(1, true), 1);  // each paid for
  rig.Run(15);
  EXPECT_EQ(volley(1, false, 9), 1);  // four bombs at most, 280 of the whole
  EXPECT_EQ(volley(3), 1);            // so no double is left
}

// A walk costs SP as its client pays them, which the backend charges from the places sent: a
// client that paid nothing walked as far and kept its whole SP for its volleys.
TEST(GuildCities, AWalkTakesItsSpFromTheVolley) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt =
      Walk(rig, bo, {values.Float("HomeX"), values.Float("SpawnY")}, values.Float("HomeX") + 26);
  // 26 units at 7 cost 182 of the 300, and about 70 came back in the 3.6 s that it took.
  Json shot = Aimed(boAt, adaAt, values);
  shot.Set("numbshot", 5);
  bo.Heard();
  bo.Emit("fireBulletRO", shot);
  rig.Run();
  EXPECT_EQ(std::ranges::count(bo.Heard(), std::string(event::shot)), 3)
      << "one double of what is left";
}

// Its client stops a walk once its SP are spent; the backend walks it no further sideways than
// what grows back pays, while a fall still takes it down.
TEST(GuildCities, ASpentWalkGoesOnlyAsFarAsItsSpGrowBack) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const float home = values.Float("HomeX");
  // 200 units at 7 cost 1400, far beyond the 300 and the 530 that grow back in the 27 s.
  Vec2 at = Walk(rig, bo, {home, values.Float("SpawnY")}, home + 40);
  at = Walk(rig, bo, at, home - 40);
  Walk(rig, bo, at, home + 40);
  const auto place = [&] {
    const Json& move = ada.Last(event::move);
    return Vec2{move.Float("x"), move.Float("y")};
  };
  const Vec2 spent = place();
  EXPECT_LT(spent.x, home + 30) << "it went back only as far as what grew back carried it";

  bo.Emit("updatePositionRO", MoveTo(spent + Vec2{1.5f, 0}));
  rig.Run(0.2f);
  // The 0.1 s since its last place and these 0.2 s grew back 6 SP: less than a unit.
  EXPECT_GT(place().x, spent.x);
  EXPECT_LT(place().x, spent.x + 1);
  const Vec2 walked = place();
  bo.Emit("updatePositionRO", MoveTo(walked + Vec2{0, -1.5f}));
  rig.Run();
  EXPECT_FLOAT_EQ(place().x, walked.x);
  EXPECT_FLOAT_EQ(place().y, walked.y - 1.5f) << "a fall";
}
// A blast reaches as far as the weapon's own radius at its evolution, as on the battle server:
// neither another weapon's nor one grown by forging.
TEST(GuildCities, ABlastReachesAsFarAsTheWeaponAtItsEvolution) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Look& look = bo.character.look;
  look.gunId = 9;
  look.weaponType = At(session::WeaponAtype, 9);
  look.weaponlevel = 20;
  look.energylevel = 0;
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const float gravity = values.Float("Gravity");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  const float radius = rig.backend->Table("battle").Float("WeapondRange_", 9);
  // Whether Bo's shot, coming down `distance` from Ada on its way to her, hurts her.
  const auto hurts = [&](float distance) {
    bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
    rig.Run();
    const Json& shot = bo.Last(event::shot);
    float x = adaAt.x;
    Json impact = ImpactAt(shot, x, gravity);
    while (Distance({impact.Float("x"), impact.Float("y")}, adaAt) < distance) {
      impact = ImpactAt(shot, x -= 0.01f, gravity);
    }
    ada.Heard();
    bo.Emit("collisionDestroyRO", impact);
    rig.Run();
    return std::ranges::count(ada.Heard(), std::string(event::hit)) > 0;
  };
  EXPECT_TRUE(hurts(radius - 0.3f));
  EXPECT_FALSE(hurts(radius + 0.3f));
}

// A bomb that the shooter paid for adds to the blow, as in the turn battle; one asked for without
// the SP to pay for it does not.
TEST(GuildCities, ABombPaidForHitsHarder) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  // Bo's volley on Ada, each of its shots reported where it comes down to her height, which is
  // where she stands for one aimed at her, with the whole SP back first unless `rested` is false;
  // the damage of a blow, or -1 for a critical one.
  const auto volley = [&](int numbshot, int triden, int bombs, bool rested = true) {
    if (rested) rig.Run(15);
    Json shot = Aimed(boAt, adaAt, values);
    shot.Set("numbshot", numbshot).Set("triden", triden).Set("bombs", bombs);
    const std::size_t before = bo.transcript.size();
    bo.Emit("fireBulletRO", shot);
    rig.Run();
    for (std::size_t n = before; n < bo.transcript.size(); ++n) {
      if (bo.transcript[n].first != event::shot) continue;
      bo.Emit("collisionDestroyRO",
              ImpactDownAt(bo.transcript[n].second, adaAt.y, values.Float("Gravity")));
    }
    rig.Run();
    const Json& hit = ada.Last(event::hit);
    EXPECT_EQ(hit.Int("dead"), 0);
    return hit.Int("crt") == 0 ? hit.Int("hitdmg") : -1;
  };
  // The damage of a blow that is not critical.
  const auto plainBlow = [&](int bombs) {
    for (int tries = 0; tries < 20; ++tries) {
      if (const int damage = volley(1, 0, bombs); damage >= 0) return damage;
    }
    ADD_FAILURE() << "every blow was critical";
    return 0;
  };
  const int plain = plainBlow(0);
  ASSERT_GT(plain, 0);
  EXPECT_NEAR(plainBlow(2), plain * 1.3, 2) << "each bomb adds 15% of the attack";
  // The trident and two doubles take the whole SP, and leave none for a bomb.
  for (int tries = 0; tries < 20; ++tries) {
    volley(5, 1, 0);
    const int unpaid = volley(1, 0, 1, false);
    if (unpaid < 0) continue;
    EXPECT_EQ(unpaid, plain);
    break;
  }
}

// A shot's path ends in the city's ground, where every client's copy of it stops: a report from
// further on counts nothing, and the one where it came down still ends the volley.
TEST(GuildCities, AShotsPathEndsInTheGround) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const float gravity = values.Float("Gravity");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
  rig.Run();
  const Json shot = bo.Last(event::shot);
  bo.Heard();
  bo.Emit("collisionDestroyRO", ImpactAt(shot, adaAt.x + 10, gravity));
  rig.Run();
  EXPECT_THAT(bo.Heard(), IsEmpty()) << "deep in the ground beyond Ada";
  bo.Emit("collisionDestroyRO", ImpactDownAt(shot, adaAt.y, gravity));
  rig.Run();
  EXPECT_THAT(bo.Heard(), Contains(event::ready)) << "on Ada";
}

// Its copies burst on a tower's shield and on the standing dome, as on the ground: a report from
// beyond them, through what stood in the way, counts nothing, and the one where it met them lands.
TEST(GuildCities, AShotsPathEndsInATowersShieldAndTheStandingDome) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const float gravity = values.Float("Gravity");
  const city::Shapes shapes = city::ShapesOf(rig.backend->runtime.GetAssets().SceneTree("City"));
  ASSERT_EQ(shapes.towers.size(), 3);
  ASSERT_GT(shapes.domeRadius, 0);
  const Vec2 tower{values.Float("TowerX_", 2), values.Float("TowerY")};
  ASSERT_TRUE(std::ranges::any_of(shapes.towers, [&](Rect box) { return box.Contains(tower); }));
  const Vec2 adaAt = Walk(rig, ada, {values.Float("VisitorX"), values.Float("SpawnY")},
                          values.Float("ZoneTo") + 3);
  Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  struct Case {
    const char* name;
    bool dome;
    std::function<Json(const Json& shot)> report;
    bool counts;
  };
  const std::vector<Case> cases{
      {"through the standing dome, at the tower", true,
       [&](const Json& shot) { return ImpactAt(shot, tower.x, gravity); }, false},
      {"where it met the dome", true,
       [&](const Json& shot) { return Met(rig, shot, tower.x, true); }, true},
      {"through the tower, where it comes down behind", false,
       [&](const Json& shot) { return ImpactDownAt(shot, -0.7f, gravity); }, false},
      {"through the tower, at its middle", false,
       [&](const Json& shot) { return ImpactAt(shot, tower.x, gravity); }, false},
      {"where it met the tower", false,
       [&](const Json& shot) { return Met(rig, shot, tower.x, false); }, true},
  };
  for (const Case& c : cases) {
    // Bo in the defence zone raises the shield; at home, he lets it fall.
    boAt = Walk(rig, bo, boAt, c.dome ? values.Float("ZoneTo") - 2 : values.Float("HomeX"));
    ada.Emit("fireBulletRO", Aimed(adaAt, tower, values));
    rig.Run();
    const Json shot = ada.Last(event::shot);
    ada.Heard();
    ada.Emit("collisionDestroyRO", c.report(shot));
    rig.Run();
    EXPECT_EQ(std::ranges::count(ada.Heard(), std::string(event::ready)), c.counts ? 1 : 0)
        << c.name;
    if (!c.counts) {
      ada.Emit("collisionDestroyRO", Met(rig, shot, tower.x, c.dome));
      rig.Run();
      EXPECT_THAT(ada.Heard(), Contains(event::ready)) << c.name << ", then where it met them";
    }
  }
  // A shot that leaves from under the dome flies out of it.
  boAt = Walk(rig, bo, boAt, values.Float("ZoneTo") - 2);
  EXPECT_THAT(ShootAt(rig, bo, boAt, adaAt, values), Contains(event::ready));
}

// Every screen keeps a standing shield up while an intruder walks in under it, until the last
// defender leaves the zone: the backend's shield is the same.
TEST(GuildCities, AnIntruderWhoComesUnderAStandingShieldLeavesItStanding) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const Vec2 tower{values.Float("TowerX_", 2), values.Float("TowerY")};
  const Vec2 boAt =
      Walk(rig, bo, {values.Float("HomeX"), values.Float("SpawnY")}, values.Float("ZoneTo") - 2);
  const Vec2 adaAt = Walk(rig, ada, {values.Float("VisitorX"), values.Float("SpawnY")},
                          values.Float("ZoneTo") - 0.5f);
  const auto shootTheTower = [&](bool dome) {
    return ShootAt(rig, ada, adaAt, tower, values, dome);
  };
  EXPECT_THAT(shootTheTower(true), ElementsAre(event::shot, event::ready));
  // One who comes now hears that it stands: its own counts, made of the copies in the zone in no
  // order of their coming, could not tell it from a shield that a defender found an intruder under.
  WirePlayer cy{rig, "Cyrus"};
  cy.character.guildId = "2";
  cy.Emit("JoinCityWhere");
  cy.Emit("joinMainCity");
  rig.Run();
  EXPECT_EQ(cy.Last(event::place).Int("shield"), 1);
  Walk(rig, bo, boAt, values.Float("HomeX"));
  EXPECT_THAT(shootTheTower(false), Contains(std::string(event::towerHit)));
}

// A defender who quits the guild while under its shield holds it up no more: it is sent to the
// town, and the others see it go.
TEST(GuildCities, OneWhoQuitsTheGuildInItsCityGoesToTheTown) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  const ValueTable& values = rig.backend->Table("city");
  const Vec2 tower{values.Float("TowerX_", 2), values.Float("TowerY")};
  Walk(rig, bo, {values.Float("HomeX"), values.Float("SpawnY")}, values.Float("ZoneTo") - 2);
  const Vec2 adaAt = Walk(rig, ada, {values.Float("VisitorX"), values.Float("SpawnY")},
                          values.Float("ZoneTo") + 3);
  const auto shootTheTower = [&](bool dome) {
    return ShootAt(rig, ada, adaAt, tower, values, dome);
  };
  EXPECT_THAT(shootTheTower(true), ElementsAre(event::shot, event::ready));
  bo.Heard();
  bo.Emit("QuitClan", Json::Object({{"magicWord", session::guild::quitWord}}));
  rig.Run();
  ASSERT_EQ(bo.character.guildId, "0");
  EXPECT_THAT(bo.Heard(), ElementsAre("QuitGuildData", "ErrorData", event::portal));
  EXPECT_EQ(bo.Last(event::portal).Text("toScene"), "Country");
  EXPECT_THAT(ada.Heard(), ElementsAre(event::leave));
  EXPECT_THAT(shootTheTower(false), Contains(std::string(event::towerHit)));
}

// A revive whose payment the full disk refuses leaves the fighter fallen and its revive unspent:
// once there is room, the same revive is paid and stands it up.
TEST(GuildCities, ARevivalThatCannotBeSavedLeavesTheFighterFallen) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig({.worldFile = folder.Path("world.db"), .auditWorld = true});
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  ada.character.wallet.coin = 1000;
  EXPECT_EQ(ShootDown(rig, ada, bo).Int("revive"), 0);
  rig.Run(1.1f);
  ada.Heard();
  bo.Heard();

  disk.Fill();
  ada.Emit("ImRevive");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", event::refused));
  EXPECT_THAT(bo.Heard(), IsEmpty());
  EXPECT_EQ(ada.character.wallet.coin, 1000);

  disk.Empty();
  ada.Emit("ImRevive");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("UpdateInfo", event::revive));
  EXPECT_EQ(ada.character.wallet.coin, 900);
  EXPECT_EQ(ShootDown(rig, ada, bo).Int("revive"), 1) << "one revive spent";
}

// A revive's copy that comes in a later read finds its sender standing, as one in the same read
// does: it is paid once and answered as that copy is, with the wallet, never with the refusal that
// would open the revive panel again over the one who stood up.
TEST_P(GuildCitiesOverTheWire, ARevivesLateCopyIsPaidOnceAndNotRefused) {
  for (const float pause : {1.0f / 30, 0.5f}) {
    SCOPED_TRACE(fmt::format("{} s apart", pause));
    WireRig rig({.auditWorld = true}, GetParam());
    WirePlayer ada{rig, "Adaline"};
    WirePlayer bo{rig, "Bo"};
    Meet(rig, ada, bo);
    ada.character.wallet.coin = 1000;
    ShootDown(rig, ada, bo);
    ada.Heard();
    ada.Emit("ImRevive");
    rig.Run(pause);
    ada.Emit("ImRevive");
    rig.Run();
    EXPECT_THAT(ada.Heard(), ElementsAre("UpdateInfo", event::revive, "UpdateInfo"));
    EXPECT_EQ(ada.character.wallet.coin, 900);
    EXPECT_EQ(ShootDown(rig, ada, bo).Int("revive"), 1) << "one revive spent";
  }
}

// A volley's copy that comes in a later read, while the volley flies, is answered by its shots as
// one in the same read is: a refusal would free the client's trigger while it flies, and drop the
// options that it paid for. Another shot asked while it flies is refused.
TEST_P(GuildCitiesOverTheWire, AVolleysLateCopyIsNoRefusal) {
  for (const float pause : {1.0f / 30, 0.5f}) {
    SCOPED_TRACE(fmt::format("{} s apart", pause));
    WireRig rig({.auditWorld = true}, GetParam());
    WirePlayer ada{rig, "Adaline"};
    WirePlayer bo{rig, "Bo"};
    Meet(rig, ada, bo);
    const ValueTable& values = rig.backend->Table("city");
    const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
    const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
    ada.Heard();
    ada.Emit("fireBulletRO", Aimed(adaAt, boAt, values));
    rig.Run(pause);
    ada.Emit("fireBulletRO", Aimed(adaAt, boAt, values));
    rig.Run();
    EXPECT_THAT(ada.Heard(), ElementsAre(event::shot));
    ada.Emit("fireBulletRO", Aimed(adaAt, boAt + Vec2{4, 0}, values));
    rig.Run();
    EXPECT_THAT(ada.Heard(), ElementsAre(event::refused));
  }
}

TEST(GuildCities, AfterMoreThanTwoRevivesTheFallenGoHome) {
  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  ASSERT_EQ(ada.Last(event::place).Int("isThisMyCity"), 0);
  ada.character.wallet.coin = 1000;
  for (const int price : {100, 300, 600}) {
    const int before = ada.character.wallet.coin;
    EXPECT_EQ(ShootDown(rig, ada, bo).Int("revive"), price == 100 ? 0 : price == 300 ? 1 : 2);
    ada.Emit("ImRevive");
    rig.Run();
    EXPECT_EQ(ada.character.wallet.coin, before - price);
  }
  EXPECT_EQ(ShootDown(rig, ada, bo).Int("revive"), 3);
  ada.Heard();
  ada.Emit("ImRevive");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", event::refused));
  EXPECT_EQ(ada.character.wallet.coin, 0);
  bo.Heard();
  ada.Emit("gotoCityDead");
  ada.Emit("gotoCityDead");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(event::portal, event::refused));
  EXPECT_EQ(bo.Last(event::leave).Int("fallen"), 1);
  ada.Emit("joinMainCity");
  rig.Run();
  EXPECT_EQ(ada.Last(event::place).Int("isThisMyCity"), 1);
}

// Fallen in another's city, one who slips out by the town, or whose link drops, comes back in its
// own city, as the city button leads it: not whole again where it fell, without paying.
// The others see it go either way.
TEST(GuildCities, OneFallenInAnothersCityWhoSlipsOutComesBackHome) {
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "link dropped" : "by the town");
    WireRig rig;
    auto ada = std::make_unique<WirePlayer>(rig, "Adaline");
    WirePlayer bo{rig, "Bo"};
    Meet(rig, *ada, bo);
    ASSERT_EQ(ada->Last(event::place).Int("isThisMyCity"), 0);
    ShootDown(rig, *ada, bo);
    bo.Heard();
    if (dropped) {
      Character& character = ada->character;
      ada.reset();
      rig.Run();
      ada = std::make_unique<WirePlayer>(rig, character);
    } else {
      ada->Emit("joinCountry");
      rig.Run();
    }
    EXPECT_THAT(bo.Heard(), ElementsAre(event::leave));
    ada->Emit("joinMainCity");
    rig.Run();
    EXPECT_EQ(ada->Last(event::place).Int("isThisMyCity"), 1);
    EXPECT_EQ(ada->Last(event::place).Text("PlaceName"), "Sky Foxes");
  }
}

// What the backend said of the player's own fighter as it last came into a city.
const Json& OwnArrival(const WirePlayer& player) {
  const std::string own = player.Last(event::place).Text("OwnerId");
  for (auto heard = player.transcript.rbegin(); heard != player.transcript.rend(); ++heard) {
    if (heard->first == event::spawn && heard->second.Text("id") == own) return heard->second;
  }
  throw std::runtime_error("no arrival of the own fighter");
}

// A link that stalls for twelve seconds while its fighter walks brings the walk's reports at once,
// more than the two seconds that the stride takes of them: the place that they leave behind
// catches up as the walk goes on, so that the others see the fighter where it is and the portal
// home takes it there. It stayed behind for good, every later report too far from it, and the
// portal that the fighter walked into refused it.
TEST(GuildCities, APlaceThatAStalledLinkLeftBehindCatchesUp) {
  WireRig rig;
  const ValueTable& values = rig.backend->Table("city");
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  ASSERT_EQ(ada.Last(event::place).Int("isThisMyCity"), 0);
  const float portal = values.Float("HomePortalX_", 0);
  Vec2 at = Walk(rig, ada, {values.Float("VisitorX"), values.Float("SpawnY")}, portal - 36);
  constexpr float walk = 0.6f;  // a report's worth of walking
  rig.Run(12);
  for (int report = 0; report < 40; ++report) {
    at.x += walk;
    ada.Emit("updatePositionRO", MoveTo(at));
  }
  rig.Run();
  EXPECT_LT(bo.Last(event::move).Float("x"), at.x - 5) << "behind, at first";
  while (at.x < portal) {
    at.x = std::min(at.x + walk, portal);
    ada.Emit("updatePositionRO", MoveTo(at));
    rig.Run(0.2f);
  }
  rig.Run(1);
  ada.Emit("updatePositionRO", MoveTo(at));
  rig.Run();
  EXPECT_FLOAT_EQ(bo.Last(event::move).Float("x"), at.x);
  ada.Heard();
  ada.Emit("gotoPortal", Json::Object({{"placeidx", 1}, {"CityName", ""}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre(std::string(event::portal)));
}

// A fighter walks from city to city as it is: its wounds go with it through the portal home and
// the attack gate. It stands up whole where a visit begins anew: from the town, and at home after
// a fall.
TEST(GuildCities, WoundsGoAlongFromCityToCity) {
  WireRig rig;
  const ValueTable& values = rig.backend->Table("city");
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  Meet(rig, ada, bo);
  ASSERT_EQ(ada.Last(event::place).Int("isThisMyCity"), 0);
  const float whole = OwnArrival(ada).Float("HP");
  const Vec2 adaAt{values.Float("VisitorX"), values.Float("SpawnY")};
  const Vec2 boAt{values.Float("HomeX"), values.Float("SpawnY")};
  bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
  rig.Run();
  bo.Emit("collisionDestroyRO", ImpactAt(bo.Last(event::shot), adaAt.x, values.Float("Gravity")));
  rig.Run();
  const float wounded = ada.Last(event::hit).Float("hpleft");
  ASSERT_GT(wounded, 0);
  ASSERT_LT(wounded, whole);

  const auto arrive = [&](const Json& way, std::string_view request = "gotoPortal") {
    ada.Emit(request, way);
    rig.Run();
    ada.Emit("joinMainCity");
    rig.Run();
    return std::pair{OwnArrival(ada).Float("HP"), OwnArrival(ada).Float("hpLeft")};
  };
  Walk(rig, ada, adaAt, values.Float("HomePortalX_", 0));
  // On the way the town's button is refused, or it would bring the fighter home whole.
  ada.Emit("gotoPortal", Json::Object({{"placeidx", 1}, {"CityName", ""}}));
  rig.Run();
  ada.Heard();
  ada.Emit("JoinCityWhere");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData")) << "the town's button on the way";
  ada.Emit("joinMainCity");
  rig.Run();
  EXPECT_EQ(std::pair(OwnArrival(ada).Float("HP"), OwnArrival(ada).Float("hpLeft")),
            std::pair(whole, wounded))
      << "home through the portal";
  ASSERT_EQ(ada.Last(event::place).Int("isThisMyCity"), 1);
  const float gate = (values.Float("AttackFrom") + values.Float("AttackTo")) / 2;
  Walk(rig, ada, boAt, gate);
  EXPECT_EQ(arrive(Json::Object({{"placeidx", 2}, {"CityName", "Iron Bees"}}), "GotoEnemyGuild"),
            std::pair(whole, wounded))
      << "out through the attack gate";

  // Sent home by a fall, one stands up whole, and so does one who comes from the town.
  ShootDown(rig, ada, bo);
  EXPECT_EQ(arrive({}, "gotoCityDead"), std::pair(whole, whole)) << "home after a fall";
  Walk(rig, ada, boAt, gate);
  arrive(Json::Object({{"placeidx", 2}, {"CityName", "Iron Bees"}}), "GotoEnemyGuild");
  bo.Emit("fireBulletRO", Aimed(boAt, adaAt, values));
  rig.Run();
  bo.Emit("collisionDestroyRO", ImpactAt(bo.Last(event::shot), adaAt.x, values.Float("Gravity")));
  rig.Run();
  ASSERT_LT(ada.Last(event::hit).Float("hpleft"), whole);
  Walk(rig, ada, adaAt, values.Float("HomePortalX_", 0));
  arrive(Json::Object({{"placeidx", 1}, {"CityName", ""}}));
  Walk(rig, ada, boAt, values.Float("TownPortalX_", 1));
  ada.Emit("gotoPortal", Json::Object({{"placeidx", 0}, {"CityName", ""}}));
  rig.Run();
  ASSERT_EQ(ada.Last(event::portal).Text("toScene"), "Country");
  EXPECT_EQ(arrive({}, "JoinCityWhere"), std::pair(whole, whole)) << "from the town";
}

TEST(GuildCities, TheTowersGrowWithTheirGuild) {
  WireRig rig;
  const ValueTable& values = rig.backend->Table("city");
  WirePlayer bo{rig, "Bo"};
  bo.character.guildId = "2";
  Guild& bees = *rig.backend->world.data.Get<GuildBook>().Find("2");
  ASSERT_LT(bees.glevel, session::guild::highestLevel);
  const auto towerHp = [&](int level) {
    return city::TowerHp(level, values.Float("TowerHp"), values.Float("TowerHpPerLevel"));
  };
  // By the town, as the town's button is pressed there.
  const auto enter = [&] {
    bo.Emit("joinCountry");
    bo.Emit("JoinCityWhere");
    bo.Emit("joinMainCity");
    rig.Run();
    return bo.Last(event::tower);
  };
  EXPECT_EQ(enter().Int("levelT"), bees.glevel);

  // Raised by its leader in the town while Bo stands in the city: the towers there grow at once.
  WirePlayer cy{rig, "Cy"};
  cy.character.guildId = "2";
  cy.character.guildPos = session::guild::leader;
  bees.wealthpoints = 1'000'000;
  const int risen = bees.glevel + 1;
  cy.Emit("UpgradeFacility", Json::Object({{"UpgradeId", 0}}));
  rig.Run();
  ASSERT_EQ(cy.Last("UpgradeSuccess").Int("NewLevel"), risen);
  const Json grown = bo.Last(event::tower);
  EXPECT_EQ(grown.Int("levelT"), risen);
  EXPECT_FLOAT_EQ(grown.Float("CityTowerHP"), towerHp(risen));
  EXPECT_FLOAT_EQ(grown.Float("CityTowerCHP"), towerHp(risen));

  bees.glevel = 5;
  const Json tower = enter();
  EXPECT_EQ(tower.Int("levelT"), 5);
  EXPECT_FLOAT_EQ(tower.Float("CityTowerHP"), towerHp(5));
  EXPECT_FLOAT_EQ(tower.Float("CityTowerCHP"), towerHp(5));
}

}  // namespace
}  // namespace craterwind::practice
