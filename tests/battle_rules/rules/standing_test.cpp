/*
 * Covers the rules that decide how fighters and battles stand: who has won, what stats monsters
 * and bots receive, and how timed effects run out. Verdicts are checked as a table of standings,
 * since the mode changes what the same survivors mean. The timers are advanced by hand, so no real
 * time passes.
 */
#include <vector>

#include <gtest/gtest.h>

#include "battle_rules/rules/outcome.h"
#include "battle_rules/rules/stats.h"
#include "battle_rules/rules/timers.h"

namespace craterwind::battle_rules {
namespace {

TEST(Outcome, IsJudgedByModeAndSurvivors) {
  using enum GameMode;
  using enum Winner;
  using enum battle_protocol::WarOverCode;
  // Reaching the round limit overrides survivors. It leaves nobody as winner in the default mode
  // and in LandCaravan, but gives Adventure and LandWar to team 2. A royal battle names its last
  // survivor instead of a team. An escort is lost without living friends, even with three of team
  // 1 alive.
  const std::pair<Standing, Verdict> cases[] = {
      {{.team1Alive = 1}, {Team1}},
      {{.team2Alive = 2}, {Team2}},
      {{}, {Nobody}},
      {{.team1Alive = 1, .outOfRounds = true}, {Nobody, 0, RoundLimit}},
      {{.royal = true, .team2Alive = 1, .lastSurvivor = 5}, {Nobody, 5}},
      {{.royal = true, .lastSurvivor = 5, .outOfRounds = true}, {Nobody, 0, RoundLimit}},
      {{.mode = Adventure, .team1Alive = 1}, {Team1}},
      {{.mode = Adventure}, {Team2}},
      {{.mode = Adventure, .team1Alive = 1, .outOfRounds = true}, {Team2, 0, RoundLimit}},
      {{.mode = Adventure, .escort = true, .team1Alive = 3}, {Team2}},
      {{.mode = Adventure,
        .escort = true,
        .friendsAlive = 1,
        .team1Alive = 1,
        .WinPortalCon = true},
       {Team1}},
      {{.mode = LandWar, .outOfRounds = true}, {Team2, 0, RoundLimit}},
      {{.mode = LandWar, .attackersGone = true}, {Team2, 0, AttackerAbandoned}},
      {{.mode = LandCaravan, .outOfRounds = true}, {Nobody, 0, RoundLimit}},
  };
  for (int row = 0; const auto& [standing, verdict] : cases) {
    EXPECT_EQ(Judge(standing), verdict) << "row " << row;
    ++row;
  }
}

TEST(Stats, MonsterLevelsCompoundButSpareAgility) {
  const Stats stats = MonsterStats(3);
  // 200 * 1.1 * 1.1 * 1.1 = 266.2; adding a tenth of 200 three times would give only 260.
  EXPECT_FLOAT_EQ(stats.HpStat, 266.2f);
  EXPECT_EQ(stats.AgilityStat, 3200);
  EXPECT_EQ(stats.SpStat, 320);
}

TEST(Stats, BotsAreThePlayersMeanScaledByTheirTier) {
  const ServerData data{.DeductBot = {1, 2, 3, 4, 5, 6}};
  BotStatPool pool;
  pool.Add({.HpStat = 100, .AgilityStat = 9000, .SpStat = 900});
  pool.Add({.HpStat = 300});
  // The mean life of 100 and 300 is 200. Levels 0 and 5 use the first factor, 6 the second (400)
  // and 11 the third (600). Level 50 still takes the last factor, 6, but 51 falls back to the
  // first.
  for (const auto& [level, hp] :
       {std::pair{0, 200}, {5, 200}, {6, 400}, {11, 600}, {50, 1200}, {51, 200}}) {
    const Stats bot = pool.BotStats(data, level);
    EXPECT_EQ(bot.HpStat, hp) << level;
    EXPECT_EQ(bot.SpStat, 300);
  }
}

TEST(Timers, ARepeatedPoisonKeepsTheWorseOfEachValue) {
  DamageOverTime poison;
  poison.Apply(10, 3);
  poison.Apply(5, 8);
  EXPECT_EQ(poison.amount, 10);
  EXPECT_EQ(poison.time.Left(), 8);

  // Once the time has run out the old amount of 10 must not linger, or a later, weaker poison
  // would be raised to it.
  EXPECT_TRUE(poison.time.Advance(8));
  poison.Apply(2, 1);
  EXPECT_EQ(poison.amount, 2);
}

TEST(Timers, ACoolDownCountsWholeSecondsToZero) {
  CoolDown coolDown;
  coolDown.Start(3);
  std::vector<float> beeps;
  // Three seconds take 12 ticks of 0.25. The remaining 8 check that an expired cool-down stays
  // ready and does not beep again.
  for (int tick = 1; tick <= 20; ++tick) {
    if (coolDown.Advance(0.25f)) beeps.push_back(coolDown.Left());
    EXPECT_EQ(coolDown.Ready(), tick >= 12);
  }
  EXPECT_EQ(beeps, (std::vector<float>{2, 1, 0}));
}

}  // namespace
}  // namespace craterwind::battle_rules
