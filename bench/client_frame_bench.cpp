// Frames of the real battle screen, with six players who walk and shoot. The backend, the battle
// server and the other clients run too, but only one client's share is counted.
#include "bench/figures.h"
#include "bench/gauges.h"
#include "bench/live_game.h"
#include "desktop/paint/painter.h"
#include "engine/draw/drawable.h"
#include "tests/support/tactician.h"

namespace craterwind::bench {
namespace {

constexpr int frames = 30 * 60;
constexpr int framesAtFullHd = 10 * 60;

Figures BattleFrame() {
  test::BattleGame game;
  const std::vector<test::Client*> players = NewPlayers(game, 6);
  test::Client& watcher = *players.front();
  game.Order(watcher, ThreeAgainstThree(players));
  game.WaitForPlay(watcher);
  for (test::Client* player : players) {
    game.FighterOf(*player).GetObject().Add<test::Tactician>(ScreenOf(*player).myMotorRb,
                                                             test::Skill{.aimError = 0.1f});
  }

  double logic = 0;
  game.stepRuntime = [&](Runtime& runtime) {
    const double spent = ThreadSecondsOf([&] { runtime.Step(); });
    if (&runtime == &watcher.GetRuntime()) logic += spent;
  };
  desktop::Painter painter(std::make_shared<desktop::Fonts>());
  DrawList list;
  const auto meanPainting = [&](Vec2 window, int count) {
    watcher.Service<Input>().window = window;
    double painting = 0;
    for (int frame = 0; frame < count; ++frame) {
      game.Step();
      list.clear();
      logic += ThreadSecondsOf([&] { DrawFrame(watcher.GetRuntime(), window, list); });
      painting += ThreadSecondsOf([&] { painter.Paint(list, window); });
    }
    return 1000 * painting / count;
  };
  return {{"paint720", meanPainting({1280, 720}, frames)},
          {"paint1080", meanPainting({1920, 1080}, framesAtFullHd)},
          {"frameLogic", 1000 * logic / (frames + framesAtFullHd)}};
}
CRATERWIND_BENCHMARK(BattleFrame);

}  // namespace
}  // namespace craterwind::bench
