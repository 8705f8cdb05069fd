// How large the name plates that float over fighters stand in the window, for tests that hold
// each scene's plates to the town's size.
#pragma once

#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"
#include "session/hub/menu_hub.h"
#include "socket_modes/camp/player_manager_mp.h"
#include "tests/support/journey.h"

namespace craterwind::test {

// How tall a plate's name stands in the window, in pixels.
inline float NamePixels(Client& client, Object& plate) {
  const float unit = plate.Get<ui::Canvas>().unit;
  const float height =
      plate.FindId("CharNameTMP")->Get<ui::Widget>().Measure({ui::unbounded, ui::unbounded}).y;
  const Camera& camera = client.GetRuntime().GetWorld().FindByTag("MainCamera")->Get<Camera>();
  return height / unit / camera.UnitsAPixel();
}

// The same for the plate over the own walker in the town.
inline float TownNamePixels(Client& client) {
  Object& walker = client.Service<session::MenuHub>().ownAvatar->GetObject();
  return NamePixels(client, *walker.Get<socket_modes::PlayerManagerMP>().Plate());
}

}  // namespace craterwind::test
