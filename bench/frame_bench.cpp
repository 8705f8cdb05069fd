// What a frame of a busy battle costs: making its draw list, and painting it.
#include <benchmark/benchmark.h>

#include "desktop/paint/painter.h"
#include "engine/core/files.h"
#include "engine/device/synthesiser.h"
#include "engine/draw/camera.h"
#include "engine/draw/sprite.h"
#include "engine/module.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"

namespace craterwind {
namespace {

// The fixed contents of the scene, parsed once by Battle. The backdrops follow the camera by
// different shares, from 1 for the sky down to 0.3 for the nearest land, so a moving camera shifts
// each layer by its own amount. Ground and figures are added in code instead.
constexpr const char* scenery = R"(<Object>
  <Backdrop picture="session/title_sky" size="32 18" follow="1 1" sorting="sky"/>
  <Object pos="0 5"><Backdrop picture="session/title_cloud" size="12 5" follow="0.8 0"/></Object>
  <Object pos="9 0"><Backdrop picture="session/title_land" size="34 10" follow="0.6 0"/></Object>
  <Object pos="0 -3"><Backdrop picture="session/title_land" size="42 13" follow="0.3 0"/></Object>
  <Object pos="4 3"><Particles picture="fighter/fx/puff" rate="100" size="1 0.3" spin="-90 90"/></Object>
  <Screen>
    <Row anchor="top" style="hud"><Text>Round 3</Text><Bar width="400" value="0.6"/><Text>Wind 2.5</Text></Row>
    <Row anchor="bottom" gap="8">
      <Button>Left</Button><Button>Right</Button><Button>Up</Button><Button>Down</Button>
      <Bar width="400" value="0.3"/><Button style="primary">Fire</Button>
    </Row>
  </Screen>
</Object>)";

// A sky, three parallax layers, ground over the lower third, six figures of 40 sprites, smoke and
// the controls.
class Battle {
 public:
  // Builds the scene in full before a benchmark starts its timed loop. The camera must exist
  // before the first Step, which moves it.
  Battle() {
    InstallEngine(runtime);
    runtime.Service<ui::Desk>().SetMetrics(fonts);
    World& world = runtime.GetWorld();
    camera = world.Create("camera").Add<Camera>();
    camera->size = 9;
    world.Instantiate(Element::Parse(scenery, "scenery"));
    // Six chunks, 8 apart, at x = -24, -16, -8, 0, 8 and 16.
    for (float x = -24; x < 24; x += 8) AddGround(world.Create("ground", {{x, -10}}));
    // Six figures, at x = -10, -6, -2, 2, 6 and 10.
    for (float x = -10; x < 12; x += 4) AddFigure(world.Create("figure", {{x, -2}}));
    // Runs the scene ahead so that the smoke has had time to build up when measuring begins.
    for (int frame = 0; frame < 60; ++frame) Step();
  }

  // Advances the game, then swings the camera between x = -3 and 3 by the game's own clock, so the
  // path depends on the steps made and not on how fast the machine is.
  void Step() {
    runtime.Step();
    camera->GetObject().position.x = 3 * std::sin(static_cast<float>(runtime.Now()));
  }

  // The returned list is the battle's own and is overwritten by the next call.
  const DrawList& Draw(Vec2 window) {
    list.clear();
    DrawFrame(runtime, window, list);
    return list;
  }

  Runtime runtime{{.assets = std::make_shared<Assets>(DataFolder("assets"))}};
  std::shared_ptr<desktop::Fonts> fonts = std::make_shared<desktop::Fonts>();
  Ref<Camera> camera;

 private:
  // Gives each chunk its own buffer of 256 x 256 pixels in a single colour.
  static void AddGround(Object& chunk) {
    auto& sprite = chunk.Add<PixelSprite>();
    sprite.sorting = SortingLayer::Ground;
    sprite.buffer =
        std::make_shared<PixelBuffer>(PixelBuffer{256, 256, std::vector(256 * 256, palette::wood)});
  }

  // Scatters 40 sprites at random places and angles. Their order is drawn from at most 21 values,
  // so some parts of a figure share one.
  void AddFigure(Object& figure) {
    figure.Add<SortingGroup>();
    const auto pictures = runtime.GetAssets().List("pictures/fighter/skill", ".svg");
    Random& random = runtime.Rng();
    for (int part = 0; part < 40; ++part) {
      Object& limb = figure.AddChild("limb");
      limb.position = {random.Float(-0.7f, 0.7f), random.Float(0, 2.6f)};
      limb.angle = random.Float(0, 360);
      auto& sprite = limb.Add<Sprite>();
      sprite.SetPicture("fighter/skill/" + random.Pick(pictures));
      sprite.size = {1, 1};
      sprite.order = random.Int(0, 20);
    }
  }

  DrawList list;
};

// Times the list alone: the battle is not stepped between iterations, so each one draws the same
// moment.
void BattleDrawList(benchmark::State& state) {
  Battle battle;
  for (auto _ : state) benchmark::DoNotOptimize(battle.Draw({1280, 720}));
}
BENCHMARK(BattleDrawList)->Unit(benchmark::kMillisecond);

// Times step, draw list and painting together. The width follows from the height at 16:9, so 720
// gives 1280.
void BattleFrame(benchmark::State& state) {
  const auto height = static_cast<float>(state.range(0));
  const Vec2 window{height * 16 / 9, height};
  const bool zooming = state.range(1) != 0;
  Battle battle;
  desktop::Painter painter(battle.fonts);
  // Painted once untimed, so that the cost of a first frame, which BattleFirstFrame measures,
  // stays out of the loop.
  painter.Paint(battle.Draw(window), window);
  for (auto _ : state) {
    battle.Step();
    // With the camera between -3 and 3 the size runs from 7.5 to 10.5, so the scale changes from
    // frame to frame.
    if (zooming) battle.camera->size = 9 + battle.camera->GetObject().position.x / 2;
    painter.Paint(battle.Draw(window), window);
  }
  state.counters["cacheMiB"] = static_cast<double>(painter.CachedBytes()) / (1 << 20);
}
// The larger window has 2.25 times the pixels of the smaller, and is measured without zooming.
BENCHMARK(BattleFrame)
    ->ArgNames({"height", "zooming"})
    ->Args({720, 0})
    ->Args({720, 1})
    ->Args({1080, 0})
    ->Unit(benchmark::kMillisecond);

// Makes a new painter in each iteration, so nothing that a painter keeps is carried over. The
// fonts belong to the battle and are shared by all iterations.
void BattleFirstFrame(benchmark::State& state) {
  Battle battle;
  for (auto _ : state) desktop::Painter(battle.fonts).Paint(battle.Draw({1280, 720}), {1280, 720});
}
BENCHMARK(BattleFirstFrame)->Unit(benchmark::kMillisecond);

// The assets are opened once outside the loop, while fetching the recipe is timed along with the
// synthesis.
void TitleMusic(benchmark::State& state) {
  Assets assets(DataFolder("assets"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Synthesise(assets.Table<Recipe>("sounds/music/title")));
  }
}
BENCHMARK(TitleMusic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace craterwind
