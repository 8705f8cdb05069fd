#include <algorithm>
#include <array>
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

// The fighters are healed so that all go on. The time includes the thinking of their scripted
// players.
void Measure(benchmark::State& state, test::ScriptedBattle& battle) {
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

// Two minutes in which six fighters walk, fire and dig.
void ServerTickWithSixFighting(benchmark::State& state) {
  test::ScriptedBattle battle(
      {.map = static_cast<int>(state.range(0)), .players = 6, .battleType = 1});
  for (int tag = 1; const int weapon : {1, 5, 7, 12, 3, 8}) {
    battle.Add(test::StarterLoadout(tag <= 3 ? redTeam : blueTeam, tag, weapon));
    ++tag;
  }
  battle.Begin();
  Measure(state, battle);
}
BENCHMARK(ServerTickWithSixFighting)
    ->Arg(1)
    ->Arg(6)
    ->Iterations(120 * 30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A minute of a land war, with both sides drawn up before the wall and the beam between them.
void ServerTickInAWar(benchmark::State& state) {
  constexpr std::array weapons{1, 5, 7, 12, 3, 8, 2};
  const auto fighters = static_cast<int>(state.range(0));
  test::ScriptedBattle battle({.mode = GameMode::LandWar, .players = fighters});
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
  Measure(state, battle);
}
BENCHMARK(ServerTickInAWar)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Iterations(60 * 30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace craterwind::battle_rules
