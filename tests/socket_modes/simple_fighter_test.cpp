#include <gmock/gmock.h>

#include "engine/device/audio.h"
#include "engine/device/input.h"
#include "engine/device/recipe.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/following_camera.h"
#include "fighter_presentation/parts/fighter_aim.h"
#include "practice/socket_modes/practice_field.h"
#include "session/deployment.h"
#include "session/network_client.h"
#include "tests/socket_modes/stage.h"
#include "tests/support/plates.h"

namespace craterwind::test {
namespace {

TEST(SimpleFighter, TheCitysLandsOnceAndFiresHalfItsBarWithABombBoughtAtTheRelease) {
  Stage stage("SocketStageRO");
  auto& fighter = stage.Simple();
  stage.ada.WaitUntil([&] { return fighter.Parachutez == 0; }, 5);
  EXPECT_EQ(stage.Last("turnOffPara"), net::Json{});
  EXPECT_EQ(fighter.currentAngle, 42);
  stage.ada.Shot("socket_modes/city_simple");
  // The arrow beside the angle points the way the barrel does, either way the fighter faces.
  Object& arrow = stage.ada.Find<>("ArrowAngle").GetObject();
  for (const bool right : {false, true}) {
    fighter.FlipPlayer(right);
    stage.ada.Step();
    EXPECT_EQ(arrow.scale.x < 0, !right);
    EXPECT_EQ(arrow.angle, fighter.ShootAngle);
    EXPECT_NEAR(arrow.WorldAngle(), right ? 42 : 318, 10) << "up and forward: the ground tilts it";
  }

  fighter.sp.SpCurrent = 150;
  stage.ada.Tap("Double");
  stage.ada.Tap("Double");  // the cap of 300 holds, but the SP does not
  EXPECT_EQ(fighter.NumberOfShot, 3);
  stage.HoldFor("Button5", 0.5f);
  const net::Json& shot = stage.Last("fireBulletRO");
  EXPECT_EQ(shot.Int("battletype"), 3);
  EXPECT_EQ(shot.Int("numbshot"), 3);
  EXPECT_NEAR(shot.Float("spower"), fighter.lastDeep * 0.5f, 1e-6f);
  EXPECT_EQ(shot.Int("weaponId"), 0) << "this fighter leaves it unfilled";
  EXPECT_EQ(fighter.NumberOfBomb, 1) << "SP was spent, so no bomb at the release";
  EXPECT_EQ(shot.Int("bombs"), 0) << "the one it starts with was never bought";
  EXPECT_TRUE(fighter.lockPlayer);
  // Locked, it neither walks nor fires, but it aims; and while still it is sent once a second.
  const float x = stage.Own().position.x;
  stage.ada.Hold("Button2");
  stage.ada.Wait(0.5f);
  stage.ada.Release();
  EXPECT_NEAR(stage.Own().position.x, x, 0.01f);
  stage.HoldFor("Button3", 0.5f);
  EXPECT_EQ(fighter.currentAngle, 45);
  stage.ada.Wait(0.3f);
  const std::size_t sent = stage.Heard("updatePositionRO").size();
  stage.ada.Wait(3);
  EXPECT_NEAR(static_cast<double>(stage.Heard("updatePositionRO").size() - sent), 3, 1);

  stage.ada.Wait(0.5f);
  ASSERT_FALSE(fighter.lockPlayer);
  fighter.sp.SpCurrent = 150;
  stage.HoldFor("Button5", 0.3f);
  EXPECT_EQ(fighter.NumberOfBomb, 1);
  EXPECT_EQ(fighter.SpUsed, 70);
  EXPECT_EQ(stage.Last("fireBulletRO").Int("bombs"), 1) << "the backend pays what was bought";
  EXPECT_NEAR(fighter.sp.SpCurrent, 80, 10) << "with what it has regained since";
  stage.ada.Wait(1);
  EXPECT_EQ(stage.Heard("turnOffPara").size(), 1U);
}

TEST(SimpleFighter, TheScenesSlowsInWireAndAddsSeventyFiveDegreesInAZoneEitherWay) {
  Stage stage("SocketStageRT");
  auto& fighter = stage.Simple();
  Object& own = stage.Own();
  own.position = {-2.5f, -1};  // in the wire
  stage.ada.Wait(0.5f);
  EXPECT_EQ(fighter.inGapang, 1);
  EXPECT_EQ(fighter.DeductSpeed, 0.75f);
  EXPECT_GE(fighter.stateStatus, 100);
  const int shown = fighter_presentation::ShownAngle(fighter.ShootAngle, true) + 75;
  EXPECT_TRUE(stage.ada.Reads(fmt::format("{}°", shown)));
  stage.HoldFor("Button5", 0.3f);
  const net::Json& right = stage.Last("fireBulletRT");
  EXPECT_EQ(right.Int("gapang"), 1);
  EXPECT_EQ(right.Int("battletype"), 2);
  EXPECT_EQ(right.Float("angleRotation"), fighter.ShootAngle + 75);
  EXPECT_NEAR(right.Float("spower"), fighter.lastDeep, 1e-6f) << "the whole bar";

  stage.ada.Wait(1.5f);
  fighter.FlipPlayer(false);
  stage.ada.Step(2);
  stage.HoldFor("Button5", 0.3f);
  EXPECT_EQ(stage.Last("fireBulletRT").Float("angleRotation"), fighter.ShootAngle - 75);

  own.position = {8, 0};  // out again
  stage.ada.Wait(0.5f);
  EXPECT_EQ(fighter.inGapang, 0);
  EXPECT_EQ(fighter.DeductSpeed, 0);
  const auto& sent = stage.Heard("updatePosition");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().Int("enumState"), fighter.stateStatus);
}

// The real-time scene's camera follows its fighter from the landing on and at each walk; a drag on
// the field pans it away, and the next walk brings it back.
TEST(SimpleFighter, TheScenesCameraFollowsItsWalksAndGivesWayToADrag) {
  Stage stage("SocketStageRT");
  Object& own = stage.Own();
  Object& camera = *stage.ada.GetRuntime().GetWorld().FindByTag("MainCamera");
  auto& follow = camera.Get<fighter_presentation::FollowingCamera>();
  const auto near = [&] { return std::abs(camera.position.x - own.WorldPosition().x) < 2; };
  stage.ada.WaitUntil([&] { return stage.Simple().Parachutez == 0; }, 5);
  stage.ada.Wait(1);
  EXPECT_TRUE(near()) << camera.position.x << " for a fighter at " << own.WorldPosition().x;
  EXPECT_NEAR(camera.position.y - own.WorldPosition().y, 2.75f, 0.5f);

  // 60 pixels a unit: the drag takes the view 5 units to the left of the fighter.
  auto& input = stage.ada.GetRuntime().Service<Input>();
  const auto drag = [&] {
    input.Post(PointerEvent{PointerEvent::Kind::Down, 0, {500, 300}});
    stage.ada.Step();
    input.Post(PointerEvent{PointerEvent::Kind::Move, 0, {800, 300}});
    stage.ada.Step(2);
    input.Post(PointerEvent{PointerEvent::Kind::Up, 0, {800, 300}});
  };
  drag();
  stage.ada.Wait(1);
  EXPECT_FALSE(follow.targetToFollow);
  EXPECT_NEAR(own.WorldPosition().x - camera.position.x, 5, 1.5f);

  // A walk takes the camera back, and a drag while it lasts does not take it away again.
  stage.ada.KeyDown("Right");
  stage.ada.Step();
  drag();
  stage.ada.Wait(1);
  stage.ada.KeyUp("Right");
  EXPECT_EQ(follow.targetToFollow.Get(), &own);
  stage.ada.Wait(1);
  EXPECT_TRUE(near()) << camera.position.x << " for a fighter at " << own.WorldPosition().x;
}

// Closed, it stays closed: on the ground the canopy neither hangs over the fighter nor flickers
// back, on its own copy or on another's.
TEST(SimpleFighter, BothFoldTheParachuteAwayForGoodOnLanding) {
  for (const char* scene : {"SocketStageRO", "SocketStageRT"}) {
    SCOPED_TRACE(scene);
    Stage stage(scene);
    for (Object* fighter : {&stage.Own(), &stage.Field().Other()}) {
      stage.ada.WaitUntil(
          [&] { return fighter->Get<socket_modes::PlayerManagerRO>().Parachutez == 0; }, 5);
    }
    stage.ada.Wait(0.5f);  // the canopy folds in 0.4 s
    int shown = 0;
    for (int frame = 0; frame < 60; ++frame) {
      stage.ada.Step();
      for (Object* fighter : {&stage.Own(), &stage.Field().Other()}) {
        if (fighter->FindId("canopy")->Shown()) ++shown;
      }
    }
    EXPECT_EQ(shown, 0) << "frames of the two fighters with the canopy up";
  }
}

// Under one camera the field's fighters hang their plates at one size, the city's: the real-time
// scene's own, at the unit of a camera that stood closer, stood two thirds as tall again over it.
TEST(SimpleFighter, ThePlatesOfTheFieldsFightersAreOneSize) {
  const auto plate = [](const char* scene) {
    Stage stage(scene);
    return NamePixels(stage.ada, *stage.Own().FindId("Canvas"));
  };
  const float city = plate("SocketStageRO");
  for (const char* scene : {"SocketStage", "SocketStageRT"}) {
    EXPECT_NEAR(plate(scene) / city, 1, 0.15f) << scene;
  }
}

// The field's hills rise and fall by up to about 28 degrees, over the seams of the ground's slices.
TEST(SimpleFighter, BothWalkOverTheFieldsHillsBothWays) {
  for (const char* scene : {"SocketStageRO", "SocketStageRT"}) {
    SCOPED_TRACE(scene);
    Stage stage(scene);
    auto& fighter = stage.Simple();
    stage.ada.WaitUntil([&] { return fighter.Parachutez == 0; }, 5);
    for (const float goal : {14.0f, -14.0f}) {
      stage.ada.Hold(goal > 0 ? "Button2" : "Button1");
      // About 3 units a second; 22 units take some 8 s.
      stage.ada.WaitUntil(
          [&] {
            fighter.sp.SpCurrent = fighter.sp.WholeSP;
            const float x = stage.Own().WorldPosition().x;
            return goal > 0 ? x >= goal : x <= goal;
          },
          12);
      stage.ada.Release();
      stage.ada.Wait(0.6f);
    }
  }
}

struct Ears : Speaker {
  void Play(const Recipe& sound, float /*volume*/, const Tracked* /*source*/) override {
    played.push_back(&sound);
  }
  void Stop(const Tracked& /*source*/) override {}
  void SetMusic(const Recipe* /*music*/, float /*volume*/) override {}

