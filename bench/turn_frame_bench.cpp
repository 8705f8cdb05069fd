// Frames of the turn battle's screen at 1280x720, with six fighters on the table: the radar is a
// second camera that draws the ground again, so its share is measured apart.
#include "bench/figures.h"
#include "bench/gauges.h"
#include "desktop/paint/painter.h"
#include "engine/draw/drawable.h"
#include "socket_modes/mode_hud.h"
#include "tests/support/journey.h"

namespace craterwind::bench {
namespace {

constexpr int frames = 20 * 60;
constexpr Vec2 window{1280, 720};

Figures TurnFrame() {
  test::Journey game;
  game.checkLayouts = false;
  test::Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForScene("TurnBattle");
  ada.WaitForText("Your turn", 40);
  ada.Service<Input>().window = window;

  const Ref<Object> radar = socket_modes::HudObject(ada.GetRuntime(), "radar");
  if (!radar) throw std::runtime_error("the turn battle has no radar");

  desktop::Painter painter(std::make_shared<desktop::Fonts>());
  DrawList list;
  // Frames with and without the radar alternate, so that both see the same turns: a player's
  // passes in 15 s and a bot's in 2.
  double withRadar = 0, withoutRadar = 0;
  for (int frame = 0; frame < 2 * frames; ++frame) {
    game.Step();
    const bool shown = frame % 2 == 0;
    radar->Show(shown);
    list.clear();
    (shown ? withRadar : withoutRadar) += ThreadSecondsOf([&] {
      DrawFrame(ada.GetRuntime(), window, list);
      painter.Paint(list, window);
    });
  }
  radar->Show();
  return {{"turnFrame720", 1000 * withRadar / frames},
          {"turnRadar720", 1000 * (withRadar - withoutRadar) / frames}};
}
CRATERWIND_BENCHMARK(TurnFrame);

}  // namespace
}  // namespace craterwind::bench
