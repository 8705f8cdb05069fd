// The battle server's ticks under the real rules, with scripted players on an in-memory network.
#include <array>
#include <vector>

#include "bench/bare_step.h"
#include "bench/figures.h"
#include "bench/gauges.h"
#include "tests/support/scripted_battle.h"

namespace craterwind::bench {
namespace {

using battle_rules::blueTeam;
using battle_rules::redTeam;

constexpr std::array weapons{1, 5, 7, 12, 3, 8, 2};

// Lets the players fight, and times the server's frames from among those of the rig. The time
// includes the players' thinking, which runs on the server.
class Fight final : public Tracked {
 public:
  explicit Fight(test::ScriptedBattle& battle) : battle(battle) {
    for (const auto& player : battle.players) player.LeaveToTactician();
    battle.server.Every(Phase::Send, this, [this] { end = ThreadSeconds(); });
  }

  // Returns its seconds. Everyone is healed first, so that all fight on.
  double Tick() {
    for (const auto& fighter : battle.Referee().roster.motorRb) {
      if (fighter && !fighter->isDead) fighter->Life = fighter->stats.HpStat;
    }
    const double start = ThreadSeconds();
    battle.Step();
    return end - start;
  }

 private:
  test::ScriptedBattle& battle;
  double end = 0;
};

// Two minutes in which six fighters walk, fire and dig.
Figures ArenaTick() {
  constexpr int ticks = 120 * 30;
  constexpr int ticksPerBareStep = 30;
  test::ScriptedBattle battle({.map = 1, .players = 6, .battleType = 1});
  for (int tag = 1; tag <= 6; ++tag) {
    battle.Add(test::StarterLoadout(tag <= 3 ? redTeam : blueTeam, tag, At(weapons, tag - 1)));
  }
  battle.Begin();

  Fight fight(battle);
  double whole = 0;
  double ownStep = 0;
  double bareStep = 0;
  for (int tick = 0; tick < ticks; ++tick) {
    whole += fight.Tick();
    ownStep += OwnStepSeconds(battle.server);
    if (tick % ticksPerBareStep != 0) continue;
    bareStep += ticksPerBareStep * BareStepSeconds(battle.server);
  }
  if (battle.Referee().roster.PlayersAlive() < 6) Fail("not all six fought to the end");
  return {{"arenaTick", 1000 * whole / ticks},
          {"overBareStep", whole / bareStep},
          {"overOwnStep", whole / ownStep}};
}
CRATERWIND_BENCHMARK(ArenaTick);

// A minute of a land war, with both sides drawn up before the wall and the beam between them.
double WarTickMilliseconds(int fighters) {
  constexpr int ticks = 60 * 30;
  test::ScriptedBattle battle({.mode = battle_protocol::GameMode::LandWar, .players = fighters});
  for (int number = 0; number < fighters; ++number) {
    const int team = redTeam + number % 2;
    const std::string cid = fmt::format("p{}", number);
    const auto loadout = test::StarterLoadout(team, team, At(weapons, number % 7));
    battle.players.emplace_back(battle.server, battle.Join(cid, loadout), cid);
  }
  battle.Begin();
  battle.Run(4);
  for (int number = 0; const auto& player : battle.players) {
    const float fromBeam = 7 + 0.4f * static_cast<float>(number++);
    player->legs.PlaceAt({14 + (player->Team() == redTeam ? -fromBeam : fromBeam), -1.5f});
    player->stats.HpStat *= 100;  // or twenty shots in one tick would fell it
  }

  Fight fight(battle);
  double spent = 0;
  for (int tick = 0; tick < ticks; ++tick) spent += fight.Tick();
  return 1000 * spent / ticks;
}

// Each size is run three times, taking turns, so that a passing load on the machine moves one run
// of each and not the ratio.
Figures WarTick() {
  constexpr int runs = 3;
  std::array<std::vector<double>, 3> times;
  for (int run = 0; run < runs; ++run) {
    for (int size = 0; size < 3; ++size) At(times, size).push_back(WarTickMilliseconds(10 << size));
  }
  const double ten = Median(times[0]);
  const double twenty = Median(times[1]);
  const double forty = Median(times[2]);
  return {{"warTick10", ten},
          {"warTick20", twenty},
          {"warTick40", forty},
          {"warGrowth20", twenty / ten},
          {"warGrowth40", forty / twenty}};
}
CRATERWIND_BENCHMARK(WarTick);

}  // namespace
}  // namespace craterwind::bench
