// The backend's side of the socket fighters, over the wire, hostile requests included.
#include <gmock/gmock.h>

#include "battle_protocol/effect_events.h"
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

// Away from a turn table and a city the shield, invisibility and the heal item are granted and
// ended on the asker's own fighter; whatever else comes is dropped.
TEST_P(StopEcho, AnswersTheShieldInvisibilityAndHealOnTheAskersOwnFighter) {
  namespace effect = battle_protocol::effect_event;
  WireRig rig{{}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  struct Row {
    std::string_view request;
    Json data;
    std::string_view answer;  // empty for none
    std::string_view key;
    int value;
  };
  const std::vector<Row> rows{
      {"SkillEmitRo", Json::Object({{"SkillId", 11}}), effect::on, "SkillId", 11},
      {"SkillEmitRo", Json::Object({{"SkillId", 13}}), effect::on, "SkillId", 13},
      {"SkillEmitRo", Json::Object({{"SkillId", 22}}), effect::on, "SkillId", 22},
      {"SkillEmitRo", Json::Object({{"SkillId", 23}}), effect::heal, "HpHeal", 500},
      {"SkillEmitRoStop", Json::Object({{"SkillId", 11}, {"ShieldIdx", "Bo"}}), effect::off,
       "SkillId", 11},
      {"SkillEmitRoStop", Json::Object({{"SkillId", 13}, {"ShieldIdx", ""}}), effect::off,
       "SkillId", 13},
      {"SkillEmitRo", Json::Object({{"SkillId", 12}}), {}, {}, 0},
      {"SkillEmitRo", Json::Object({{"SkillId", 1e9}}), {}, {}, 0},
      {"SkillEmitRo", Json::Object({{"SkillId", "11x"}}), {}, {}, 0},
      {"SkillEmitRo", Json::Object(), {}, {}, 0},
      {"SkillEmitRoStop", Json::Object({{"SkillId", 22}}), {}, {}, 0},
      {"SkillEmitRoStop", Json::Object({{"SkillId", 2}}), {}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(fmt::format("{} {}", row.request, row.data.Dump()));
    ada.Emit(std::string(row.request), row.data);
    rig.Run();
    if (row.answer.empty()) {
      EXPECT_THAT(ada.Heard(), IsEmpty());
      continue;
    }
    EXPECT_THAT(ada.Heard(), ElementsAre(std::string(row.answer)));
    const Json& answer = ada.Last(std::string(row.answer));
    EXPECT_NE(answer.Text("Playerid"), "Bo");
    EXPECT_FALSE(answer.Text("Playerid").empty());
    EXPECT_EQ(answer.Int(row.key), row.value);
  }
  EXPECT_THAT(bo.Heard(), IsEmpty());

  // At a turn table the fighter's requests are the turn battle's.
  ada.Emit(std::string(battle_protocol::turn_event::join));
  ASSERT_TRUE(rig.RunUntil(
      [&] { return rig.backend->Get<TurnBattles>().TableOf(ada.character) != nullptr; }));
  ada.Heard();
  ada.Emit("SkillEmitRo", Json::Object({{"SkillId", 11}}));
  ada.Emit("SkillEmitRoStop", Json::Object({{"SkillId", 11}, {"ShieldIdx", ""}}));
  rig.Run();
  const std::vector<std::string> heard = ada.Heard();
  EXPECT_THAT(heard, Not(Contains(std::string(effect::on))));
  EXPECT_THAT(heard, Not(Contains(std::string(effect::off))));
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
