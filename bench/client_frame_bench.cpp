// Frames of the real battle screen, with six players who walk and shoot. The backend, the battle
// server and the other clients run too, but only one client's share is counted.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "battle_server/screens/messages_canvas.h"
#include "bench/figures.h"
#include "bench/gauges.h"
#include "bench/live_game.h"
#include "desktop/paint/painter.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/frame_rate.h"
#include "engine/scene/world.h"
#include "session/user_account_manager.h"
#include "tests/support/journey.h"
#include "tests/support/tactician.h"

namespace craterwind::bench {
namespace {

constexpr int frames = 30 * 60;
constexpr int framesAtFullHd = 10 * 60;

// Where CRATERWIND_FRAME_HASHES names a file, a hash of each frame's pixels, a line a frame, so
// that two builds can be shown to paint the same frames. Reading a whole frame takes the caches,
// so the figures of a run that writes them are not to be compared.
class FrameHashes {
 public:
  explicit FrameHashes(const char* what) {
    if (const char* file = std::getenv("CRATERWIND_FRAME_HASHES")) {
      out.open(file, std::ios::app);
      out << what << '\n';
    }
  }

  void Add(const desktop::Bitmap& frame) {
    if (!out.is_open()) return;
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a, a pixel at a time
    for (int y = 0; y < frame.Height(); ++y) {
      const desktop::Pixel* row = frame.Row(y);
      for (int x = 0; x < frame.Width(); ++x) hash = (hash ^ row[x]) * 1099511628211u;
    }
    out << std::hex << hash << '\n';
  }

 private:
  std::ofstream out;
};

Figures BattleFrame() {
  test::BattleGame game;
  game.checkLayouts = false;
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

// The client's step while the battle's cover waits for the battle server, which here never
// answers: as the lobby's line shows beside it, and with the line out of sight from the start.
Figures CoverFrames() {
  constexpr int coverFrames = 10 * 60;
  const auto measure = [](bool linesHidden) {
    test::Journey game;
    game.checkLayouts = false;
    test::Client& ada = game.NewPlayer("Adaline");
    Runtime& runtime = ada.GetRuntime();
    World& world = runtime.GetWorld();
    Tracked hider;
    if (linesHidden) {
      world.sceneLoaded.Connect(&hider, [&world](Scene& scene) {
        if (scene.Name() != "MapRT") return;
        world.FindByType<battle_server::MessagesCanvas>()->GetObject().Hide();
      });
    }
    ada.Service<session::UserAccountManager>().GameMode = 1;
    world.Load("MapRT");
    ada.WaitForScene("MapRT");
    ada.Wait(1);
    if (!ada.Shows("LoadingScreen")) Fail("the battle's cover is not up");
    double spent = 0;
    game.stepRuntime = [&](Runtime& each) {
      const double seconds = ThreadSecondsOf([&] { each.Step(); });
      if (&each == &runtime) spent += seconds;
    };
    game.Wait(static_cast<float>(coverFrames) / 60);
    if (!ada.Shows("LoadingScreen")) Fail("the battle's cover was lifted");
    return 1000 * spent / coverFrames;
  };
  return {{"coverStep", measure(false)}, {"coverStepNoLine", measure(true)}};
}
CRATERWIND_BENCHMARK(CoverFrames);

// A screen that shows what it showed before, as the main loop meets it each frame: the runtime
// steps, the list is made, and the painter finds it the same as the one it painted. No screen of
// the game is still for long, as the title's clouds drift and its sails turn, so the title's list
// of one moment is offered again. Its share of a core at 60 frames a second.
Figures StillScreen() {
  constexpr int stillFrames = 10 * 60;
  test::Journey game;
  game.checkLayouts = false;
  test::Client& guest = game.StartClient();
  guest.WaitFor("Start");
  guest.Wait(3);
  Runtime& runtime = guest.GetRuntime();
  const auto fonts = std::make_shared<desktop::Fonts>();
  Figures figures;
  for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1440}}) {
    const Vec2 window{static_cast<float>(width), static_cast<float>(height)};
    runtime.Service<Input>().window = window;
    desktop::Painter painter(fonts);
    DrawList still;
    DrawFrame(runtime, window, still);
    do {
      painter.Paint(still, window);
    } while (painter.Provisional());
    DrawList list;
    double spent = 0;
    for (int frame = 0; frame < stillFrames; ++frame) {
      spent += ThreadSecondsOf([&] {
        runtime.Step();
        list.clear();
        DrawFrame(runtime, window, list);
        if (painter.Paint(still, window)) Fail("a still list was painted again");
      });
    }
    figures["stillCore" + std::to_string(height)] =
        100 * spent / stillFrames * runtime.FramesPerSecond();
  }
  return figures;
}
CRATERWIND_BENCHMARK(StillScreen);

