// The backend's side of the socket fighters, over the wire, hostile requests included.
#include <gmock/gmock.h>

#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;
using testing::IsEmpty;

class StopEcho : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(StopEcho);

// A status ends on the fighter that asks, whatever the request names, and only for a status.
TEST_P(StopEcho, EndsAStatusOnlyOnTheAskersOwnFighter) {
  WireRig rig{{}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  const auto ask = [&](const Json& data) {
    ada.Emit("SkillEmitRSkillStop", data);
    rig.Run();
    bo.Heard();
    return ada.Heard();
  };
  EXPECT_THAT(ask(Json::Object({{"SkillId", 5}, {"ShieldIdx", "someone else"}})),
              ElementsAre("SkillEmitRSkillStop"));
  const Json& echo = ada.Last("SkillEmitRSkillStop");
  EXPECT_EQ(echo.Int("SkillWeapon"), 5);
  EXPECT_NE(echo.Text("Playerid"), "someone else");
  EXPECT_FALSE(echo.Text("Playerid").empty());

  // The shield's stop is another request's, and a payload without its skill ends the handler.
  for (const Json& hostile : {Json::Object({{"SkillId", 11}}), Json::Object({{"SkillId", -3}}),
                              Json::Object({{"SkillId", 1e9}}), Json::Object()}) {
    if (!hostile.Has("SkillId")) rig.runtime.ExpectFault("SkillId");
    EXPECT_THAT(ask(hostile), IsEmpty()) << hostile.Dump();
  }
  EXPECT_THAT(bo.Heard(), IsEmpty());
}

}  // namespace
}  // namespace craterwind::practice
