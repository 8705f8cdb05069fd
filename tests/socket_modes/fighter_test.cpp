#include <gmock/gmock.h>

#include "engine/ui/slider.h"
#include "fighter_presentation/parts/fighter_aim.h"
#include "socket_modes/fighter/hp_life.h"
#include "tests/socket_modes/stage.h"

namespace craterwind::test {
namespace {

using socket_modes::BattleType;

TEST(SocketFighter, StandsOnItsWheelsAndWalksBothWaysOnTheHills) {
  Stage stage("SocketStageCity");
  Object& own = stage.Own();
  const float start = own.position.x;
  stage.ada.Shot("socket_modes/city_field");
  stage.HoldFor("Button2", 1.5f);
  EXPECT_GT(own.position.x, start + 2);
  const float right = own.position.x;
  stage.HoldFor("Button1", 2.5f);
  EXPECT_LT(own.position.x, right - 3);
  EXPECT_LT(own.scale.x, 0);  // it faces the way it went
  EXPECT_FALSE(stage.Fighter().state.isfallen);
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(SocketFighter, WalkingInTheTurnBattleCostsFiveSpAPassAndStopsWhenItRunsOut) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.HoldFor("Button2", 0.5f);  // passes at 0, 0.2 and 0.4 s
  EXPECT_EQ(fighter.state.sp.SpCurrent, 285);
  EXPECT_TRUE(stage.ada.Reads("SP 285"));

  fighter.state.sp.SpCurrent = 12;
  const float before = stage.Own().position.x;
  stage.ada.Hold("Button2");
  stage.ada.Wait(1);
  EXPECT_EQ(fighter.state.sp.SpCurrent, 2);
  EXPECT_FALSE(fighter.inWalk) << "it stops although the button is held";
  const float stopped = stage.Own().position.x;
  stage.ada.Wait(0.5f);
  stage.ada.Release();
  EXPECT_GT(stopped, before);
  EXPECT_NEAR(stage.Own().position.x, stopped, 0.05f);
}

TEST(SocketFighter, TwoHeldAimButtonsLeaveNoRoutineTurningTheBarrel) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  EXPECT_EQ(fighter.currentAngle, 58);
  stage.HoldFor("Button3", 2);
  EXPECT_EQ(fighter.currentAngle, 75);

  stage.ada.Hold("Button4", 1);
  stage.ada.Wait(0.3f);
  stage.ada.Hold("Button3", 2);
  stage.ada.Wait(0.3f);
  stage.ada.Release(2);
  stage.ada.Release(1);
  const float held = fighter.currentAngle;
  const float sent = fighter.lastRotation;  // a step behind, as the position sender reads it
  stage.ada.Wait(1);
  EXPECT_EQ(fighter.currentAngle, held);
  EXPECT_EQ(fighter.lastRotation, sent);
}

TEST(SocketFighter, ATurnBattleShotCarriesItsAngleAndPowerEitherWayItFaces) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.HoldFor("Button5", 0.5f);
  const net::Json& shot = stage.Last("fireBullet");
  EXPECT_EQ(shot.Int("battletype"), 1);
  EXPECT_EQ(shot.Text("ownertag"), "P1");
  EXPECT_EQ(shot.Int("team"), 1);
  EXPECT_EQ(shot.Int("weaponId"), 5);
  EXPECT_EQ(shot.Int("numbshot"), 1);
  EXPECT_TRUE(shot.Bool("facingRight"));
  EXPECT_EQ(shot.Text("id"), "");
  EXPECT_EQ(shot.At("direction").Float("x"), 0);
  EXPECT_NEAR(shot.Float("spower"), 0.3f, 0.05f);
  EXPECT_EQ(shot.Float("angleRotation"), fighter.ShootAngle);
  EXPECT_NEAR(shot.Float("angleRotation"), 58, 8) << "the slope tilts it";
  EXPECT_TRUE(fighter.state.lockPlayer);
  EXPECT_THAT(stage.Field().heard, testing::ElementsAre("shot started", "shot fired"));

  stage.ada.Wait(2);  // the next turn
  ASSERT_FALSE(fighter.state.lockPlayer);
  stage.HoldFor("Button1", 0.3f);
  ASSERT_FALSE(fighter.facingRight);
  stage.ada.Wait(0.5f);
  stage.HoldFor("Button5", 0.3f);
  const net::Json& left = stage.Last("fireBullet");
  EXPECT_FALSE(left.Bool("facingRight"));
  EXPECT_EQ(left.Float("angleRotation"), fighter.ShootAngle);
  // Its shown angle is its elevation, which the same aim gives both ways.
  EXPECT_TRUE(stage.ada.Reads(
      fmt::format("{}°", fighter_presentation::ShownAngle(fighter.ShootAngle, false))));
  EXPECT_GT(fighter.ShootAngle, 270);
}

// A release between two walk passes must stop the walk first: locked, its stop would do nothing.
TEST(SocketFighter, AShotDuringAWalkStopsTheWalkAndItsSpending) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.ada.Hold("Button2", 1);
  stage.ada.Wait(0.1f);
  stage.ada.Hold("Button5", 2);
  stage.ada.Step();
  stage.ada.Release(2);
  const float sp = fighter.state.sp.SpCurrent;
  stage.ada.Wait(1);
  stage.ada.Release(1);
  EXPECT_TRUE(fighter.state.lockPlayer);
  EXPECT_FALSE(fighter.inWalk);
  EXPECT_EQ(fighter.state.sp.SpCurrent, sp);
}

}  // namespace
}  // namespace craterwind::test