// The title as it animates, at 1920x1080, on a stepped clock, so that each build paints the same
// frames: its riders rear and jump, its sails turn and its clouds drift. What the painter spends a
// frame, as a share of a core at the rate at which the window draws the title (every second step
// of the runtime's 60 a second), and the pixels that it paints anew. The frames
// are painted back to back, and then a period apart, as the window's are: between two of those the
// machine's other programs take the caches, and each frame finds its pictures' memory cold, which
// on this machine costs about twice what the same frames cost back to back.
Figures TitleFrames() {
  constexpr int titleFrames = 10 * 60;
  constexpr int pacedFrames = 5 * 60;
  test::Journey game;
  game.checkLayouts = false;
  test::Client& guest = game.StartClient();
  guest.WaitFor("Start");
  Runtime& runtime = guest.GetRuntime();
  const Vec2 window{1920, 1080};
  runtime.Service<Input>().window = window;
  desktop::Painter painter(std::make_shared<desktop::Fonts>());
  DrawList list;
  // The pictures of every pose are made before counting.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    runtime.Step();
    list.clear();
    DrawFrame(runtime, window, list);
    painter.Paint(list, window);
  }
  FrameHashes hashes("title");
  const int steps = FrameRate::StepsAFrame(runtime);
  const auto step = [&] {
    for (int one = 0; one < steps; ++one) runtime.Step();
  };
  double spent = 0;
  double pixels = 0;
  double areas = 0;
  for (int frame = 0; frame < titleFrames; ++frame) {
    step();
    list.clear();
    DrawFrame(runtime, window, list);
    spent += ThreadSecondsOf([&] { painter.Paint(list, window); });
    hashes.Add(painter.Frame());
    for (const desktop::Area area : painter.Repainted()) {
      pixels += static_cast<double>(area.Width()) * area.Height();
    }
    areas += static_cast<double>(painter.Repainted().size());
  }
  const double framesPerSecond = static_cast<double>(runtime.FramesPerSecond()) / steps;
  double paced = 0;
  double turn = WallSeconds();
  for (int frame = 0; frame < pacedFrames; ++frame) {
    step();
    list.clear();
    DrawFrame(runtime, window, list);
    paced += ThreadSecondsOf([&] { painter.Paint(list, window); });
    hashes.Add(painter.Frame());
    turn += 1 / framesPerSecond;
    SleepUntil(turn);
  }
  return {{"titlePaintCore", 100 * spent / titleFrames * framesPerSecond},
          {"titlePacedPaintCore", 100 * paced / pacedFrames * framesPerSecond},
          {"titleRepaintedPixels", std::round(pixels / titleFrames)},
          {"titleRepaintedAreas", areas / titleFrames}};
}
CRATERWIND_BENCHMARK(TitleFrames);

// All that the client does for one frame of the window: its runtime steps, the list is made, and
// the painter paints it. Each part of the visit has a function of its own, kept out of line, so
// that callgrind can count it alone: --toggle-collect='*TownFrame::Standing*'.
struct TownFrame {
  Runtime& runtime;
  desktop::Painter& painter;
  DrawList& list;
  Vec2 window;
  double pixels = 0;  // repainted, since the last count

  void Run() {
    runtime.Step();
    list.clear();
    DrawFrame(runtime, window, list);
    painter.Paint(list, window);
    for (const desktop::Area area : painter.Repainted()) {
      pixels += static_cast<double>(area.Width()) * area.Height();
    }
  }
  [[gnu::noinline]] void Standing() { Run(); }
  [[gnu::noinline]] void Walking() { Run(); }
};

