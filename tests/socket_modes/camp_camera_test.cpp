// The town's camera: it eases to a point ahead of the player and then rests there.
#include <gtest/gtest.h>

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "session/synced_config.h"
#include "socket_modes/camp/camera_controller_mp.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using socket_modes::CameraControllerMP;

// Easing by a share of what is left, it would drift by ever smaller fractions of a pixel for as
// long as the player stood, and every backdrop with it.
TEST(CampCamera, EasesAheadOfThePlayerAndComesToRest) {
  TestRuntime runtime;
  runtime.GetWorld().Define<CameraControllerMP>();
  runtime.Provide<session::SyncedConfig>().MapLimit["Incgap"] = 2;
  runtime.Service<Input>().window = {1920, 1080};
  Object& camera =
      runtime.Build(R"(<Object tag="MainCamera"><Camera size="6"/><CameraControllerMP/></Object>)");
  Object& player = runtime.GetWorld().Create("player", {{0, 0}});
  camera.Get<CameraControllerMP>().player = player;

  runtime.Run(1);
  const float eased = camera.position.x;
  EXPECT_GT(eased, 2);
  EXPECT_LT(eased, 5);

  runtime.Run(9);
  EXPECT_EQ(camera.position.x, 5);
  runtime.Run(1);
  EXPECT_EQ(camera.position.x, 5);

  // Facing the other way, it eases back past the player without jumping.
  player.scale.x = -1;
  runtime.Step();
  EXPECT_LT(camera.position.x, 5);
  EXPECT_GT(camera.position.x, 4.5f);
}

// A square or upright window shows less than the offset to each side: the avatar stays in it.
TEST(CampCamera, LooksLessFarAheadInANarrowWindow) {
  TestRuntime runtime;
  runtime.GetWorld().Define<CameraControllerMP>();
  runtime.Provide<session::SyncedConfig>().MapLimit["Incgap"] = 2;
  Object& camera =
      runtime.Build(R"(<Object tag="MainCamera"><Camera size="6"/><CameraControllerMP/></Object>)");
  Object& player = runtime.GetWorld().Create("player", {{0, 0}});
  camera.Get<CameraControllerMP>().player = player;
  for (const Vec2 window : {Vec2{1000, 1000}, Vec2{600, 1000}}) {
    runtime.Service<Input>().window = window;
    for (const float facing : {1.0f, -1.0f}) {
      player.scale.x = facing;
      runtime.Run(10);
      const Rect view = camera.Get<Camera>().View();
      EXPECT_GE(player.position.x - 2, view.min.x) << window.x << " facing " << facing;
      EXPECT_LE(player.position.x + 2, view.Max().x) << window.x << " facing " << facing;
    }
  }
}

}  // namespace
}  // namespace craterwind::test
