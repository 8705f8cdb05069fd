// A frame that repaints only what changed shows what painting it whole would.
#include <gmock/gmock.h>

#include "desktop/paint/painter.h"
#include "engine/draw/drawable.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

struct Repaint {
  int differing = 0;  // pixels beyond the tolerance
  double share = 0;   // of the frame that was painted again
};

// Paints the client's frame, lets `seconds` pass, and paints the next one over it.
Repaint RepaintAfter(Client& client, float seconds) {
  Runtime& runtime = client.GetRuntime();
  const Vec2 window = runtime.Service<Input>().window;
  const auto fonts = std::make_shared<desktop::Fonts>();
  desktop::Painter partial(fonts);
  DrawList list;
  DrawFrame(runtime, window, list);
  do {
    partial.Paint(list, window);
  } while (partial.Provisional());

  client.Wait(seconds);
  list.clear();
  DrawFrame(runtime, window, list);
  partial.Paint(list, window);
  desktop::Painter whole(fonts);
  do {
    whole.Paint(list, window);
  } while (whole.Provisional());

  Repaint repaint;
  for (const desktop::Area area : partial.Repainted()) {
    repaint.share += double{1} * area.Width() * area.Height() / (window.x * window.y);
  }
  constexpr int tolerance = 3;
  for (int y = 0; y < whole.Frame().Height(); ++y) {
    for (int x = 0; x < whole.Frame().Width(); ++x) {
      const desktop::Pixel one = partial.Frame().Row(y)[x];
      const desktop::Pixel other = whole.Frame().Row(y)[x];
      for (int shift = 0; shift < 24; shift += 8) {
        const int apart =
            static_cast<int>((one >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF);
        if (std::abs(apart) > tolerance) {
          ++repaint.differing;
          break;
        }
      }
    }
  }
  return repaint;
}

TEST(Repaint, TheTitleAndTheTownLookAsIfPaintedWhole) {
  Journey game;
  Client& guest = game.StartClient();
  guest.WaitFor("Start");
  guest.Wait(3);
  const Repaint title = RepaintAfter(guest, 1.0f / 60);
  EXPECT_EQ(title.differing, 0);

  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  // Her camera comes to rest; then her clouds drift and he walks by, and the houses stay as they
  // were.
  ada.Wait(5);
  ben.Hold("Button2");
  const Repaint town = RepaintAfter(ada, 1.0f / 60);
  ben.Release();
  EXPECT_EQ(town.differing, 0);
  EXPECT_GT(town.share, 0);
  EXPECT_LT(town.share, 0.5);
}

}  // namespace
}  // namespace craterwind::test
