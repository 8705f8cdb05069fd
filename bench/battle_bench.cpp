#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "tests/support/scripted_battle.h"

namespace craterwind::battle_rules {
namespace {

using Clock = std::chrono::steady_clock;

// Times the battle server's own frames from among those of the rig: from its first phase to the
// end of its last, which sends to the clients.
class TickWatch final : public Tracked {
 public:
  explicit TickWatch(test::ScriptedBattle& battle) : battle(battle) {
    battle.server.Every(Phase::Send, this, [this] { end = Clock::now(); });
  }

  double Step() {
    const auto start = Clock::now();
    battle.Step();
    return std::chrono::duration<double>(end - start).count();
  }

 private:
  test::ScriptedBattle& battle;
  Clock::time_point end;
};

// Two minutes in which six fighters walk, fire and dig, and are healed so that all six go on. The
// time includes the thinking of their scripted players.
void ServerTickWithSixFighting(benchmark::State& state) {
  test::ScriptedBattle battle(
      {.map = static_cast<int>(state.range(0)), .players = 6, .battleType = 1});
  for (int tag = 1; const int weapon : {1, 5, 7, 12, 3, 8}) {
    battle.Add(test::StarterLoadout(tag <= 3 ? redTeam : blueTeam, tag, weapon));
    ++tag;
  }
  battle.Begin();
  for (const auto& player : battle.players) player.LeaveToTactician();

  TickWatch watch(battle);
  double slowest = 0;
  for (auto _ : state) {
    for (const auto& fighter : battle.Referee().roster.motorRb) {
      if (fighter && !fighter->isDead) fighter->Life = fighter->stats.HpStat;
    }
    const double seconds = watch.Step();
    slowest = std::max(slowest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["alive"] = battle.Referee().roster.PlayersAlive();
}
BENCHMARK(ServerTickWithSixFighting)
    ->Arg(1)
    ->Arg(6)
    ->Iterations(120 * 30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace craterwind::battle_rules
