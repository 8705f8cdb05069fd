#include <gmock/gmock.h>

#include "engine/ui/slider.h"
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
