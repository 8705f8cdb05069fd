// One frame of the real battle screen, with six fighters who walk and shoot.
#include <chrono>

#include <benchmark/benchmark.h>

#include "desktop/paint/fonts.h"
#include "desktop/paint/painter.h"
#include "engine/draw/drawable.h"
#include "tests/battle_client/battle_game.h"
#include "tests/support/tactician.h"

namespace craterwind {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Vec2 window{1280, 720};
constexpr int frames = 1800;

// The backend, the battle server and the other clients run too, so only this client's share of each
// step is counted.
class SixFighters {
 public:
  SixFighters() {
    const std::array players{&watcher, &game.NewPlayer("Bertram"), &game.NewPlayer("Cleopatra")};
    practice::BattleOrder order{.bots = {.count = 3}};
    for (const test::Client* player : players) order.teams[0].push_back(&player->Character());
    game.Order(watcher, order);
    game.WaitForPlay(watcher);
    for (test::Client* player : players) {
      game.FighterOf(*player).GetObject().Add<test::Tactician>(ScreenOf(*player).myMotorRb,
                                                               test::Skill{.aimError = 0.1f});
    }
    game.timeStep = [this](const Runtime& runtime, Clock::duration spent) {
      if (&runtime == &watcher.GetRuntime()) logic = spent;
    };
  }

  // The time of the logic and of building the draw list.
  Clock::duration Frame() {
    game.Step();
    const auto start = Clock::now();
    list.clear();
    DrawFrame(watcher.GetRuntime(), window, list);
    return logic + (Clock::now() - start);
  }

  DrawList list;

 private:
  test::BattleGame game;
  test::Client& watcher = game.NewPlayer("Adaline");
  Clock::duration logic{};
};

void BattleScreenFrame(benchmark::State& state) {
  const bool painted = state.range(0) != 0;
  SixFighters battle;
  desktop::Painter painter(std::make_shared<desktop::Fonts>());
  for (auto _ : state) {
    const Clock::duration built = battle.Frame();
    const auto start = Clock::now();
    if (painted) painter.Paint(battle.list, window);
    state.SetIterationTime(std::chrono::duration<double>(built + (Clock::now() - start)).count());
  }
}
BENCHMARK(BattleScreenFrame)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace craterwind
