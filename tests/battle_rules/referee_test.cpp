/*
 * Plays scripted battles from the first ready call to the reported outcome, and checks the
 * referee's rules on the way: opening, rounds, beams, leaving, hits, bots, adventures and moving
 * ground. A test adds its players, gets the battle going, then sends commands or changes the
 * server's state directly. Nothing happens until the clock is moved: Step counts ticks, while Run
 * and the limits of RunUntil and AwaitOutcome are in seconds. Results are read from three places:
 * the state on the server, the messages that a player heard, and the reports such as GameOutcome.
 */
#include "battle_rules/map/map_connector.h"
#include "battle_rules/map/ship_motor.h"
#include "battle_server/lobby_client.h"
#include "net/multiplayer/server_manager.h"
#include "tests/battle_rules/duel.h"

namespace craterwind::battle_rules {
namespace {

namespace message = referee_message;
using battle_protocol::WarOverCode;

// The blow is far above the life of whoever is killed here, and takes the ordinary damage path
// with no shooter. Run the clock afterwards, so that the referee can act on the death.
void Kill(const Ref<MotorRB>& fighter) { fighter->CurseDmgCall(1e7f, Curse::Hazard); }

TEST(Opening, LoadsOnceAllAreReadyOrSoonAfterTheFirst) {
  // Without blue's call, red sends its own twice: a repeated one must not pass for the second
  // player's.
  for (const bool bothReady : {true, false}) {
    ScriptedBattle battle({.map = 1});
    ScriptedPlayer& red = battle.Add(Red());
    ScriptedPlayer& blue = battle.Add(Blue());
    battle.RunUntil([&] { return red.Fighter() && blue.Fighter(); });
    battle.Step(2);
    red.Send(motor::ImReady{});
    (bothReady ? blue : red).Send(motor::ImReady{});
    const double start = battle.server.Now();

    battle.RunUntil([&] { return red.FromReferee().Count<message::GameStart>() > 0; });
    // Hearing from only one of the two costs three seconds more, 16 instead of 13.
    EXPECT_NEAR(battle.server.Now() - start, bothReady ? 13 : 16, 0.2);
    EXPECT_EQ(red.FromReferee().Count<message::localgamemanager>(), 1);
    EXPECT_EQ(red.FromReferee().Count<message::GameCountDown>(), 10);
    // GameStart does not free the fighters yet; the lock is still on when it arrives.
    EXPECT_TRUE(red->LockPlayer);
    EXPECT_FALSE(blue->legs.FacingRight());
  }
}

// The other player's client takes its time to load the battle, and then comes, or never does.
TEST(Opening, WaitsAWhileForAPlayerWhoIsStillLoading) {
  for (const bool comes : {true, false}) {
    ScriptedBattle battle({.map = 1});
    ScriptedPlayer& red = battle.Add(Red());
    test::TestRuntime& slow = battle.Verify("p5", Blue());
    // The slow client joins by hand and gets one tick before it is held, since the test needs it
    // held between joining and loading.
    slow.Service<battle_server::LobbyClient>().JoinRoom(ScriptedBattle::lobbyId,
                                                        ScriptedBattle::roomPassword);
    battle.Step(1);
    battle.Hold(slow, true);
    battle.RunUntil([&] { return !!red.Fighter(); });
    battle.Step(2);
    red.Send(motor::ImReady{});
    battle.Run(8);
    // Both fighters stood ready in the test above, and one call was enough. Here blue has no
    // fighter yet, so eight seconds after red's call the loading has still not been ordered.
    EXPECT_EQ(red.FromReferee().Count<message::localgamemanager>(), 0);
    if (!comes) {
      // Once the wait is over, the side that is there wins without a fight.
      EXPECT_EQ(battle.AwaitOutcome(20).Int("whowin"), 1);
      continue;
    }

    battle.Hold(slow, false);
    // Add did not make this player, so it is put on the list by hand, under the same id that
    // Verify was given.
    ScriptedPlayer& blue = battle.players.emplace_back(battle.server, slow, "p5");
    battle.RunUntil([&] { return !!blue.Fighter(); });
    battle.Step(2);
    blue.Send(motor::ImReady{});
    battle.RunUntil([&] { return battle.Referee().rounds.Round() > 0; });
    EXPECT_EQ(blue.FromReferee().Count<message::BlackOff>(), 1);
    EXPECT_FALSE(blue->LockPlayer);
    EXPECT_TRUE(battle.Reported("GameOutcome").empty());
  }
}

// Later still, the battle has begun without it: it is shown the battle and set free all the same.
TEST(Opening, APlayerWhoComesAfterTheStartJoinsIn) {
  // Bots fill the other side, so the battle can start while one of the red players is missing.
  ScriptedBattle battle({.map = 5, .players = 4, .bots = 2, .botId = 2});
  ScriptedPlayer& red = battle.Add(Red());
  test::TestRuntime& slow = battle.Verify("p1", StarterLoadout(redTeam, 1));
  slow.Service<battle_server::LobbyClient>().JoinRoom(ScriptedBattle::lobbyId,
                                                      ScriptedBattle::roomPassword);
  battle.Step(1);
  battle.Hold(slow, true);
  battle.RunUntil([&] { return !!red.Fighter(); });
  battle.Step(2);
  red.Send(motor::ImReady{});
  battle.RunUntil([&] { return battle.Referee().gameState == GameState::Running; }, 40);

  // Both are hurt before the late player comes. With full bars, the checks of hp further down
  // would pass even if it had been told nothing but the maximum.
  red->CurseDmgCall(500, Curse::Hazard);
  const Ref<MotorRB> bot = battle.Referee().roster.emotorRb.front();
  bot->CurseDmgCall(300, Curse::Hazard);
  // Reports a blast straight to the referee, which digs a crater at a known x without a shot
  // having to fly there.
  const auto dig = [&](float x) {
    battle.Referee().BulletCollision({.shot = {.WeaponId = 1}, .position = {x, -2}});
  };
  dig(-5);
  dig(5);
  battle.Run(3);
  battle.Hold(slow, false);
  ScriptedPlayer& late = battle.players.emplace_back(battle.server, slow, "p1");
  battle.RunUntil([&] { return !!late.Fighter(); });
  // The third crater is dug once the late fighter exists, so it must arrive as an ordinary
  // explosion and not among the earlier ones.
  dig(0);
  // The round under way comes without its opening, which would replay on the others' screens.
  battle.RunUntil([&] { return late.FromReferee().Count<message::RoundTarget>() > 0; }, 3);
  // One message has to bring what red heard in three: the round from TimerStart, the count from
  // TimerBeep and the wind from AssignWind.
  const auto round = late.FromReferee().Last<message::RoundTarget>();
  EXPECT_EQ(round.Round, red.FromReferee().Last<message::TimerStart>().Round);
  EXPECT_EQ(round.gameCountDown, red.FromReferee().Last<message::TimerBeep>().gameCountDown);
  EXPECT_EQ(round.windForce, red.FromReferee().Last<message::AssignWind>().windForce);
  EXPECT_EQ(round.windDirect, red.FromReferee().Last<message::AssignWind>().windDirect);
  // Two directions left at zero would also be equal, so the comparison above needs a wind that
  // really has one.
  EXPECT_GT(round.windDirect, 0);
  EXPECT_EQ(red.FromReferee().Count<message::RoundTarget>(), 0);
  battle.Run(2);
  EXPECT_EQ(late.FromReferee().Count<message::BlackOffTarget>(), 1);
  EXPECT_EQ(late.Heard().Count<motor::ItemDistibution>(), 1);
  EXPECT_FALSE(late->LockPlayer);
  // With the SP of the round that it joins, or everything that it tries is refused until the next.
  EXPECT_EQ(late->spEnergy, late->stats.SpStat);
  EXPECT_EQ(late.Heard().Last<presentation::SpUsed>().sp.current, late->stats.SpStat);
  // It was not there when the others' bars were handed out: a hurt one would show as unhurt.
  EXPECT_EQ(late.HeardOf(*red.Fighter()).Last<presentation::PlayerStartStat>().hp.current,
            red->Life);
  EXPECT_EQ(late.HeardOf(*bot).Last<presentation::PlayerStartStat>().hp.current, bot->Life);
  // The craters dug before it came are told to it alone, and those after to all, once each.
  const auto before = late.FromReferee().All<message::CraterTarget>();
  // An ASSERT, because the next line reads the second element. The craters come in the order of
  // digging, -5 and then 5.
  ASSERT_EQ(before.size(), 2U);
  EXPECT_EQ(before[1].posx, 5);
  EXPECT_EQ(late.FromReferee().Count<message::ExplosionCallObs>(), 1);
  EXPECT_EQ(red.FromReferee().Count<message::CraterTarget>(), 0);
}

TEST(Opening, ABattleWithoutOpponentsEndsBeforeItStarts) {
  ScriptedBattle battle({.map = 1, .players = 1});
  ScriptedPlayer& red = battle.Add(Red());
  battle.RunUntil([&] { return !!red.Fighter(); });
  battle.Step(2);
  red.Send(motor::ImReady{});

  // Red wins for want of an opponent, and the five further seconds show that no start follows the
  // outcome.
  EXPECT_EQ(battle.AwaitOutcome(10).Int("whowin"), 1);
  battle.Run(5);
  EXPECT_EQ(red.FromReferee().Count<message::GameStart>(), 0);
}

TEST(Opening, DoesNotUnlockWhoeverDiedBeforeTheStart) {
  ScriptedBattle battle({.map = 1, .players = 3});
  ScriptedPlayer& unlucky = battle.Add(Red());
  ScriptedPlayer& mate = battle.Add(StarterLoadout(redTeam, 1));
  battle.Add(Blue());
  // Waits for all three fighters, so that the one to be killed is sure to exist.
  battle.RunUntil([&] { return mate.Fighter() && battle.Referee().roster.PlayerSpawn() == 3; });
  battle.Step(2);
  mate.Send(motor::ImReady{});
  // Nine of the ten counts have been heard, so the death falls just before the fighters are set
  // free.
  battle.RunUntil([&] { return mate.FromReferee().Count<message::GameCountDown>() == 9; });
  Kill(unlucky.Fighter());
  // The mate's release marks the moment when the lock would have come off the dead player as well.
  battle.RunUntil([&] { return !mate->LockPlayer; });
  EXPECT_TRUE(unlucky->LockPlayer);
}

TEST(Rounds, EachRefillsSpAndTurnsWhatWasLeftIntoPower) {
  Duel duel;
  duel.Do(duel.red, motor::WalkLeft{});
  duel.Run(1);
  duel.Do(duel.red, motor::WalkStopR{});
  // Walking is charged about ten times a second, so one second costs 10 * WalkCost of the 300. One
  // charge more or less is allowed, as the stop may arrive on either side of a tick.
  EXPECT_NEAR(duel.red->spEnergy, 300 - 10 * duel.Data().WalkCost, duel.Data().WalkCost);
  duel.RunUntil([&] { return duel.red.FromReferee().Count<message::TimerStart>() == 2; }, 15);

  EXPECT_EQ(duel.red.FromReferee().Count<message::TimerBeep>(), 15);
  EXPECT_EQ(duel.red.FromReferee().Count<message::AssignWind>(), 2);
  EXPECT_EQ(duel.red->spEnergy, 300);
  // Blue did nothing, so its whole SP was left over, and that is worth 0.2 of power.
  EXPECT_FLOAT_EQ(duel.blue->specials.PowS(), 0.2f);
}

TEST(Rounds, TheLimitGivesOneOutcomeEvenWithADeathOnTop) {
  Duel duel;
  // The limit is lowered before the second round begins, so reaching that round already ends the
  // battle.
  duel.Data().MaxRound[1] = 2;
  duel.RunUntil([&] { return duel.Referee().rounds.Round() == 2; });
  duel.Run(1);
  // The death comes a second after the limit was reached. Were it judged anew, red would win with
  // 1 or a second outcome would follow; the limit's 3 must stand alone.
  Kill(duel.blue.Fighter());

  EXPECT_EQ(duel.AwaitOutcome().Int("whowin"), 3);
  duel.Run(10);
  EXPECT_EQ(duel.Reported("GameOutcome").size(), 1U);
  EXPECT_EQ(duel.red.FromReferee().Last<message::ObsWarOver>().code, WarOverCode::RoundLimit);
  EXPECT_EQ(duel.red.FromReferee().Count<message::BlackOn>(), 1);
  // After the outcome the server lets everybody go.
  EXPECT_TRUE(duel.Referee().Server().Connections().empty());
}

TEST(Beams, TheClosingPairEndsABattleThatNobodyFights) {
  Duel duel;
  const float life = duel.red->Life;
  // Nobody acts, so the beams, which come after two and a half minutes, have to do the killing;
  // 200 seconds leave them time to close.
  duel.AwaitOutcome(200);
  // The deadly blow shows what it took: the life that was left, not the blow's own size.
  EXPECT_LE(duel.red.Heard().Last<presentation::DamageCurseHit>().damage, life);
  // Shows that the beams ended it and not the limit on rounds.
  EXPECT_LT(duel.Referee().rounds.Round(), duel.Data().MaxRound[1]);
  EXPECT_EQ(duel.Reported("DiedRecords").at(0).Text("killer"), "NoKiller");
}

TEST(Beams, TheMiddleOneYieldsToOneSideAndStandsBetweenTwo) {
  Duel duel;
  // A reference, so each later read gives the beam's place at that moment.
  const float& beam = duel.Referee().Map().BeamMiddle->position.x;
  duel.red->GetObject().position = {-2, 0};
  duel.Run(3);
  EXPECT_GT(beam, 1.5f) << "pushed until its zone has left the fighter";

  // A copy this time, to compare with after the beam has had fighters on both sides, two units
  // away from it each.
  const float pushedTo = beam;
  duel.red->GetObject().position = {beam - 2, 0};
  duel.blue->GetObject().position = {beam + 2, 0};
  // Long enough for the zones to be counted anew.
  duel.Run(50);
  EXPECT_EQ(beam, pushedTo);

  // Blue walks into the beam that now stands still, dies of it, and red wins.
  duel.Do(duel.blue, motor::WalkLeft{});
  EXPECT_EQ(duel.AwaitOutcome(10).Int("whowin"), 1);
}

TEST(Leaving, ADeadPlayerIsNotCountedTwice) {
  ScriptedBattle battle({.map = 1, .players = 3});
  ScriptedPlayer& fallen = battle.Add(Red());
  ScriptedPlayer& mate = battle.Add(StarterLoadout(redTeam, 1));
  ScriptedPlayer& blue = battle.Add(Blue());
  battle.Begin();
  // The fallen player dies first and then leaves. If both were taken off red's count of two, red
  // would have nobody left and the battle would end with the mate still alive.
  Kill(fallen.Fighter());
  fallen.Disconnect();
  battle.Run(20);
  EXPECT_EQ(battle.Referee().gameState, GameState::Running);
  EXPECT_EQ(mate.FromReferee().Last<message::PlayerQuit>().tag, 2);

  // A living player who leaves does count: blue's side is empty, so red wins.
  blue.Disconnect();
  EXPECT_EQ(battle.AwaitOutcome(4).Int("whowin"), 1);
}

// A shot counts once for its player when its blast reaches a foe, however many it reaches; on the
// shooter or a mate it counts nothing, unless every other fighter is a foe.
TEST(Ending, ReportsEachPlayersShotsThatHitAFoe) {
  for (const bool royal : {false, true}) {
    ScriptedBattle battle(
        {.map = 1, .players = 3, .battleType = royal ? battle_protocol::royalArena : 0});
    ScriptedPlayer& red = battle.Add(Red());
    ScriptedPlayer& mate = battle.Add(StarterLoadout(redTeam, 1));
    ScriptedPlayer& blue = battle.Add(Blue());
    battle.Begin();
    // A blast without a shooter has team 0, no fighter and an empty cid, so there is no player to
    // credit it to.
    const auto blast = [&](const ScriptedPlayer* shooter, const ScriptedPlayer& at) {
      battle.Referee().BulletCollision(
          {.shot = {.TeamId = shooter != nullptr ? (*shooter)->Team() : 0},
           .shooter = shooter != nullptr ? shooter->Fighter() : Ref<MotorRB>{},
           .shooterCid = shooter != nullptr ? shooter->cid : "",
           .position = at->BasePositionDamage()});
    };
    blast(&red, blue);
    blast(&red, red);
    blast(&red, mate);
    blast(&blue, red);
    blast(nullptr, blue);  // a hazard's
    // Blue is moved onto the mate, so that the next blast reaches both at once.
    blue->GetObject().position = mate->GetObject().position;
    blast(&red, mate);

    // Either kind of battle is over once these two have fallen, as only red is left.
    Kill(mate.Fighter());
    Kill(blue.Fighter());
    const net::Json outcome = battle.AwaitOutcome(10);
    // In teams red scores on blue and with the last blast: 2. In the royal arena the blast on the
    // mate counts too, which makes 3, and the last one still adds one though it reaches two foes.
    // Blue has its one hit on red in both.
    EXPECT_EQ(outcome.Find("hits")->Dump(),
              royal ? R"([{"cid":"p2","hits":3},{"cid":"p5","hits":1}])"
                    : R"([{"cid":"p2","hits":2},{"cid":"p5","hits":1}])");
  }
}

TEST(RoyalArena, TeamMatesAreFoesAndTheLastOneWins) {
  ScriptedBattle battle({.map = 1, .players = 3, .battleType = battle_protocol::royalArena});
  for (const int tag : {1, 2, 3}) battle.Add(StarterLoadout(redTeam, tag));
  battle.Begin();
  EXPECT_EQ(battle.players[2]->GetObject().tag, "Player3");
  // The middle beam keeps two sides apart, and here there are none.
  EXPECT_FALSE(battle.Referee().Map().BeamMiddle->Shown());

  // Two of the same team remain, and the battle must go on: a count by teams would have ended it,
  // or never begun it.
  Kill(battle.players[2].Fighter());
  battle.players[2].Disconnect();
  battle.Run(20);
  EXPECT_TRUE(battle.Reported("GameOutcome").empty());
  Kill(battle.players[0].Fighter());
  const net::Json outcome = battle.AwaitOutcome(4);
  // No team wins here, so whowin is 3 and whowinPlayer names the survivor, tag 2, who is
  // players[1].
  EXPECT_EQ(outcome.Int("whowin"), 3);
  EXPECT_EQ(outcome.Int("whowinPlayer"), 2);
  battle.Run(20);
  EXPECT_EQ(battle.Reported("GameOutcome").size(), 1U);
}

TEST(Bots, WaitForTheFirstRoundAndThenDefeatAnIdlePlayer) {
  ScriptedBattle battle({.map = 5, .players = 2, .bots = 3, .botLevel = 45, .botId = 2});
  ScriptedPlayer& red = battle.Add(Red());
  battle.Begin();
  const auto& bots = battle.Referee().roster.emotorRb;
  ASSERT_EQ(bots.size(), 3U);
  EXPECT_EQ(bots[2]->TagNumber(), 6);
  EXPECT_EQ(bots[0]->Life, 1000 * battle.server.Service<ServerData>().DeductBot[5]);
  // Begin has only just returned, and no bot may have set up a shot by then.
  EXPECT_EQ(red.HeardOf(*bots[0]).Count<presentation::OSetShoot>(), 0);

  // Red never sends a command, so the bots have to find and defeat it by themselves.
  EXPECT_EQ(battle.AwaitOutcome(120).Int("whowin"), 2);
}

// A lone player in the royal arena meets three bots: it wins only once all three have fallen, and
// loses when it falls first.
TEST(Bots, InTheRoyalArenaEveryBotMustFall) {
  for (const bool playerFalls : {false, true}) {
    ScriptedBattle battle(
        {.map = 5, .players = 2, .battleType = battle_protocol::royalArena, .bots = 3});
    ScriptedPlayer& red = battle.Add(Red());
    battle.Begin();
    // A copy of the list, so that bots[2] is still the third bot after the first two have fallen.
    const auto bots = battle.Referee().roster.emotorRb;
    ASSERT_EQ(bots.size(), 3U);
    Kill(bots[0]);
    Kill(bots[1]);
    battle.Run(8);
    EXPECT_TRUE(battle.Reported("GameOutcome").empty()) << playerFalls;
    Kill(playerFalls ? red.Fighter() : bots[2]);
    const net::Json outcome = battle.AwaitOutcome(8);
    // If the bots win, no player is named and the field stays 0.
    EXPECT_EQ(outcome.Int("whowinPlayer"), playerFalls ? 0 : red->TagNumber()) << playerFalls;
  }
}

TEST(Adventure, TheTutorialTeachesItsFourStepsInOrder) {
  ScriptedBattle battle({.mode = GameMode::Adventure, .map = 0, .players = 1});
  ScriptedPlayer& pupil = battle.Add(StarterLoadout(redTeam, 1));
  battle.Begin();
  // The commands follow the order of the lessons, first walking, then arming and firing. The walk
  // gets four seconds before the next command.
  pupil.Send(motor::WalkRight{});
  battle.Run(4);
  pupil.Send(motor::AddShell{});
  pupil.Send(motor::StartFire{});
  pupil.Send(motor::EndFire{0.5f});
  battle.Step(2);

  std::vector<int> steps;
  for (const auto& step : pupil.FromReferee().All<message::ShowTutorial>()) {
    steps.push_back(step.tutorial);
  }
  // Comparing the whole list also catches a step that is shown twice or skipped.
  EXPECT_EQ(steps, (std::vector{0, 1, 2, 3}));
}

TEST(Adventure, AClearedWaveBringsTheNextAndAFloaterFallsWhenItDies) {
  ScriptedBattle battle({.mode = GameMode::Adventure, .map = 2, .players = 1});
  battle.Add(StarterLoadout(redTeam, 1));
  battle.Begin();
  // A reference to the roster's own list, so after the first wave has died it gives the monsters
  // of the second.
  const auto& monsters = battle.Referee().roster.emotorRb;
  // The loop runs over a copy, because a death may change the list while it is being walked.
  for (const auto wave = monsters; const auto& monster : wave) Kill(monster);
  battle.Run(2);
  EXPECT_EQ(battle.Referee().spawner.CurrentWave(), 2);

  const Ref<MotorRB> floater = monsters.at(0);
  // It hangs at a height of 2 while alive; two seconds after its death it must be below 0.
  EXPECT_EQ(floater->GetObject().position.y, 2);
  Kill(floater);
  battle.Run(2);
  EXPECT_LT(floater->GetObject().position.y, 0);
  battle.Run(5);
  // The Ref turns empty once the monster's object has been removed from the scene.
  EXPECT_FALSE(floater);
  EXPECT_TRUE(battle.Reported("DiedRecords").empty());
}

TEST(Adventure, AnEscortIsLostWithTheFriend) {
  ScriptedBattle battle({.mode = GameMode::Adventure, .map = 5, .players = 1});
  battle.Add(StarterLoadout(redTeam, 1));
  battle.Begin();
  // The friend stands last in the list of fighters, behind the player, who is still alive when the
  // battle is lost.
  Kill(battle.Referee().roster.motorRb.back());
  EXPECT_EQ(battle.AwaitOutcome(4).Int("whowin"), 2);
}

TEST(Adventure, TheNavySailsTwoSecondsAfterTheLastWaveHasBoarded) {
  ScriptedBattle battle({.mode = GameMode::Adventure, .map = 8, .players = 1});
  battle.Add(StarterLoadout(redTeam, 1));
  battle.Begin();
  const ShipMotor& navy = *battle.server.GetWorld().FindByType<ShipMotor>();
  // Clears the waves one by one and leaves the last alive. The condition is read right after the
  // kills, so the two seconds below are counted from the moment the last wave is on.
  while (!battle.Referee().spawner.OnLastWave()) {
    battle.Run(3);
    for (const auto wave = battle.Referee().roster.emotorRb; const auto& monster : wave) {
      Kill(monster);
    }
  }
  // The two runs bracket the two seconds: still at 1.9, under way at 2.1.
  battle.Run(1.9f);
  EXPECT_EQ(navy.GroundSpeed(), 0);
  battle.Run(0.2f);
  EXPECT_NE(navy.GroundSpeed(), 0);
  battle.Run(4);
  // The last wave rides the ships, so all six must still be alive after four seconds of sailing.
  EXPECT_EQ(battle.Referee().roster.TeamAlive(blueTeam), 6) << "somebody fell overboard";
}

TEST(Hazards, SpikesHurtOnlyWhileTheyAreOut) {
  ScriptedBattle battle({.mode = GameMode::Adventure, .map = 6, .players = 1});
  ScriptedPlayer& player = battle.Add(StarterLoadout(redTeam, 1));
  battle.Begin();
  player->GetObject().position = battle.server.GetWorld().FindByName("Spikes")->position;
  // Life and its maximum are raised together, so that the player outlives every hit of the test.
  player->stats.HpStat = player->Life = 1e6f;
  // The monsters go first, as their blows could be counted among those of the spikes.
  for (const auto& monster : battle.Referee().roster.emotorRb) monster->GetObject().Destroy();
  battle.Run(2);
  player.Heard().Clear();
  battle.Run(16);
  // The player stands on the spikes for all sixteen seconds and is hurt just twice, so touching
  // them is not enough.
  EXPECT_EQ(player.Heard().Count<presentation::DamageCurseHit>(), 2);
}

TEST(Ships, CarryTheirRidersAndLetThemWalkAtTheirOwnPace) {
  ScriptedBattle battle({.map = 6});
  ScriptedPlayer& rider = battle.Add(StarterLoadout(redTeam, 1));
  battle.Add(Blue());
  battle.Begin();
  const Ref<Object> ship = battle.server.GetWorld().FindByName("Ship");
  // Places are measured from the ship, which takes its own movement out of every comparison below.
  const auto onDeck = [&] { return PlaceOf(rider).x - ship->position.x; };
  // Returns how far the rider got along the deck in half a second of walking. The two extra ticks
  // let the stop reach the server before the place is read.
  const auto walked = [&](auto walk) {
    const float from = onDeck();
    rider.Send(walk);
    battle.Run(0.5f);
    rider.Send(motor::WalkStopL{});
    battle.Step(2);
    return onDeck() - from;
  };
  // Half of the speed, because each walk lasts half a second.
  const float stride = rider->legs.landSpeed / 2;
  EXPECT_NEAR(walked(motor::WalkRight{}), stride, 0.1) << "at anchor";

  const float shipStart = ship->position.x;
  const float place = onDeck();
  battle.Run(3);
  // The ship must really have moved, here to the left, or the checks that follow would only repeat
  // the one at anchor.
  EXPECT_LT(ship->position.x, shipStart - 1);
  EXPECT_NEAR(onDeck(), place, 0.05);
  // Both directions are tried: if the ship's speed leaked into the walk, one stride would come out
  // longer and the other shorter.
  EXPECT_NEAR(walked(motor::WalkRight{}), stride, 0.1);
  EXPECT_NEAR(walked(motor::WalkLeft{}), -stride, 0.1);
}

}  // namespace
}  // namespace craterwind::battle_rules
