/*
 * Checks the strongholds of a war map: the wall with its gate, the towers, the siege engines and
 * the boost a general gives. The fixture starts a war, hides the beam and keeps references to the
 * wall, one tower and one engine, which the tests reach by putting fighters at their x position.
 * Boarding, climbing and entering all show in the one flag isInsideTower. WalkTo serves as a check
 * of its own, since it throws when the fighter can't get there.
 */
#include "tests/battle_rules/war/war.h"

namespace craterwind::battle_rules {
namespace {

constexpr float gateLock = 46.6f;
constexpr float ladder = 43.6f;

float X(const WarUnit& unit) { return unit.GetObject().position.x; }

// The beam would be in the way of tests that put fighters where they like.
struct Strongholds : ::testing::Test {
  Strongholds() { war.Referee().Map().BeamMiddle->Hide(); }

  // Must stay the first member: members are initialised in the order of their declaration, and the
  // references below are taken from this war's map.
  War war;
  WallMotor& wall = *war.Map().wallMotor;
  TowerMotor& tower = *war.Map().towerMotor[0];
  SiegeMotor& siege = *war.Map().siegeMotor[2];
};

TEST_F(Strongholds, ARiderCrossesTheWallFromASiegeEngineAndOpensTheGate) {
  const ScriptedPlayer& rider = war.Enlist(redTeam);
  const ScriptedPlayer& walker = war.Enlist(redTeam, mount::none);
  war.Put(walker, 35);
  // The closed wall must stop the walker. The last line of the test repeats the walk, which
  // succeeds only because the gate has been opened.
  EXPECT_ANY_THROW(war.WalkTo(walker, 45, 8));

  war.Put(rider, X(siege));
  war.Do(rider, motor::GotoSiege{});
  // Each push is given time to run out before the next is sent. Together they bring the engine up
  // to the wall, from where a jump can clear it.
  for (int push = 0; push < 4; ++push) {
    war.Do(rider, motor::PushSiege{});
    war.Run(10.5f);
  }
  EXPECT_NEAR(X(siege), 34.7f, 0.4f);
  EXPECT_FALSE(siege.IsDead());

  war.Do(rider, motor::WalkRight{}, motor::onJump{});
  war.RunUntil([&] { return PlaceOf(rider).x > 44; });
  war.Do(rider, motor::WalkStopR{});
  war.Put(rider, gateLock);
  EXPECT_FALSE(rider->war.isInsideTower);
  war.Do(rider, motor::GoLockgate{});
  EXPECT_TRUE(wall.IsGateOpen());
  war.WalkTo(walker, 45, 30);
}

// Its climb sign is gone from the deck, and a climb sent all the same is not paid for.
TEST_F(Strongholds, AClimbFromTheDeckCostsNothing) {
  const ScriptedPlayer& rider = war.Enlist(redTeam);
  war.Put(rider, X(siege));
  const float full = rider->spEnergy;
  war.Do(rider, motor::GotoSiege{});
  war.Run(0.5f);
  ASSERT_TRUE(rider->war.isInsideTower);
  const float sp = rider->spEnergy;
  // The first climb has to cost something, or an unchanged SP after the second would prove
  // nothing.
  ASSERT_LT(sp, full);
  war.Do(rider, motor::GotoSiege{});
  EXPECT_EQ(rider->spEnergy, sp);
}

TEST_F(Strongholds, TheWallSheltersItsDefendersUntilSiegeWeaponsBringItDown) {
  const ScriptedPlayer& blue = war.Enlist(blueTeam);
  war.Put(blue, ladder);
  war.Run(6);
  ASSERT_TRUE(blue->war.isInsideTower);

  // Two huge strikes that must not leave a scratch: one without the siege flag, one from the
  // wall's own side.
  war.Strike(wall, redTeam, 1e6f, false);
  war.Strike(wall, blueTeam, 1e6f);
  EXPECT_EQ(wall.Hp().Fraction(), 1);
  // Eight siege hits must bring the wall down although each carries a damage of just 1.
  for (int shot = 0; shot < 8; ++shot) war.Strike(wall, redTeam, 1);
  EXPECT_TRUE(wall.IsDead());
  war.Run(2);
  EXPECT_FALSE(blue->war.isInsideTower);
  war.WalkTo(blue, 35, 30);
}

TEST_F(Strongholds, ATowerCountsItsFightersHoweverTheyGo) {
  // With room for a single fighter, any place that is not given back shows at once as a refusal to
  // the next one.
  war.Data().TowerCapa.fill(1);
  const ScriptedPlayer& foe = war.Enlist(redTeam);
  const auto enter = [&](const ScriptedPlayer& player) {
    war.Put(player, X(tower));
    war.Do(player, motor::GoToTower{});
    war.Run(0.5f);
    return player->war.isInsideTower;
  };
  // The tower's collider carries this tag while a fighter is inside and loses it when the last one
  // climbs down.
  const auto exposed = [&] { return tower.GetObject().Part("mapColider").tag == "Map1"; };
  EXPECT_FALSE(enter(foe));

  const ScriptedPlayer& first = war.Enlist(blueTeam, mount::none);
  const ScriptedPlayer& second = war.Enlist(blueTeam);
  const ScriptedPlayer& third = war.Enlist(blueTeam);
  ASSERT_TRUE(enter(first));
  EXPECT_TRUE(exposed());
  EXPECT_FALSE(enter(second));
  EXPECT_EQ(Duel::Refusal(second), ErrorCode::TowerFull);

  war.Do(first, motor::DownToTower{});
  EXPECT_FALSE(first->war.isInsideTower || exposed());
  ASSERT_TRUE(enter(second));
  // Leaving the game and dying both skip the DownToTower message, yet each must free the place for
  // the next fighter.
  second.Disconnect();
  ASSERT_TRUE(enter(third));
  third->CurseDmgCall(1e7f, Curse::Hazard);
  ASSERT_TRUE(enter(first));

  war.Strike(tower, redTeam, 1e6f);
  war.Run(2);
  EXPECT_FALSE(first.Heard().Last<motor::ShowEexittower>().show);
  EXPECT_FALSE(enter(first));
}

TEST_F(Strongholds, ATowerFiresOnlyTheLongRangeWeapon) {
  auto loadout = StarterLoadout(blueTeam, 5, weapon::axe);
  // The second weapon comes from another loadout, so the guard holds one that the tower allows
  // beside one that it refuses.
  loadout.weapons[1] = StarterLoadout(blueTeam, 5, weapon::lightWand).weapons[1];
  const ScriptedPlayer& guard = war.Enlist(war.Arrive(loadout));
  const auto shots = [&] {
    return std::ranges::count_if(war.Referee().GetObject().GetScene().Roots(),
                                 [](const Object* root) { return root->name == "Projectile"; });
  };
  war.Put(guard, X(tower));
  war.Do(guard, motor::GoToTower{});
  ASSERT_TRUE(guard->war.isInsideTower);
  EXPECT_FALSE(guard->arms.IsPrimary());
  war.Do(guard, motor::AddShell{}, motor::StartFire{}, motor::EndFire{0.5f});
  EXPECT_EQ(shots(), 1);

  // Lets the first ball disappear, so that a count of 0 below means that no new shot was fired.
  war.Run(5);
  war.Do(guard, motor::SwitchWeapon{}, motor::AddShell{}, motor::StartFire{}, motor::EndFire{0.5f});
  EXPECT_EQ(Duel::Refusal(guard), ErrorCode::LongRangeOnlyInTower);
  EXPECT_EQ(shots(), 0);
}

TEST_F(Strongholds, NothingIsUsedFromAfarOrWhileLocked) {
  const auto tryAll = [&](const ScriptedPlayer& player) {
    // Plenty of SP, so that a lack of it cannot be the reason for a refusal, and any cost would
    // show.
    const float sp = player->spEnergy = 1000;
    const Vec2 place = PlaceOf(player);
    war.Do(player, motor::GotoSiege{}, motor::PushSiege{}, motor::GoLockgate{}, motor::GoToTower{},
           motor::DownToTower{}, motor::EquipCannon{}, motor::EquipHealth{}, motor::HealCaravan{},
           motor::ReloadCaravan{}, motor::StartCannon{}, motor::EndCannon{1});
    // A new round may have set it to its usual value.
    EXPECT_TRUE(player->spEnergy == sp || player->spEnergy == player->stats.SpStat);
    EXPECT_LT(Distance(PlaceOf(player), place), 0.1f);
  };
  for (const int team : {redTeam, blueTeam}) {
    const ScriptedPlayer& visitor = war.Enlist(team);
    const ScriptedPlayer& loading = war.Arrive(team);
    const int slot = team == redTeam ? 0 : 5;
    for (const float x : {X(siege), gateLock, X(tower), War::PostOf(*war.Map().cannonMotor[slot]),
                          War::PostOf(*war.Map().healthMotor[slot])}) {
      SCOPED_TRACE(fmt::format("team {} at {}", team, x));
      // The visitor goes to the place and then away from it, so a post remembered from the visit
      // would let the commands through. The loading fighter stays right there and must be refused
      // all the same.
      war.Put(visitor, x);
      war.Put(visitor, 25);
      tryAll(visitor);
      war.Put(loading, x);
      tryAll(loading);
    }
  }
  EXPECT_FALSE(wall.IsGateOpen() || siege.IsMoving());
}

TEST_F(Strongholds, AnEngineThatTipsOverIsLost) {
  // The Ref is needed for the last check, as it turns empty when the engine is removed, while the
  // fixture's plain reference must not be used after that.
  const Ref<SiegeMotor> engine = siege;
  siege.GetObject().angle = 90;
  war.Step(2);
  EXPECT_TRUE(siege.IsDead());
  war.Run(2.4f);
  EXPECT_FALSE(engine);
}

TEST_F(Strongholds, AGeneralBoostsThoseOfItsSideWhoStandNear) {
  const ScriptedPlayer& general = war.Enlist(redTeam, mount::none, 8);
  const ScriptedPlayer& soldier = war.Enlist(redTeam, mount::none, 7);
  const ScriptedPlayer& foe = war.Enlist(blueTeam);
  // The foe stands right beside the general, so that its side, and not the distance, is what
  // denies it the boost.
  war.Put(foe, PlaceOf(general).x);
  EXPECT_TRUE(soldier.Heard().Last<presentation::ShowGeneralIcon>().showing);
  EXPECT_FALSE(general->war.isGeneralBoost || foe->war.isGeneralBoost);
  general.Disconnect();
  war.Run(0.5f);
  EXPECT_FALSE(soldier->war.isGeneralBoost);
}

}  // namespace
}  // namespace craterwind::battle_rules
