/*
 * Plays land wars and caravan raids through the War fixture, mostly by sending the commands a
 * client would send. The tests read the result from the units, from what the clients heard and
 * from the reports to the backend. Helpers such as WalkTo and Do run the battle until their
 * condition holds, so the order of calls matters: a rider must stand at a cannon's post before
 * firing, and must carry a caravan before reloading or delivering.
 */
#include "engine/scene/scheduler.h"
#include "tests/battle_rules/war/war.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::NoticeType;
using battle_protocol::WarOverCode;

// By commands alone, from the spawn point.
TEST(WholeWar, AttackersWinByCannonSiegeEngineAndOre) {
  War war;
  const ScriptedPlayer& red = war.Enlist(redTeam);
  const CaravanMotor& cannon = *war.Map().cannonMotor[1];
  const WallMotor& wall = *war.Map().wallMotor;

  war.WalkTo(red, War::PostOf(cannon));
  while (cannon.Stock() > 0) {
    // FireCannon runs the battle on for seconds, so the wall's HP has to be read first. A loss of
    // exactly CannonWall[1] also proves that the shot hit.
    const float before = wall.Hp().current;
    war.FireCannon(red, cannon, wall.BasePositionDamage());
    ASSERT_EQ(before - wall.Hp().current, war.Data().CannonWall[1]);
  }
  war.Do(red, motor::StartCannon{});
  EXPECT_EQ(Duel::Refusal(red), ErrorCode::CannonEmpty);

  war.WalkTo(red, -13);
  // Picking up a caravan takes time at the spot, hence a wait of up to 7 seconds before walking
  // back to the cannon.
  war.RunUntil([&] { return red->war.igotCaravan; }, 7);
  war.WalkTo(red, War::PostOf(cannon));
  war.Do(red, motor::ReloadCaravan{});
  ASSERT_EQ(cannon.Stock(), cannon.ReloadBullet());
  for (int shot = 0; shot < 2; ++shot) war.FireCannon(red, cannon, wall.BasePositionDamage());
  ASSERT_TRUE(wall.IsDead());

  const SiegeMotor& siege = *war.Map().siegeMotor[2];
  war.WalkTo(red, siege.GetObject().position.x);
  war.Do(red, motor::WalkRight{}, motor::WalkStopR{}, motor::GotoSiege{});
  // One push may start only when the beam is more than 12 ahead of the rider, and the engine must
  // come to rest within 11 seconds with the rider still inside. A failed ASSERT returns from the
  // lambda alone, which therefore has to return void.
  const auto push = [&] {
    war.RunUntil([&] { return war.Beam() - PlaceOf(red).x > 12; });
    war.Do(red, motor::PushSiege{});
    ASSERT_TRUE(siege.IsMoving());
    war.RunUntil([&] { return !siege.IsMoving(); }, 11);
    ASSERT_TRUE(red->war.isInsideTower) << "fell off at " << PlaceOf(red).x;
  };
  // The reference is tested again before each shot, so the shooting stops once the unit is gone or
  // dead. The cap of 40 keeps a target that survives from hanging the test; the checks after the
  // call then fail.
  const auto wreck = [&](Ref<WarUnit> unit) {
    for (int shot = 0; shot < 40 && unit && !unit->IsDead(); ++shot) {
      war.Shoot(red, unit->BasePositionDamage());
    }
  };
  for (int run = 0; run < 3; ++run) push();

  // The defenders' cannon holds the beam for as long as it stands.
  war.Run(5);
  // The first 5 seconds let the beam settle. The two readings must then be exactly equal, and the
  // beam must have moved on once the cannon is wrecked.
  const float held = war.Beam();
  war.Run(5);
  EXPECT_EQ(war.Beam(), held);
  wreck(*war.Map().cannonMotor[5]);
  EXPECT_GT(war.Beam(), held);
  push();

  wreck(*war.Map().oriMotor[1]);
  EXPECT_EQ(war.Winner(), redTeam);
  EXPECT_TRUE(war.Reported("DiedRecords").empty());
}

TEST(WholeWar, EveryOtherEndIsReportedOnce) {
  using Cause = void (*)(War&, const ScriptedPlayer&);
  // MaxRound belongs to this war's own ServerData, so the limit of 3 does not leak into the next
  // case.
  const Cause roundLimit = [](War& war, auto&) { war.Data().MaxRound.fill(3); };
  const Cause desertion = [](War&, auto& red) { red.Disconnect(); };
  const Cause order = [](War& war, auto&) { war.Send("ForceEndTime"); };
  const Cause redOre = [](War& war, auto&) { war.Strike(*war.Map().oriMotor[0], blueTeam, 1e6f); };
  // Running out of rounds gives 2 in a LandWar but 3 in a LandCaravan, while a forced end gives 3
  // in both. The loss of an ore ends the war without an ObsWarOver notice.
  const struct {
    GameMode mode;
    Cause cause;
    int whowin;
    std::optional<WarOverCode> notice;
  } cases[] = {
      {GameMode::LandWar, roundLimit, 2, WarOverCode::RoundLimit},
      {GameMode::LandWar, desertion, 2, WarOverCode::AttackerAbandoned},
      {GameMode::LandWar, order, 3, WarOverCode::LandWarOver},
      {GameMode::LandWar, redOre, 2, std::nullopt},
      {GameMode::LandCaravan, roundLimit, 3, WarOverCode::RoundLimit},
      {GameMode::LandCaravan, order, 3, WarOverCode::LandCaravanOver},
      {GameMode::LandCaravan, redOre, 2, std::nullopt},
  };
  for (int land = 1; const auto& c : cases) {
    SCOPED_TRACE(land);
    // The land goes up with each case, so the LandWar rows run on 1 to 4 and the LandCaravan rows
    // on 5 to 7. The trace above must come first, while it still holds this case's number.
    War war(c.mode, land++);
    // In this order, neither has the number of its team for a tag.
    const ScriptedPlayer& blue = war.Enlist(blueTeam);
    const ScriptedPlayer& red = war.Enlist(redTeam);
    // Both riders are in before the cause strikes: red is the one who may desert, and blue stays
    // to receive the notice.
    c.cause(war, red);
    EXPECT_EQ(war.Winner(120), c.whowin);
    const auto notices = blue.FromReferee().All<referee_message::ObsWarOver>();
    ASSERT_EQ(notices.size(), c.notice ? 1U : 0U);
    if (c.notice) {
      EXPECT_EQ(notices[0].code, c.notice);
    }
  }
}

