/*
 * Times the arena terrain under four loads: one crater dug into fresh ground, six walkers on
 * slopes, a map view loaded and removed, and a camera panning over a drawn map. Each benchmark
 * installs the terrain module in a test runtime of its own before it creates a map. Game time
 * advances only through Step and Run, so what is timed is the work of a frame, not a wait for a
 * clock.
 */
#include <benchmark/benchmark.h>

#include "desktop/paint/painter.h"
#include "engine/draw/drawable.h"
#include "engine/physics/body.h"
#include "terrain/click_and_destroy_optimized.h"
#include "terrain/module.h"
#include "tests/support/test_runtime.h"

namespace craterwind::terrain {
namespace {

// One dig into whole ground, and the frame that rebuilds its colliders.
void CraterWithColliders(benchmark::State& state) {
  const auto radius = static_cast<int>(state.range(0));
  const Shape crater = Shape::GenerateShapeCircle(radius);
  test::TestRuntime server(Role::Server);
  Install(server);
  Ref<Object> ground;
  for (auto _ : state) {
    // Replacing the ground stays off the clock. Every pass needs whole ground, since a second dig
    // at the same point would find most of it gone.
    state.PauseTiming();
    if (ground) ground->Destroy();
    ground = server.GetWorld().Instantiate("maps/ground/arena_1");
    server.Run(0.1f);
    state.ResumeTiming();

    ground->Get<ClickAndDestroyOptimized>().PinPoint({0.3f, -4}, radius, crater);
    server.Step();
  }
}
// The largest crater of a weapon, and that of the digging special.
BENCHMARK(CraterWithColliders)->Arg(56)->Arg(88)->Iterations(60)->Unit(benchmark::kMillisecond);

void SixWalkersOnAnArena(benchmark::State& state) {
  test::TestRuntime server(Role::Server);
  Install(server);
  server.GetWorld().Instantiate("maps/ground/arena_1");
  std::vector<Object*> walkers;
  for (const int x : {-20, -15, -9, 3, 9, 16}) {
    walkers.push_back(&server.Build(fmt::format(R"(<Object pos="{} 1"><Body centre="0 0.1"/>
        <CircleCollider radius="0.35" offset="-0.4 0.35" friction="1"/>
        <CircleCollider radius="0.35" offset="0.4 0.35" friction="1"/>
        <BoxCollider size="1 0.2" trigger="true"/></Object>)",
                                                x)));
  }
  // Two seconds of game time pass untimed, so that start-up is not measured.
  server.Run(2);
  for (auto _ : state) {
    // Turns the walkers round every 45 frames: frames 0 to 44 give 1, 45 to 89 give -1.
    const float side = server.Frame() / 45 % 2 == 0 ? 1 : -1;
    for (Object* walker : walkers) {
      walker->Get<Body>().SetAngularVelocity(0);
      // The step is turned by the walker's own angle, so it follows the slope it stands on.
      walker->position += Vec2{side * 2.5f * server.FrameSeconds(), 0}.Rotated(walker->angle);
    }
    server.Step();
  }
}
BENCHMARK(SixWalkersOnAnArena)->Iterations(2000)->Unit(benchmark::kMillisecond);

void LoadArenaView(benchmark::State& state) {
  test::TestRuntime client;
  Install(client);
  for (auto _ : state) {
    client.GetWorld().Instantiate("maps/view/arena_3").Destroy();
    client.Step();
  }
}
BENCHMARK(LoadArenaView)->Iterations(10)->Unit(benchmark::kMillisecond);

// The camera follows a walker: logic, the draw list and the pixels of a 1280x720 window.
void PanAcrossMap(benchmark::State& state, const char* map) {
  test::TestRuntime client;
  Install(client);
  client.GetWorld().Instantiate(fmt::format("maps/view/{}", map));
  Object& camera = client.Build(R"(<Object pos="-25 0.5"><Camera size="10"/></Object>)");
  const auto fonts = std::make_shared<desktop::Fonts>();
  desktop::Painter painter(fonts);
  for (auto _ : state) {
    // Moves by game time, so a slow machine draws the same views as a fast one.
    camera.position.x += 2.5f * client.FrameSeconds();
    client.Step();
    DrawList list;
    DrawFrame(client, {1280, 720}, list);
    painter.Paint(list, {1280, 720});
  }
  // Read after the last frame; 52,428,800 bytes show as 50.
  state.counters["cacheMiB"] = static_cast<double>(painter.CachedBytes()) / (1 << 20);
}
BENCHMARK_CAPTURE(PanAcrossMap, arena, "arena_1")->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PanAcrossMap, forest, "adventure_2")
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace craterwind::terrain
