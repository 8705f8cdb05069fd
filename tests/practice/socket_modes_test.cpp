// The backend's side of the socket fighters, over the wire, hostile requests included.
#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/socket_modes/turn_battles.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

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

  // The shield's stop is another request's, and a payload without its skill is dropped.
  for (const Json& hostile : {Json::Object({{"SkillId", 11}}), Json::Object({{"SkillId", -3}}),
                              Json::Object({{"SkillId", 1e9}}), Json::Object()}) {
    EXPECT_THAT(ask(hostile), IsEmpty()) << hostile.Dump();
  }
  EXPECT_THAT(bo.Heard(), IsEmpty());
}

// A turn battle counts its statuses in turns and ends them itself: a stop request from its table
// would thaw its sender's own screen while the backend still holds the ice.
TEST_P(StopEcho, EndsNoStatusThatATurnBattleCounts) {
  WireRig rig{{}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  ada.Emit(std::string(battle_protocol::turn_event::join));
  ASSERT_TRUE(rig.RunUntil(
      [&] { return rig.backend->Get<TurnBattles>().TableOf(ada.character) != nullptr; }));
  ada.Heard();
  ada.Emit("SkillEmitRSkillStop", Json::Object({{"SkillId", 2}, {"ShieldIdx", ""}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), Not(Contains("SkillEmitRSkillStop")));
}

}  // namespace
}  // namespace craterwind::practice
