// The turn battle's camera: its zoom, the map's bounds that it takes, and where it comes to rest
// over the fighter that it follows, and that it does come to rest.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/input.h"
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
  target.position = {-12, -4};
  runtime.Run(1);
  EXPECT_EQ(camera.position, (Vec2{-8, -1}));
}

// The ground runs on past where the bounded view reaches, and a fighter may walk there: the bounds
// give way as far as keeps it in the window, whatever the window's shape, and hold again once it
// comes back.
TEST_F(TurnCamera, KeepsAFighterThatWalksPastTheBoundsInView) {
  for (const Vec2 window : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{720, 1280}}) {
    SCOPED_TRACE(fmt::format("{}x{}", window.x, window.y));
    runtime.Service<Input>().window = window;
    Object& camera = Build(R"(cps="5" adjustycam="0.15")");
    Object& target = runtime.GetWorld().Create("fighter", {{-12, -2}});
    camera.Get<CameraController>().targetToFollow = target;
    runtime.Run(2);
    for (const float x : {-20.0f, -25.0f, -27.0f, 27.0f}) {
      target.position = {x, -2};
      runtime.Run(2);
      const Rect view = camera.Get<Camera>().View();
      EXPECT_GT(x, view.min.x + 1) << x;
      EXPECT_LT(x, view.Max().x - 1) << x;
    }
    target.position = {-10, -2};
    runtime.Run(2);
    EXPECT_NEAR(camera.position.x, -10, 0.01f);
    camera.Destroy();
    target.Destroy();
    runtime.Step();
  }
}

// The damping only nears its rest, so the camera crept on by ever smaller fractions of a pixel for
// up to a second after each move, and the whole window with it. Once it is within a tenth of a
// pixel of its rest it is there, whether the target went far or hardly at all.
TEST_F(TurnCamera, ComesToRestOnceItIsWithinATenthOfAPixel) {
  runtime.Service<Input>().window = {1920, 1080};
  Object& camera = Build(R"(cps="5" adjustycam="0.25")");
  const float pixel = 2 * 5.0f / 1080;
  Object& target = runtime.GetWorld().Create("fighter", {{-6, -1}});
  camera.Get<CameraController>().targetToFollow = target;
  runtime.Run(2);
  for (const Vec2 to : {Vec2{3, 0}, Vec2{3.004f, 0}, Vec2{-2, -1.2f}}) {
    target.position = to;
    std::vector<Vec2> path;
    for (int frame = 0; frame < 3 * 60; ++frame) {
      runtime.Step();
      path.push_back(camera.position);
    }
    const Vec2 rest = path.back();
    EXPECT_EQ(rest.x, to.x);
    const auto near =
        std::ranges::find_if(path, [&](Vec2 at) { return Distance(at, rest) < 0.1f * pixel; });
    EXPECT_TRUE(std::all_of(near, path.end(), [&](Vec2 at) { return at == rest; }))
        << "it crept for " << std::count_if(near, path.end(), [&](Vec2 at) { return at != rest; })
        << " frames to " << to.x << ", " << to.y;
  }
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
