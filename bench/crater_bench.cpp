// One dig into whole ground, and the frame that rebuilds its colliders.
#include "bench/figures.h"
#include "bench/gauges.h"
#include "terrain/click_and_destroy_optimized.h"
#include "terrain/module.h"
#include "tests/support/test_runtime.h"

namespace craterwind::bench {
namespace {

constexpr int largestRadius = 88;  // of the digging special
constexpr int digs = 60;

Figures Crater() {
  const auto crater = terrain::Shape::GenerateShapeCircle(largestRadius);
  test::TestRuntime server(Role::Server);
  terrain::Install(server);
  double spent = 0;
  for (int dig = 0; dig < digs; ++dig) {
    Object& ground = server.GetWorld().Instantiate("maps/ground/arena_1");
    server.Run(0.1f);
    spent += ThreadSecondsOf([&] {
      ground.Get<terrain::ClickAndDestroyOptimized>().PinPoint({0.3f, -4}, largestRadius, crater);
      server.Step();
    });
    ground.Destroy();
  }
  return {{"crater", 1000 * spent / digs}};
}
CRATERWIND_BENCHMARK(Crater);

}  // namespace
}  // namespace craterwind::bench