// With nobody connected, a battle server naps over the frames in which no routine waits. A war that
// everybody has left still runs its rounds, and ends as the attackers' absence ends it.
TEST(WholeWar, AWarThatEverybodyHasLeftStillEnds) {
  War war;
  war.Enlist(redTeam).Disconnect();
  war.Run(1);
  const int most = 300 * net::NetworkManager::ticksPerSecond;
  for (int tick = 0; tick < most && war.Reported("GameOutcome").empty(); ++tick) {
    // Skipping a frame when no routine waits imitates the nap, so a war that relied on per-frame
    // work alone to end would fail here. Each pass counts as one tick towards the 300 seconds.
    if (war.server.Routines().Empty()) {
      war.server.SkipFrames(1);
    } else {
      war.Step();
    }
  }
  ASSERT_EQ(war.Reported("GameOutcome").size(), 1U) << "round " << war.Referee().rounds.Round();
  EXPECT_EQ(war.Reported("GameOutcome")[0].Int("whowin"), blueTeam);
}

TEST(WholeWar, NeitherAnotherReadyReportNorALateJoinerChangesAFighter) {
  War war;
  const ScriptedPlayer& red = war.Enlist(redTeam);
  war.RunUntil([&] { return war.Referee().rounds.Round() == 1; });
  red->specials.itemData[0] = item::iceBomb;
  war.Do(red, motor::useItem{0}, motor::ImReady{});
  // SP is sampled after the second ready report. The round must still be 1 when it is compared,
  // because a new round brings SP of its own.
  const float sp = red->spEnergy;

  const ScriptedPlayer& blue = war.Enlist(blueTeam);
  ASSERT_EQ(war.Referee().rounds.Round(), 1);
  EXPECT_EQ(red->spEnergy, sp);
  // Without them its clock would stay hidden and its wind at nought until the next round.
  war.Step(2);
  const auto round = blue.FromReferee().Last<referee_message::RoundTarget>();
  EXPECT_EQ(round.Round, 1);
  EXPECT_EQ(round.windDirect, red.FromReferee().Last<referee_message::AssignWind>().windDirect);
  // The last aim that red heard still has the throwing range, so the second report did not undo
  // the item.
  EXPECT_EQ(red.Heard().Last<presentation::OAngleAction>().aim.range, war.Data().ThrowRange);
}

TEST(WholeWar, ACaravanIsStolenAndDeliveredOnce) {
  War war(GameMode::LandCaravan);
  const ScriptedPlayer& rider = war.Enlist(redTeam);
  Object& map = war.Map().GetObject();

  war.WalkTo(rider, map.Part("treasury").position.x);
  war.RunUntil([&] { return rider->war.igotCaravan; }, 7);
  war.Step(2);
  EXPECT_EQ(rider.Heard().Last<motor::SNotice>().type, NoticeType::CaravanTaken);
  EXPECT_FLOAT_EQ(rider->legs.landSpeed, war.Data().MountSpeed[mount::horse] - 0.25f);

  // Passing through is not enough.
  const float depot = map.Part("depot").position.x;
  war.WalkTo(rider, depot - 5);
  war.Run(7);
  EXPECT_TRUE(war.Reported("SubmitCaravan").empty());

  war.WalkTo(rider, depot);
  // The long wait covers the stay that a delivery needs and leaves time for a wrong second one to
  // show up.
  war.Run(20);
  ASSERT_EQ(war.Reported("SubmitCaravan").size(), 1U);
  EXPECT_EQ(war.Reported("SubmitCaravan")[0].Text("cid"), rider.cid);
  EXPECT_FALSE(rider.Heard().Last<motor::ShowOffload>().show);
}

TEST(WholeWar, OnlyAMountedAttackerStealsAndNothingThrownOffIsDelivered) {
  War war(GameMode::LandCaravan);
  const ScriptedPlayer& walker = war.Enlist(redTeam, mount::none);
  const ScriptedPlayer& guard = war.Enlist(blueTeam);
  const ScriptedPlayer& rider = war.Enlist(redTeam);
  Object& map = war.Map().GetObject();
  // All three stand on the same spot for the same 7 seconds, so only mount and team can explain
  // who gets the caravan.
  for (const auto* player : {&walker, &guard, &rider})
    war.Put(*player, map.Part("treasury").position.x);
  war.Run(7);
  EXPECT_FALSE(walker->war.igotCaravan || guard->war.igotCaravan);
  EXPECT_EQ(walker.Heard().Last<motor::SNotice>().type, NoticeType::MountNeeded);
  ASSERT_TRUE(rider->war.igotCaravan);

  war.Put(rider, map.Part("depot").position.x);
  // The load is thrown off soon after arrival, and the 7 seconds that follow must not count as a
  // delivery.
  war.Do(rider, motor::OffLoadCaravan{});
  war.Run(7);
  EXPECT_TRUE(war.Reported("SubmitCaravan").empty());
}

}  // namespace
}  // namespace craterwind::battle_rules