  std::vector<const Recipe*> played;
};

// Each frame the shot's trigger may meet two things; the first ends it.
TEST(ShotCollision, ATurnShotReportsOnceWithTheSixSlotsAndAScenesShotHasNoSlots) {
  Stage stage("SocketStage");
  auto& world = stage.ada.GetRuntime().GetWorld();
  Ears ears;
  auto& audio = stage.ada.GetRuntime().Service<Audio>();
  audio.SetSpeaker(&ears);
  const Vec2 at = stage.Own().position + Vec2{0, 0.8f};
  Object& shot = stage.ada.GetRuntime().Build(fmt::format(
      R"(<Object id="shot" pos="{} {}" scale="-1 1"><NetworkIdentity/><Body gravityScale="0"/>
         <CircleCollider radius="0.6" trigger="true"/><CollisionDestroy battletype="1"/>
         <Object id="expoPosition"/></Object>)",
      at.x, at.y));
  shot.Get<session::NetworkIdentity>().SetControllerID("shot7");
  stage.ada.Wait(0.3f);
  const auto& reports = stage.Heard("collisionDestroy");
  ASSERT_EQ(reports.size(), 1U);
  const net::Json& report = reports[0];
  EXPECT_EQ(report.Text("id"), "shot7");
  EXPECT_EQ(report.Int("reverse"), 1);
  EXPECT_NEAR(report.Float("P1posx"), stage.Own().position.x, 0.01f);
  EXPECT_NEAR(report.Float("P4posx"), stage.Field().Other().position.x, 0.01f);
  EXPECT_EQ(report.Float("P2posx"), 0);
  EXPECT_FALSE(world.FindByName("shot"));
  // Heard leaving the barrel and landing, as a shot of the real-time battle is.
  const auto heard = [&](std::string_view sound) {
    return std::ranges::count(ears.played, &stage.ada.GetRuntime().GetAssets().Table<Recipe>(
                                               fmt::format("sounds/{}", sound)));
  };
  EXPECT_EQ(heard("battle/launch"), 1);
  EXPECT_EQ(heard("shots/thud"), 1);
  audio.SetSpeaker(nullptr);
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(PracticeField, TakesAGuestFromTheTitleOntoTheFieldWithoutATap) {
  Journey game;
  EXPECT_THROW(practice::PracticeField(game.Backend(), 6, "guest"), Error);
  const practice::PracticeField field(game.Backend(), 5, "guest");
  Client& guest = game.StartClient({.guestName = "guest"});
  guest.Service<session::Deployment>().autoEnter = true;
  guest.WaitForScene("SocketStageRT");
  guest.WaitUntil([&] { return guest.Shows("Button5"); }, 5);
  // The real-time fighter's shot and its fall into the deadly zone want no answer there, and its
  // client is no offender for sending them.
  auto& link = guest.Service<session::NetworkClient>();
  link.Emit("fireBulletRT", net::Json::Object({{"angleRotation", 45}, {"spower", 50}}));
  link.Emit("ImDeadB2");
  guest.Wait(0.5f);
  EXPECT_EQ(game.BackendRuntime().Logged("No feature answers"), 0);
}

}  // namespace
}  // namespace craterwind::test
