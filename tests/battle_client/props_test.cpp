// The cameras and small behaviours that no battle uses.
#include <gtest/gtest.h>

#include "battle_client/camera/follow_cameras.h"
#include "battle_client/module.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/ui/text.h"
#include "fighter_presentation/module.h"
#include "tests/support/test_runtime.h"

namespace craterwind::battle_client {
namespace {

// Both modules are installed before a test builds its objects, since the markup names their
// components.
class Props : public testing::Test {
 protected:
  Props() {
    fighter_presentation::InstallClient(runtime);
    Install(runtime);
  }

  // The limits keep the camera at x 20 or less and y between -2 and 3; MaxMapYDown is given as a
  // positive distance.
  Object& BuildCamera() {
    return runtime.Build(
        R"(<Object tag="MainCamera"><Camera/><CameraControllerRT cps="7" xgap="0" ygap="0"/>
        <CameraDragRT/><LimitMap MaxMapX="20" MaxMapYUp="3" MaxMapYDown="2"/></Object>)");
  }

  test::TestRuntime runtime;
};

TEST_F(Props, CamerasFollowWithinTheBoundsUntilDragged) {
  Object& scope = runtime.Build("<Object><Camera inset='true'/><CameraScope/></Object>");
  Object& camera = BuildCamera();
  // The target lies outside the limits on both axes, so the camera must stop at its corner, (20,
  // -2). The scope is let nine units further along x, but no lower.
  Object& target = runtime.GetWorld().Create("target", {{40, -9}});
  camera.Get<CameraControllerRT>().targetToFollow = target;
  scope.Get<CameraScope>().targetToFollow = target;
  runtime.Run(2);
  EXPECT_EQ(camera.Get<Camera>().size, 6);
  EXPECT_EQ(camera.position, (Vec2{20, -2}));
  EXPECT_EQ(scope.position, (Vec2{29, -2}));

  // 60 pixels are a unit.
  auto& input = runtime.Service<Input>();
  input.Post(PointerEvent{PointerEvent::Kind::Down, 0, {100, 100}});
  runtime.Step();
  // The pointer goes 300 pixels right and 60 down, so the camera goes 5 units left and 1 up, from
  // (20, -2) to (15, -1). It must stay there for the following second, though its target is still
  // at (40, -9).
  input.Post(PointerEvent{PointerEvent::Kind::Move, 0, {400, 160}});
  runtime.Run(1);
  EXPECT_LT(Distance(camera.position, {15, -1}), 0.001f);
}

TEST_F(Props, ABackdropNeverRunsOut) {
  Object& camera = runtime.Build("<Object><Camera/></Object>");
  const Object& backdrop =
      runtime.Build(R"(<Object><ScrollBackground Scrolling="true" backgroundsize="20"/>
      <Object pos="-20 0"/><Object/><Object pos="20 0"/></Object>)");
  // The camera goes from 0 to 100 and back, a unit a frame. A strip left where it was built would
  // end up about 100 units behind, so the limit of 36 holds only if the strips are moved along, in
  // both directions.
  for (const float step : {1.0f, -1.0f}) {
    for (int frame = 0; frame < 100; ++frame) {
      camera.position.x += step;
      runtime.Step();
      for (const Object* layer : backdrop.Children()) {
        ASSERT_LE(std::abs(layer->position.x - camera.position.x), 36);
      }
    }
  }
}

TEST_F(Props, APlanePatrolsBothSidesOfItsPost) {
  const Object& plane = runtime.Build(R"(<Object pos="0 3"><Body gravityScale="0"/>
      <PlaneAI BabaPlane="2" guardxposition="10"/></Object>)");
  // Both are measured from the post at x 10. The plane starts at x 0, which is -10 here, so the
  // left check needs it to fly beyond where it began.
  float left = 0;
  float right = 0;
  for (int second = 0; second < 90; ++second) {
    runtime.Run(1);
    left = std::min(left, plane.position.x - 10);
    right = std::max(right, plane.position.x - 10);
  }
  EXPECT_TRUE(left < -10 && left > -45) << left;
  EXPECT_TRUE(right > 10 && right < 45) << right;
}

TEST_F(Props, TheEffectBrowserWrapsAndPlaysWhereItIsClicked) {
  BuildCamera();
  Object& browser = runtime.Build(R"(<Object name="BG"><BoxCollider size="40 40"/>
      <GameManagerz fx_prefabs="battle_client/death battle_client/death_beast"/>
      <Text id="text_fx_name"/></Object>)");
  auto& input = runtime.Service<Input>();
  // From the first of the two effects, a step back wraps round to the last, shown as number 2.
  input.Post(KeyEvent{"Z"});
  runtime.Step();
  EXPECT_EQ(browser.Part<ui::Text>("text_fx_name").GetText(), "[2] battle_client/death_beast");
  // The click is 60 pixels right of the window's middle, one unit at this camera's size, so the
  // effect must stand at x 1.
  input.Post(PointerEvent{PointerEvent::Kind::Down, 0, {700, 360}});
  runtime.Step();
  EXPECT_NEAR(runtime.GetWorld().FindRoot("death")->position.x, 1, 0.001f);
}

TEST_F(Props, OnlyTheFirstKeeperLastsAndAToppledBodyIsRighted) {
  const Ref<Object> first =
      runtime.Build("<Object angle='130'><DontDestroyI/><LimitRotation/></Object>");
  // Held by Ref, because the second keeper is destroyed within the step: the Ref then reads as
  // empty, where a plain reference would dangle.
  const Ref<Object> second = runtime.Build("<Object><DontDestroyI/></Object>");
  runtime.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(first->angle, 0);
  // Righting also lifts the body by one unit, from y 0.
  EXPECT_EQ(first->position.y, 1);
}

}  // namespace
}  // namespace craterwind::battle_client
