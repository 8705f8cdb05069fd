// The turn battle's camera: its zoom, the map's bounds that it takes, and where it comes to rest
// over the fighter that it follows.
#include <gtest/gtest.h>

#include "engine/draw/camera.h"
#include "fighter_presentation/module.h"
#include "socket_modes/turn/camera_controller.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using fighter_presentation::LimitMap;
using socket_modes::CameraController;

class TurnCamera : public testing::Test {
 protected:
  TurnCamera() {
    fighter_presentation::InstallClient(runtime);
    runtime.GetWorld().Define<CameraController>();
  }

  Object& Build(std::string_view attributes) {
    return runtime.Build(fmt::format(
        R"(<Object tag="MainCamera"><Camera/><CameraController {}/>
           <LimitMap MaxMapX="14" MaxMapYUp="1.5" MaxMapYDown="1.5"/></Object>)",
        attributes));
  }

  TestRuntime runtime;
};

TEST_F(TurnCamera, KeepsItsZoomBetweenFiveAndSix) {
  for (const auto& [asked, shown] : {std::pair{4.0f, 5.0f}, {5.5f, 5.5f}, {7.0f, 6.0f}}) {
    Object& camera = Build(fmt::format(R"(cps="{}")", asked));
    runtime.Step();
    EXPECT_EQ(camera.Get<Camera>().size, shown) << asked;
  }
}

TEST_F(TurnCamera, RestsAboveItsTargetAndStopsAtTheMapsBounds) {
  Object& camera = Build(R"(adjustycam="0.25")");
  Object& target = runtime.GetWorld().Create("fighter", {{-6, -2}});
  auto& controller = camera.Get<CameraController>();
  controller.targetToFollow = target;
  runtime.Run(2);
  EXPECT_NEAR(camera.position.x, -6, 0.01f);
  // The height added after each frame's damping builds up against it.
  EXPECT_GT(camera.position.y, -2 + 0.25f * 5);
  EXPECT_LT(camera.position.y, -2 + 0.25f * 8);

  Object& bounds =
      runtime.Build(R"(<Object><LimitMap MaxMapX="8" MaxMapYUp="0" MaxMapYDown="1"/></Object>)");
  controller.TakeBounds(bounds.Get<LimitMap>());
  target.position = {-20, -4};
  runtime.Run(1);
  EXPECT_EQ(camera.position, (Vec2{-8, -1}));
}

TEST_F(TurnCamera, PansFromTheMiddleToTheFirstSeatAndOnToTheFirstEnemy) {
  Object& camera = Build(R"(adjustycam="0.25")");
  runtime.GetWorld().Create("P1", {{-12, -2}}).tag = "P1";
  runtime.GetWorld().Create("P4", {{6, -2}}).tag = "P4";
  auto& controller = camera.Get<CameraController>();
  controller.RunStartCamera("P1", "P4");
  runtime.Run(4);
  EXPECT_NEAR(camera.position.x, -12, 0.01f);
  EXPECT_EQ(camera.position.y, 0) << "a pan keeps its height";
  runtime.Run(4);
  EXPECT_TRUE(controller.startMoveIsDoneFlag);
  EXPECT_NEAR(camera.position.x, 6, 0.01f);
}

}  // namespace
}  // namespace craterwind::test
