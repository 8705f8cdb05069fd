// The turn battle's manager on the backend's word, at the edges of a turn.
#include <gtest/gtest.h>

#include "avatar/look.h"
#include "battle_protocol/turn_events.h"
#include "common/pose_code.h"
#include "engine/device/input.h"
#include "engine/draw/drawable.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/widget.h"
#include "practice/player.h"
#include "practice/socket_modes/turn_battles.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/turn/game_manager.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

namespace event = battle_protocol::turn_event;

socket_modes::GameManager& ManagerOf(Client& client) {
  return client.GetRuntime().GetWorld().FindByTag("GameManager")->Get<socket_modes::GameManager>();
}

// The end can come while the own turn waits its first second: the countdown that would have
// started then must not run over the outcome, nor its expiry pass a turn of a battle that is over.
TEST(TurnManager, AnEndInTheFirstSecondOfTheOwnTurnStartsNoCountdown) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& manager = ManagerOf(ada);
  ASSERT_FALSE(manager.timerOn);
  ada.Player().Emit(event::end, net::Json::Object({{"VictoryTeam", 1}}));
  ada.WaitForText("Victory", 1);
  ada.Wait(1.5f);
  EXPECT_FALSE(manager.timerOn);
  EXPECT_FALSE(ada.Shows("TimerObj"));
  EXPECT_FALSE(ada.Shows("Pass"));
  EXPECT_TRUE(ada.Reads("Victory"));
}

// The backend's clock passes the turn in the middle of a charge where the client heard the turn
// late. "Time's up" ends the charge: the bar stops and empties and the aim drops, where the bar
// rose and fell on under the words, with its sounds, and a release that locked FIRE no longer took.
TEST(TurnManager, TimesUpEndsAChargeInTheMiddleOfTheBar) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& manager = ManagerOf(ada);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  Object* found = ada.GetRuntime().GetWorld().FindByTag("P1").Get();
  while (found->Parent() != nullptr && found->Parent()->tag == "P1") found = found->Parent();
  const auto& fighter = found->Get<socket_modes::PlayerManager>();
  const auto& bar = ada.Find<ui::Image>("Image1");
  ada.Hold("Button5");
  ada.Wait(0.6f);
  ASSERT_GT(bar.Fill(), 0.2f);
  ada.Player().Emit(event::timesOut, net::Json::Object({{"playerTag", "P1"}}));
  ada.WaitForText("Time's up", 1);
  ada.Wait(0.5f);
  EXPECT_EQ(bar.Fill(), 0);
  EXPECT_FALSE(fighter.state.StartFiring);
  EXPECT_FALSE(fighter.state.isShooting);
  EXPECT_EQ(fighter.EnumState, common::pose::standing);
  ada.Release();
}

// The outcome ends the turns: no fighter's mark nor face still says that it has the turn.
TEST(TurnManager, TheOutcomeLeavesNoTurnMarked) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  const World& world = ada.GetRuntime().GetWorld();
  const auto marked = [&] {
    return world.FindByTag("P1")->FindId("SelectObj")->Shown() ||
           world.FindByTag("FP1")->FindId("TurnGlow")->Shown();
  };
  ASSERT_TRUE(marked());
  ada.Player().Emit(event::end, net::Json::Object({{"VictoryTeam", 2}}));
  ada.WaitForText("Defeat", 1);
  EXPECT_FALSE(marked());
}

// The outcome stands large over the field, clear of the wind under the radar: the trophy's rim
// cut across both gauges and hid their words.
TEST(TurnManager, TheOutcomeKeepsClearOfTheWind) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  ada.Player().Emit(event::end, net::Json::Object({{"VictoryTeam", 1}}));
  ada.WaitForText("Victory!", 1);
  ada.Wait(1);  // it pops up to its size
  Vec2& window = ada.Service<Input>().window;
  for (const Vec2 size : {Vec2{1920, 1080}, Vec2{2560, 1440}, Vec2{1024, 768}, Vec2{2400, 1080}}) {
    window = size;
    ada.Step();
    // Drawing lays the screen out at the window's size.
    DrawList list;
    DrawFrame(ada.GetRuntime(), window, list);
    const Rect outcome = ada.Find<ui::Widget>("OutcomeWon").WindowBox();
    const Rect wind = ada.Find<ui::Widget>("windGauge").WindowBox();
    EXPECT_TRUE(outcome.Intersection(wind).Empty())
        << size.x << "x" << size.y << ": the outcome's top at " << outcome.min.y
        << ", the wind's foot at " << wind.Max().y;
  }
}

// A fighter speaks with its figure's voice: every fighter at a turn table shouted, walked off and
// cried out in a man's, a girl's too.
TEST(TurnManager, AFighterSpeaksWithItsFiguresVoice) {
  for (const int gender : {avatar::female, avatar::male}) {
    const bool female = gender == avatar::female;
    SCOPED_TRACE(female ? "female" : "male");
    Journey game;
    Client& ada =
        game.NewPlayer("Adaline", [&](practice::Character& made) { made.look.gender = gender; });
    Ears ears(ada.GetRuntime());
    ada.Tap("openTurns");
    ada.WaitForText("Your turn", 40);
    ada.Wait(1.5f);  // the controls come a second into the turn
    ada.Hold("Button2");
    ada.Wait(0.5f);
    ada.Release();
    ada.Wait(0.2f);
    EXPECT_EQ(ears.Heard("fighter/voice/hiyah_female_0"), female ? 1 : 0);
    EXPECT_EQ(ears.Heard("fighter/voice/hiyah_male_0"), female ? 0 : 1);
  }
}

}  // namespace
}  // namespace craterwind::test