// The open town at 1920x1080 on a stepped clock, so that each build meets the same frames: a
// player who has been in today, so that no greeting panel opens over it, stands while the clouds
// drift and the townsfolk walk among five other players who have been chatting, and then walks
// to and fro with the arrow keys, so that the camera moves every backdrop. A frame's share of a
// core at 60 frames a second, counting all of the client's work, and the pixels that it paints
// anew; then the walk and the standing again, with the frames a period apart.
Figures TownFrames() {
  constexpr int standingFrames = 5 * 60;
  constexpr int strideFrames = 3 * 60;  // each way
  test::Journey game;
  game.checkLayouts = false;
  const std::vector<test::Client*> others = NewPlayers(game, 5);
  test::Client& player = game.NewPlayer("Wanderer");
  Chatter(game, player.Player(), others);
  Runtime& runtime = player.GetRuntime();
  desktop::Painter painter(std::make_shared<desktop::Fonts>());
  DrawList list;
  TownFrame frame{runtime, painter, list, {1920, 1080}};
  void (TownFrame::*part)() = &TownFrame::Run;
  double spent = 0;
  game.stepRuntime = [&](Runtime& one) {
    if (&one != &runtime) return one.Step();
    spent += ThreadSecondsOf([&] { (frame.*part)(); });
  };
  // Past the arrival and the first pictures, and every walker's pose made. The own avatar joins two
  // seconds after the town shows, and the camera glides to it: standing begins once it rests.
  game.Wait(5);
  const auto where = [&] { return Camera::Main(runtime)->GetObject().WorldPosition().x; };
  for (int still = 0, step = 0; still < 60; ++step) {
    if (step > 20 * 60) Fail("the camera did not come to rest");
    const float was = where();
    game.Step();
    still = where() == was ? still + 1 : 0;
  }

  FrameHashes hashes("town");
  const double period = 1.0 / runtime.FramesPerSecond();
  // Paced, a frame begins a period after the last began, as the window's do.
  const auto measure = [&](void (TownFrame::*counted)(), int frames,
                           const std::function<void(int)>& play, bool paced = false) {
    part = counted;
    spent = 0;
    frame.pixels = 0;
    double turn = WallSeconds();
    for (int at = 0; at < frames; ++at) {
      play(at);
      game.Step();
      hashes.Add(painter.Frame());
      if (paced) SleepUntil(turn += period);
    }
    part = &TownFrame::Run;
    return std::pair{100 * spent / frames * runtime.FramesPerSecond(),
                     std::round(frame.pixels / frames)};
  };
  const auto [standingCore, standingPixels] =
      measure(&TownFrame::Standing, standingFrames, [](int) {});

  const float start = where();
  float farthest = 0;
  const auto walk = [&](int at) {
    auto& input = runtime.Service<Input>();
    if (at == 0) input.Post(KeyEvent{.key = "Right"});
    if (at == strideFrames) {
      input.Post(KeyEvent{.key = "Right", .down = false});
      input.Post(KeyEvent{.key = "Left"});
    }
    farthest = std::max(farthest, std::abs(where() - start));
  };
  const auto stop = [&] { runtime.Service<Input>().Post(KeyEvent{.key = "Left", .down = false}); };
  const auto [walkingCore, walkingPixels] = measure(&TownFrame::Walking, 2 * strideFrames, walk);
  stop();
  // The camera follows the player, so a walk that does not move it did not happen.
  if (farthest < 1) Fail("the player did not walk: the camera moved by {}", farthest);
  // The same again a frame's period apart, as the window paints them: between two frames the
  // machine's other work takes the caches. The frames that follow a walk are painted whole until
  // the painter keeps a backdrop again, so a second passes before the standing ones are counted.
  const double pacedWalkingCore = measure(&TownFrame::Walking, 2 * strideFrames, walk, true).first;
  stop();
  game.Wait(1);
  const double pacedStandingCore =
      measure(&TownFrame::Standing, standingFrames, [](int) {}, true).first;
  return {{"townFrameCore", standingCore},
          {"townPacedFrameCore", pacedStandingCore},
          {"townPacedWalkFrameCore", pacedWalkingCore},
          {"townFrameRepaintedPixels", standingPixels},
          {"townWalkFrameCore", walkingCore},
          {"townWalkFrameRepaintedPixels", walkingPixels}};
}
CRATERWIND_BENCHMARK(TownFrames);

}  // namespace
}  // namespace craterwind::bench
