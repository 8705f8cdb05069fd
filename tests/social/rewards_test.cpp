// The calendar, the tier panels and the task board by taps alone, the backend's clock moved on
// between days.
#include "practice/social/rewards.h"

#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "battle_client/game_manager_rt.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "items/widgets/equipment_slot.h"
#include "net/multiplayer/server_manager.h"
#include "practice/battle/battles.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "social/rewards/daily_calendar.h"
#include "social/rewards/prizes.h"
#include "social/rewards/task_board.h"
#include "social/rewards/tier_rewards.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"
#include "tests/support/tactician.h"

namespace craterwind::test {
namespace {

std::vector<Object*> Rows(Client& client, std::string_view list) {
  return client.Find<ui::Widget>(list).GetObject().Children();
}
std::size_t Letters(Client& client) {
  return client.Character().data.Get<practice::Mailbox>().letters.size();
}
// As on a first sign-in, with the calendar's first day to claim.
void Unsigned(practice::Character& character) { character.data.Get<practice::RewardBook>() = {}; }
bool Badge(Client& client, int slot) { return client.Shows(fmt::format("badge{}", slot)); }
// A task list's answer, as the backend words it, with no tasks and nothing counted.
net::Json EmptyTaskList(int list) {
  net::Json answer = net::Json::Object({{"TaskId", list}, {"maxList", 0}});
  for (const char* key :
       {"dMax", "gMax", "dMaxC", "dtask", "dtaskStatus", "gMaxC", "gtask", "gtaskStatus", "Class",
        "ItemId", "Quantity", "gClass", "gItemId", "gQuantity"}) {
    answer.Set(key, 0);
  }
  for (int prize = 0; prize < 6; ++prize) answer.Set(fmt::format("prize_{}", prize), 0);
  return answer;
}
// The mail badge counts the letters waiting, as the last inbox loaded listed them.
bool MailBadgeCounts(Client& client, std::size_t letters) {
  return Badge(client, 0) && client.TextOf("badge0") == std::to_string(letters);
}

TEST(Rewards, TheCalendarOffersEachDayOnceAndTheNextDayTheNext) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", Unsigned);
  // The first sign-in of the day opens the calendar by itself.
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  Object& first = *Rows(ada, "ListPos")[0];
  EXPECT_TRUE(first.Part("focusObj").Shown());
  EXPECT_FALSE(Rows(ada, "ListPos")[1]->Part("focusObj").Shown());
  // The card says what to do with it: nothing else on it looks like a button.
  EXPECT_TRUE(ada.Reads("Tap to claim"));
  ada.ShotEverySize("social/calendar");

  // A claim is heard as it is granted, as a chest's prize is; a card that claims nothing is mute.
  Ears ears(ada.GetRuntime());
  ada.Tap(first.Part<ui::Button>("ClaimBtn"));
  ada.WaitUntil([&] { return first.Part("clearObj").Shown(); });
  EXPECT_FALSE(first.Part("focusObj").Shown());
  EXPECT_FALSE(ada.Reads("Tap to claim"));
  EXPECT_EQ(Letters(ada), 1U);
  EXPECT_EQ(ears.Heard("items/reward"), 1);
  ada.WaitUntil([&] { return MailBadgeCounts(ada, 1); });
  // Nor does a card that claims nothing take a tap, or swell under the pointer as one to tap:
  // the one claimed, and tomorrow's.
  for (Object* day : {&first, Rows(ada, "ListPos")[1]}) {
    EXPECT_FALSE(day->Part<ui::Button>("ClaimBtn").Interactable()) << day->Path();
  }
  ada.TapAt(first.Part<ui::Widget>("ClaimBtn").WindowBox().Centre());
  ada.TapAt(Rows(ada, "ListPos")[1]->Part<ui::Widget>("ClaimBtn").WindowBox().Centre());
  ada.Wait(0.5f);
  EXPECT_EQ(Letters(ada), 1U);
  EXPECT_EQ(ears.Heard("items/reward"), 1);
  // An item on another day's card still tells what it is.
  ada.Tap(Rows(ada, "ListPos")[2]->Part<ui::Widget>("equipmentSlot"));
  ada.WaitUntil([&] { return ada.Shows("calendarCard"); }, 3);
  ada.PressKey("Escape");
  ada.Wait(0.5f);
  ada.Tap("closeRewardBtn");

  game.Backend().options.startTime += std::chrono::days(1);
  ada.Wait(0.5f);
  ada.Tap("openReward");
  ada.WaitUntil([&] {
    return Rows(ada, "ListPos").size() == 7 && Rows(ada, "ListPos")[1]->Part("focusObj").Shown();
  });
  EXPECT_TRUE(Rows(ada, "ListPos")[0]->Part("clearObj").Shown());
  ada.Tap(Rows(ada, "ListPos")[1]->Part<ui::Button>("ClaimBtn"));
  ada.WaitUntil([&] { return Letters(ada) == 2; });
}

// The day turns while the calendar is open: the new day's card is offered there and then, and
// does not wait for the calendar to be closed and opened again.
TEST(Rewards, TheDayThatTurnsOverAnOpenCalendarOffersItsCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", Unsigned);
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  ada.Tap(Rows(ada, "ListPos")[0]->Part<ui::Button>("ClaimBtn"));
  ada.WaitUntil([&] { return Letters(ada) == 1; });

  game.Backend().options.startTime += std::chrono::days(1);
  ada.WaitUntil([&] {
    return Rows(ada, "ListPos").size() == 7 && Rows(ada, "ListPos")[1]->Part("focusObj").Shown();
  });
  EXPECT_TRUE(Rows(ada, "ListPos")[0]->Part("clearObj").Shown());
  ada.Tap(Rows(ada, "ListPos")[1]->Part<ui::Button>("ClaimBtn"));
  ada.WaitUntil([&] { return Letters(ada) == 2; });
}

// A claim still out as the day turns: its answer comes after the turn's reload was asked for,
// and the calendar stays blocked until the reload's own answer, rather than take taps on the
// days of the day before.
TEST(Rewards, AClaimAnsweredAfterTheDayTurnedKeepsTheReloadsWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", Unsigned);
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  auto& lock = ada.GetRuntime()
                   .GetWorld()
                   .FindByType<social::MRewardManager>()
                   ->GetObject()
                   .Part<session::RequestLock>("BlockPanel");
  game.StallBackend(true);
  ada.Tap(Rows(ada, "ListPos")[0]->Part<ui::Button>("ClaimBtn"));
  // What the stalled backend has sent meanwhile: the turn of the day, then the claim's answer.
  auto& link = ada.Service<session::NetworkClient>();
  link.Raise("MRewardReset");
  ASSERT_EQ(lock.Asked(), "GetRewardInfo");
  link.Raise("ClaimSuccess");
  ada.Wait(0.1f);
  EXPECT_TRUE(lock.Held());

  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
  EXPECT_EQ(Letters(ada), 1U);
  EXPECT_TRUE(Rows(ada, "ListPos")[0]->Part("clearObj").Shown());
}

// A list given up on comes late, once a day shown still was tapped: it let go of the claim's wait,
// and its cards, drawn again, lost the claim's mark, so that the day claimed offered itself again.
TEST(Rewards, ALateCalendarLetsGoOfNoClaimAskedSince) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", Unsigned);
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  auto& calendar = *ada.GetRuntime().GetWorld().FindByType<social::MRewardManager>();
  auto& lock = calendar.GetObject().Part<session::RequestLock>("BlockPanel");
  ada.Tap("closeRewardBtn");
  game.StallBackend(true);
  auto& link = ada.Service<session::NetworkClient>();
  link.Raise("MRewardReset");  // over a closed calendar: its days are asked for at the opening
  ada.Tap("openReward");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap(Rows(ada, "ListPos")[0]->Part<ui::Button>("ClaimBtn"));
  ASSERT_EQ(lock.Asked(), "ClaimReward");
  // What the stalled backend sends first: the days given up on, as they stood before the claim.
  net::Json days = net::Json::Object({{"RDay", 1}, {"RStatus", 0}, {"DListMax", 7}});
  for (int i = 1; i <= 7; ++i) {
    days.Set(fmt::format("RewardType_{}", i), 1).Set(fmt::format("Reward_{}", i), 100);
  }
  link.Raise("GetRewardInfo", days);
  EXPECT_TRUE(lock.Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
  EXPECT_EQ(Letters(ada), 1U);
  EXPECT_TRUE(Rows(ada, "ListPos")[0]->Part("clearObj").Shown());
  EXPECT_FALSE(ada.Reads("Tap to claim"));
}

// A day claimed again after a give-up is two claims out: the first's late answer let go of the
// second's wait, and the calendar took taps while that claim was out. The day pays once.
TEST(Rewards, ALateDayClaimLeavesTheClaimAskedAgainItsWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", Unsigned);
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  auto& calendar = *ada.GetRuntime().GetWorld().FindByType<social::MRewardManager>();
  auto& lock = calendar.GetObject().Part<session::RequestLock>("BlockPanel");
  game.StallBackend(true);
  ada.Tap(Rows(ada, "ListPos")[0]->Part<ui::Button>("ClaimBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap(Rows(ada, "ListPos")[0]->Part<ui::Button>("ClaimBtn"));
  ASSERT_TRUE(lock.Held());
  // What the stalled backend sends first: the answer to the claim given up on.
  ada.Service<session::NetworkClient>().Raise("ClaimSuccess");
  EXPECT_TRUE(lock.Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
  ada.Wait(1);
  EXPECT_EQ(Letters(ada), 1U);
  EXPECT_TRUE(Rows(ada, "ListPos")[0]->Part("clearObj").Shown());
}

// The same for the task board: yesterday's claimed task and its count do not stay on it.
TEST(Rewards, TheDayThatTurnsOverAnOpenTaskBoardCountsAfresh) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Rewards>().Note(ada.Character(), practice::Deed::Fought);
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  Object* task = Rows(ada, "TListPos0")[0];
  ada.Tap(task->Part<ui::Button>("ClaimBtn"));
  ada.WaitUntil([&] { return task->Part("DoneIMG").Shown(); });
  EXPECT_EQ(ada.TextOf("dText"), "1/3");
  // Answered, the claim is out no more: kept, it would take the next refusal for its own.
  EXPECT_EQ(ada.Service<session::SharedRefusals>().OldestOwed(), 0);

  game.Backend().options.startTime += std::chrono::days(1);
  ada.WaitUntil([&] {
    const auto rows = Rows(ada, "TListPos0");
    return rows.size() == 4 && !rows[0]->Part("DoneIMG").Shown();
  });
  EXPECT_EQ(Rows(ada, "TListPos0")[0]->Part<ui::Text>("Numbtxt").GetText(), "0/1");
  EXPECT_EQ(ada.TextOf("dText"), "0/3");
}

// The same for a chest of the task board, either of the two: the board waits for the day's counts.
TEST(Rewards, AChestClaimAnsweredAfterTheDayTurnedKeepsTheReloadsWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  auto& board = *ada.GetRuntime().GetWorld().FindByType<social::TaskManager>();
  auto& lock = board.GetObject().Part<session::RequestLock>("BlockPanel");
  auto& link = ada.Service<session::NetworkClient>();
  for (const int chest : {social::TaskManager::dailyChest, social::TaskManager::guildChest}) {
    SCOPED_TRACE(chest);
    game.StallBackend(true);
    board.ClaimDaily(chest);  // refused once the backend goes on
    link.Raise("MRewardReset");
    ASSERT_EQ(lock.Asked(), "GetTaskInfo");
    link.Raise("ClaimDailySuccess", net::Json::Object({{"Type", chest}, {"quest", 0}}));
    EXPECT_TRUE(lock.Held());
    game.StallBackend(false);
    ada.WaitUntil([&] { return !lock.Held(); });
    ada.Wait(2.5f);  // the refusal's notice goes
  }
}

// Both chests are claimed by one event: the daily chest's claim given up on, and the guild's
// claimed then, the first's late success let go of the second's wait, and the board took taps
// while that claim was out.
TEST(Rewards, ALateChestClaimLeavesTheOtherChestsClaimItsWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  auto& board = *ada.GetRuntime().GetWorld().FindByType<social::TaskManager>();
  auto& lock = board.GetObject().Part<session::RequestLock>("BlockPanel");
  game.StallBackend(true);
  board.ClaimDaily(social::TaskManager::dailyChest);
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  board.ClaimDaily(social::TaskManager::guildChest);
  // What the stalled backend sends first: the daily chest's answer, given up on.
  ada.Service<session::NetworkClient>().Raise(
      "ClaimDailySuccess",
      net::Json::Object({{"Type", social::TaskManager::dailyChest}, {"quest", 0}}));
  EXPECT_TRUE(lock.Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
}

// A task claimed, given up on, and another task or a chest claimed then: the first's late success
// is no answer to the second, which keeps its wait, nor does its notice let go of it.
TEST(Rewards, ALateTaskClaimLeavesTheClaimAskedSinceItsWait) {
  Journey game;
  for (const char* name : {"Adaline", "Beatrix"}) {
    const bool chest = name == std::string_view("Beatrix");
    SCOPED_TRACE(chest ? "a chest since" : "a task since");
    Client& ada = game.NewPlayer(name);
    auto& rewards = game.Backend().Get<practice::Rewards>();
    rewards.Note(ada.Character(), practice::Deed::Fought);
    rewards.Note(ada.Character(), practice::Deed::Won);
    ada.Tap("openTask");
    ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
    auto& board = *ada.GetRuntime().GetWorld().FindByType<social::TaskManager>();
    auto& lock = board.GetObject().Part<session::RequestLock>("BlockPanel");
    game.StallBackend(true);
    ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    if (chest) {
      board.ClaimDaily(social::TaskManager::guildChest);
    } else {
      ada.Tap(Rows(ada, "TListPos0")[1]->Part<ui::Button>("ClaimBtn"));
    }
    // What the stalled backend sends first: the first task's answer, given up on.
    ada.Service<session::NetworkClient>().Raise("Claimed", net::Json::Object({{"quest", 0}}));
    ada.Wait(0.1f);
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(Rows(ada, "TListPos0")[0]->Part("DoneIMG").Shown());
    game.StallBackend(false);
    ada.WaitUntil([&] { return !lock.Held(); });
    ada.Tap("closeTaskBtn");
  }
}

// A task list that a give-up leaves empty offers to ask again, for the tab on show, until that
// tab's own answer comes.
TEST(Rewards, ATaskListLeftEmptyByAGiveUpOffersToAskAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.StallBackend(true);
  ada.Tap("openTask");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("TListFocus2");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.ShotEverySize("social/tasks_ask_again");
  // The first tab's answer, late, leaves the tab on show as empty as it was.
  ada.Service<session::NetworkClient>().Raise("GetTaskInfo", EmptyTaskList(0));
  EXPECT_TRUE(ada.CanTap("Ask again"));
  game.StallBackend(false);
  ada.Tap("Ask again");
  ada.WaitUntil([&] { return !Rows(ada, "TListPos2").empty(); });
  EXPECT_FALSE(ada.Shows("Ask again"));
  EXPECT_TRUE(ada.Find<ui::Toggle>("TListFocus2").IsOn());
}

// The guild's tasks are done with a guild: one who has none is told to join one first.
TEST(Rewards, TheGuildTasksTellOneWithoutAGuildToJoinOne) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Borislav", [](practice::Character& c) { c.guildId = "1"; });
  for (Client* player : {&ada, &bo}) {
    const bool guildless = player == &ada;
    player->Tap("openTask");
    player->WaitUntil([&] { return !Rows(*player, "TListPos0").empty(); });
    player->Tap("TListFocus1");
    player->WaitUntil([&] { return !Rows(*player, "TListPos1").empty(); });
    EXPECT_EQ(player->Reads("Join a guild to take on its tasks."), guildless);
    EXPECT_EQ(player->Reads("Finish a task to claim its prize."), !guildless);
    player->Tap("TListFocus0");
    EXPECT_TRUE(player->Reads("Finish a task to claim its prize."));
  }
  // A guild left while its tab shows, as at a kick, turns the line there.
  bo.WaitUntil([&] { return bo.CanTap("TListFocus1"); });
  bo.Tap("TListFocus1");
  bo.WaitUntil([&] { return !Rows(bo, "TListPos1").empty(); });
  bo.Service<session::NetworkClient>().Emit("QuitClan", net::Json::Object({{"magicWord", "QUIT"}}));
  bo.WaitUntil([&] { return bo.Reads("Join a guild to take on its tasks."); }, 3);
  ada.Tap("TListFocus1");
  ada.WaitUntil([&] { return ada.Shows("GuildPanel"); });
  ada.Shot("social/tasks_guild_without_a_guild");
}

// A list given up on that comes late fills its tab, but sets no chest beside the tab on show: the
// guild's chest stood beside a list that had never shown it.
TEST(Rewards, ALateTaskListLeavesTheChestBesideTheTabOnShow) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return !Rows(ada, "TListPos0").empty(); });
  game.StallBackend(true);
  ada.Tap("TListFocus1");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("TListFocus2");
  game.StallBackend(false);
  ada.WaitUntil([&] { return !Rows(ada, "TListPos2").empty(); });
  EXPECT_TRUE(ada.Shows("DailyPanel"));
  EXPECT_FALSE(ada.Shows("GuildPanel"));
  EXPECT_FALSE(ada.Find("TaskPanel").GetObject().Part("TListPos1").Children().empty())
      << "what it tells is kept";
}

// Nor does it let go of the lock that waits for the list asked since: the board took taps, with
// nothing on it and no word, before the list on show came.
TEST(Rewards, ALateTaskListLetsGoOfNoWaitForAnother) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return !Rows(ada, "TListPos0").empty(); });
  auto& lock = ada.GetRuntime()
                   .GetWorld()
                   .FindByType<social::TaskManager>()
                   ->GetObject()
                   .Part<session::RequestLock>("BlockPanel");
  game.StallBackend(true);
  ada.Tap("TListFocus1");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("TListFocus2");
  // What the stalled backend sends first: the guild tab's list, given up on.
  ada.Service<session::NetworkClient>().Raise("GetTaskInfo", EmptyTaskList(1));
  EXPECT_TRUE(lock.Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
  EXPECT_FALSE(Rows(ada, "TListPos2").empty());
}

// Nor the wait for the list on show asked again: its first answer, late, let go of the second's,
// and a task claimed then was drawn unclaimed again by the second's rows, which the backend had
// answered before the claim.
TEST(Rewards, ALateTaskListLetsGoOfNoWaitForItsTabAskedAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& lock = ada.GetRuntime()
                   .GetWorld()
                   .FindByType<social::TaskManager>()
                   ->GetObject()
                   .Part<session::RequestLock>("BlockPanel");
  game.StallBackend(true);
  ada.Tap("openTask");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("Ask again");
  // What the stalled backend sends first: the list given up on.
  ada.Service<session::NetworkClient>().Raise("GetTaskInfo", EmptyTaskList(0));
  EXPECT_TRUE(lock.Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
  EXPECT_EQ(Rows(ada, "TListPos0").size(), 4U);
}

// And for a task's claim, whose answer also says so in a notice: that notice lets go of every
// lock, the reload's as well, unless the board asks for the day's counts again.
TEST(Rewards, ATaskClaimAnsweredAfterTheDayTurnedKeepsTheReloadsWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Rewards>().Note(ada.Character(), practice::Deed::Fought);
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  auto& board = *ada.GetRuntime().GetWorld().FindByType<social::TaskManager>();
  auto& lock = board.GetObject().Part<session::RequestLock>("BlockPanel");
  game.StallBackend(true);
  ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
  auto& link = ada.Service<session::NetworkClient>();
  link.Raise("MRewardReset");
  ASSERT_EQ(lock.Asked(), "GetTaskInfo");
  link.Raise("Claimed", net::Json::Object({{"quest", 0}}));
  EXPECT_TRUE(lock.Held());
  EXPECT_EQ(lock.Asked(), "GetTaskInfo");
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); });
  EXPECT_EQ(Rows(ada, "TListPos0").size(), 4U);
}

// The notice of a claim's success, which its screen raises at the claim's reply, let go of every
// lock that waited: a claim given up on and answered late freed the shop, asked since, while its
// page was out. The screen that claimed has let go of its own wait at the reply; a success that
// the client tells itself answers no other.
TEST(Rewards, ALateClaimsSuccessLetsGoOfNoWaitOfAnotherScreen) {
  struct Case {
    const char* name;
    std::function<void(Client&)> open;
    std::function<void(Client&)> claim;
    const char* close;
    const char* reply;
  };
  const std::vector<Case> cases{
      {"a task",
       [](Client& ada) {
         ada.Tap("openTask");
         ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
       },
       [](Client& ada) { ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn")); },
       "closeTaskBtn", "Claimed"},
      {"a tier",
       [](Client& ada) {
         ada.Tap("openLReward");
         ada.WaitForText("Level Rewards");
       },
       [](Client& ada) { ada.Tap("Claim"); }, "closeTierBtn", "ClaimLevelReward"}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Journey game;
    Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.level = 6; });
    game.Backend().Get<practice::Rewards>().Note(ada.Character(), practice::Deed::Fought);
    each.open(ada);
    game.StallBackend(true);
    each.claim(ada);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ada.Tap(each.close);
    ada.Wait(0.3f);
    ada.Tap("openShop");
    ada.Wait(0.3f);
    ada.Tap("focus1");
    ada.Wait(1);
    ASSERT_TRUE(ada.Reads("One moment..."));
    ada.Service<session::NetworkClient>().Raise(each.reply, net::Json::Object({{"quest", 0}}));
    ada.Wait(0.3f);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.CanTap("closeShopBtn"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.CanTap("closeShopBtn"); });
  }
}

// A friend request given up on over a card since closed owes a quiet refusal, but a refusal that
// comes while a claim asked before it is out is the claim's: it shows, and the friend request's,
// after it, says nothing over the screen. So for a chest of the task board and a calendar's day.
TEST(Rewards, AnOlderClaimsRefusalIsNotTakenForALaterFriendRequests) {
  struct Case {
    const char* name;
    const char* refusal;
    std::function<void(Client&)> claim;
  };
  const std::vector<Case> cases{
      {"a chest not ready", "Chest not available",
       [](Client& ada) {
         ada.GetRuntime().GetWorld().FindByType<social::TaskManager>()->ClaimDaily(
             social::TaskManager::dailyChest);
       }},
      {"a tier out of turn", "Reward not available",
       [](Client& ada) {
         ada.GetRuntime().GetWorld().FindByType<social::TierRewardManager>()->ClaimReward(2);
       }},
      {"the next day, today", "Already claimed today", [](Client& ada) {
         ada.GetRuntime()
             .GetWorld()
             .FindByType<social::MRewardManager>()
             ->GetObject()
             .Part<session::RequestLock>("BlockPanel")
             .Ask("ClaimReward", social::RewardData{.rId = 2});
       }}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    Client& ben = game.NewPlayer("Benedict");
    ada.Tap("openTask");
    ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
    ada.Service<session::MenuHub>().OpenProfile(ben.Character().Cid());
    ada.WaitFor("Add friend");
    ada.Wait(0.3f);
    // Befriended meanwhile from another device: the request is refused by a notice alone.
    ada.Character().data.Get<practice::FriendList>().ids = {ben.Character().id};
    auto& link = ada.Service<session::NetworkClient>();
    link.SetPaused(true);
    each.claim(ada);
    ada.Tap("Add friend");
    ada.WaitUntil([&] { return ada.CanTap("closeProfileBtn"); },
                  2 * session::RequestLock::giveUpSeconds);
    ada.Tap("closeProfileBtn");
    link.SetPaused(false);
    ada.Wait(0.3f);
    EXPECT_TRUE(ada.Reads(each.refusal));
    for (int frame = 0; frame < 150; ++frame) {
      ada.Step();
      ASSERT_FALSE(ada.Reads("Already your friend")) << "said over the screen";
    }
  }
}

// The calendar's days, asked for on a stalled backend, say that they wait and give up with a word.
TEST(Rewards, TheCalendarWaitsInTheOpen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.TapUnanswered("openReward", "closeRewardBtn");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
}

// Days that a give-up leaves empty offer to ask again, and asking brings them.
TEST(Rewards, CalendarDaysLeftEmptyByAGiveUpOfferToAskAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.StallBackend(true);
  ada.Tap("openReward");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_TRUE(Rows(ada, "ListPos").empty()) << "the days come only with an answer";
  ada.ShotEverySize("social/calendar_ask_again");
  game.StallBackend(false);
  ada.Tap("Ask again");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  EXPECT_FALSE(ada.Shows("Ask again"));
}

// The third day's prize is an item: a tap on its picture, in the middle of the card, claims it.
TEST(Rewards, ATapOnTodaysItemClaimsTheDay) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.data.Get<practice::RewardBook>().signedDays = 2;
  });
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  Object& today = *Rows(ada, "ListPos")[2];
  ASSERT_TRUE(today.Part("focusObj").Shown());
  ada.Tap(today.Part<ui::Widget>("equipmentSlot"));
  ada.WaitUntil([&] { return today.Part("clearObj").Shown(); }, 3);
  EXPECT_EQ(Letters(ada), 1U);
}

// A backend may keep a cycle longer than a week: its cards scroll, with today's in view.
TEST(Rewards, ALongCycleScrollsToToday) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openReward");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  net::Json days = net::Json::Object({{"RDay", 12}, {"RStatus", 0}, {"DListMax", 14}});
  for (int i = 1; i <= 14; ++i) {
    days.Set(fmt::format("RewardType_{}", i), 1).Set(fmt::format("Reward_{}", i), 100 * i);
  }
  ada.Player().Emit("GetRewardInfo", days);
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 14; });
  ada.Wait(0.2f);
  ada.Shot("social/calendar_long");  // no card off screen
  const Rect view = ada.Find("ListPos").WindowBox();
  const Rect today = Rows(ada, "ListPos")[11]->Get<ui::Widget>().WindowBox();
  EXPECT_TRUE(view.Contains(today.min) && view.Contains(today.Max()));
}

// The backend's day may be any integer: one before the cycle, even the first that an int can name,
// marks no card as claimed or to be claimed.
TEST(Rewards, ADayBeforeTheCycleMarksNoCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openReward");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  ada.Player().Emit("GetRewardInfo", net::Json::Object({{"RDay", std::numeric_limits<int>::min()},
                                                        {"RStatus", 1},
                                                        {"DListMax", 2},
                                                        {"RewardType_1", 1},
                                                        {"Reward_1", 100},
                                                        {"RewardType_2", 1},
                                                        {"Reward_2", 200}}));
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 2; });
  for (Object* card : Rows(ada, "ListPos")) {
    EXPECT_FALSE(card->Part("clearObj").Shown());
    EXPECT_FALSE(card->Part("focusObj").Shown());
  }
}

TEST(Rewards, AReachedTierIsClaimedIntoTheMailAndItsBadgeGoes) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 6;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  EXPECT_TRUE(Badge(ada, 4));
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  ada.ShotEverySize("social/tiers");
  Ears ears(ada.GetRuntime());
  ada.Tap("Claim");
  ada.WaitForText("Mailbox");
  EXPECT_EQ(ears.Heard("items/reward"), 1);
  EXPECT_EQ(Letters(ada), 6U);  // four items, coins and polygons
  EXPECT_TRUE(Badge(ada, 4)) << "tier 2 is reached too";
  ada.WaitUntil([&] { return Rows(ada, "MailPos").size() == 6; });
  ada.Shot("social/tier_mail");
  ada.Tap("closeMailBtn");
  ada.Tap("openLReward");
  ada.WaitFor("NxtBtn");
  ada.Tap("Claim");
  ada.WaitForText("Mailbox");
  EXPECT_FALSE(Badge(ada, 4));
  EXPECT_EQ(Letters(ada), 12U);
}

// Tiers are paid in order: with three reached and none claimed, only the first offers its claim,
// and once it is paid, only the second; a later one would be refused "Reward not available".
TEST(Rewards, OnlyTheNextTierReachedOffersItsClaim) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 10;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  const auto offered = [&] {
    std::vector<bool> claims;
    ada.Tap("openLReward");
    ada.WaitForText("Level Rewards");
    while (ada.CanTap("PrevBtn")) ada.Tap("PrevBtn");
    for (int page = 0; page < 3; ++page) {
      if (page > 0) ada.Tap("NxtBtn");
      claims.push_back(ada.CanTap("ClaimBtn"));
    }
    return claims;
  };
  EXPECT_THAT(offered(), testing::ElementsAre(true, false, false));
  ada.Tap("PrevBtn");
  ada.Tap("PrevBtn");
  ada.Tap("Claim");
  ada.WaitForText("Mailbox");
  ada.WaitFor("closeMailBtn");
  ada.Tap("closeMailBtn");
  EXPECT_THAT(offered(), testing::ElementsAre(false, true, false));
}

// A refused claim leaves the next tier waiting for it again: the next tier's Claim, lit while the
// first claim was out, stayed lit over a tier that the backend would not pay.
TEST(Rewards, ARefusedTierClaimPutsOutTheNextTiersClaim) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 10;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  // Two tiers claimed elsewhere since the panel's count came: the backend pays the third next.
  ada.Character().data.Get<practice::RewardBook>().levelClaimed = 2;
  ada.Tap("Claim");
  ada.WaitForText("Reward not available");
  ada.Tap("NxtBtn");
  ASSERT_TRUE(ada.Reads("Tier 2"));
  EXPECT_FALSE(ada.CanTap("ClaimBtn"));
  ada.Tap("PrevBtn");
  EXPECT_TRUE(ada.CanTap("ClaimBtn")) << "the first tier, as far as the panel knows";
}

// A prize's picture does not say what it is: a tap on it shows the item's card, on a tier's page,
// a task, a chest and a day still to come alike, and Escape goes back to the panel.
TEST(Rewards, ATapOnAPrizeShowsWhatItIs) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { Unsigned(c); });
  ada.WaitForText("Daily Rewards");
  const auto look = [&](ui::Widget& prize, std::string_view name, std::string_view panel) {
    ada.Tap(prize);
    ada.Wait(0.6f);
    EXPECT_TRUE(ada.Reads(name)) << name;
    EXPECT_FALSE(ada.CanTap("EquipBtn") || ada.CanTap("DeleteBtn")) << name;
    ada.Shot(fmt::format("social/prize_card_{}", panel));
    ada.PressKey("Escape");
    ada.Wait(0.3f);
    EXPECT_FALSE(ada.Reads(name)) << name;
    EXPECT_TRUE(ada.Shows(panel)) << name;
  };
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  look(Rows(ada, "ListPos")[5]->Part<ui::Widget>("equipmentSlot"), "King Treasure", "RewardPanel");
  EXPECT_EQ(Letters(ada), 0U) << "only today's prize is claimed by a tap";
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  look(*ada.Find<ui::Widget>("RewardEquip").ShownChildren().at(1), "Mystical Gem I", "RewardPanel");
  ada.Tap("closeTierBtn");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  look(Rows(ada, "TListPos0")[3]->Part<ui::Widget>("equipmentSlot"), "Enhance Stone I",
       "TaskPanel");
  look(ada.Find<ui::Widget>("dequipmentSlot"), "King Treasure", "TaskPanel");
}

// The card of a prize lies beside its screen, whose close button stays in reach: closing the screen
// puts its card away, which otherwise stayed over the town.
TEST(Rewards, ClosingAScreenPutsAwayItsPrizesCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { Unsigned(c); });
  ada.WaitForText("Daily Rewards");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  const auto closes = [&](ui::Widget& prize, std::string_view name, std::string_view close) {
    ada.Tap(prize);
    ada.Wait(0.6f);
    ASSERT_TRUE(ada.Reads(name)) << name;
    ada.Tap(close);
    ada.Wait(0.3f);
    EXPECT_FALSE(ada.Reads(name)) << close;
  };
  closes(Rows(ada, "ListPos")[5]->Part<ui::Widget>("equipmentSlot"), "King Treasure",
         "closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  closes(*ada.Find<ui::Widget>("RewardEquip").ShownChildren().at(1), "Mystical Gem I",
         "closeTierBtn");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  closes(ada.Find<ui::Widget>("dequipmentSlot"), "King Treasure", "closeTaskBtn");
}

// A tier says what it waits for in words: a bare number under a level's tier read as nothing.
TEST(Rewards, EachTierSaysWhatItWaitsFor) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const std::pair<const char*, const char*> panels[]{{"openLReward", "at level 1"},
                                                     {"openPReward", "at 1 purchased"},
                                                     {"openSReward", "at 1,000 gems spent"}};
  for (const auto& [button, need] : panels) {
    ada.Tap(button);
    ada.WaitFor("closeTierBtn");
    EXPECT_TRUE(ada.Reads(need)) << button;
    ada.Tap("closeTierBtn");
  }
}

// The arrows turn the pages by their keys and by the wheel, as every paged list does.
TEST(Rewards, TheTierPagesTurnByKeysAndByTheWheel) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { Unsigned(c); });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  const auto page = [&] {
    const std::vector<Object*> pages = ada.Find("Pages").GetObject().Children();
    return std::ranges::find_if(pages, &Object::Shown) - pages.begin();
  };
  ASSERT_EQ(page(), 0);
  const auto turn = [&](const std::function<void()>& by, std::ptrdiff_t to) {
    by();
    ada.Step();
    EXPECT_EQ(page(), to);
  };
  turn([&] { ada.PressKey("Right"); }, 1);
  turn([&] { ada.Wheel("Pages", -1); }, 2);
  turn([&] { ada.Wheel("Pages", -0.5f); }, 2);
  turn([&] { ada.Wheel("Pages", -0.5f); }, 3);
  turn([&] { ada.PressKey("Left"); }, 2);
  turn([&] { ada.Wheel("PurchaseTxt", 5); }, 0);
}

// A claim whose answer comes after its lock gave up, and after the player closed the panel, opens
// no mailbox over the town; the badge still counts the letters that it sent.
TEST(Rewards, ALateTierClaimOpensNoMailbox) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 6;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  game.StallBackend(true);
  ada.Tap("Claim");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeTierBtn");
  game.StallBackend(false);
  ada.WaitForText("Reward Claim Success");
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("MailPanel"));
  EXPECT_EQ(Letters(ada), 6U);
  ada.WaitUntil([&] { return MailBadgeCounts(ada, 6); });
}

// A tier claimed again after a give-up may be answered twice, as one claim sent twice: it counts
// once, and the next tier still waits to be claimed.
TEST(Rewards, ATierClaimedTwiceCountsOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 6;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  game.StallBackend(true);
  ada.Tap("Claim");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("Claim");
  game.StallBackend(false);
  ada.WaitForText("Mailbox");
  ada.Wait(1);
  EXPECT_EQ(Letters(ada), 6U);
  ada.Tap("closeMailBtn");
  ada.Tap("openLReward");
  ada.WaitFor("NxtBtn");
  ada.Tap("Claim");
  ada.WaitForText("Mailbox");
  EXPECT_EQ(Letters(ada), 12U) << "the second tier";
}

// A tier given up on, and the next claimed then: the first's late success leaves the panel to the
// second's claim, which it waits for, and says nothing over it; the last answer opens the mail.
TEST(Rewards, ALateTierClaimLeavesTheNextTiersClaimItsWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 6;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  game.StallBackend(true);
  ada.Tap("Claim");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("NxtBtn");
  ada.Wait(1);
  ada.Tap("Claim");
  // What the stalled backend sends first: the first tier's answer, given up on.
  ada.Service<session::NetworkClient>().Raise("ClaimLevelReward");
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.Reads("Reward Claim Success"));
  EXPECT_FALSE(ada.Shows("MailPanel"));
  game.StallBackend(false);
  ada.WaitForText("Mailbox");
  ada.Wait(1);
  EXPECT_EQ(Letters(ada), 12U) << "both tiers";
}

// A notice that the client raises itself lets go of a tier claim's lock but answers no claim: the
// two claims then sent are each answered as their own, and no tier beyond them reads as claimed.
TEST(Rewards, ANoticeThatIsAnothersLeavesTheTierClaimOut) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    Unsigned(c);
    c.level = 6;
  });
  ada.WaitForText("Daily Rewards");
  ada.Tap("closeRewardBtn");
  ada.Tap("openLReward");
  ada.WaitForText("Level Rewards");
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  ada.Tap("Claim");
  ada.Service<session::MenuHub>().OpenProfile("nobody");
  ada.WaitForText("There is no such player");
  ada.Tap("closeProfileBtn");
  ada.Tap("NxtBtn");
  ada.WaitForText("Tier 2");
  ada.Tap("Claim");
  link.SetPaused(false);
  ada.WaitUntil([&] { return Letters(ada) == 12U; });
  ada.Wait(1);
  if (ada.Shows("MailPanel")) ada.Tap("closeMailBtn");
  ada.Tap("openLReward");
  ada.WaitFor("NxtBtn");
  EXPECT_TRUE(ada.Reads("Tier 3")) << "the page of the first tier not claimed";
  EXPECT_FALSE(ada.Reads("Done")) << "tier 3 reads as claimed";
}

// The practice backend sells nothing for money and never raises the total itself; a backend that
// does sends "PurchaseUpdate".
TEST(Rewards, APurchaseTotalFromTheBackendLightsItsTiers) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  EXPECT_FALSE(Badge(ada, 3));
  ada.Character().purchase = 25000;
  ada.Player().Emit("PurchaseUpdate", net::Json::Object({{"purchase", 25000}}));
  ada.WaitUntil([&] { return Badge(ada, 3); });
  ada.Tap("openPReward");
  ada.WaitForText("Top-up Rewards");
  EXPECT_EQ(ada.TextOf("PurchaseTxt"), "25,000");
  // The first tier's armour has the grade of its helmet, as its letter and the bag show it.
  int armour = 0;
  for (ui::Widget* slot : ada.Find("RewardEquip").ShownChildren()) {
    const items::Item& prize = slot->GetObject().Get<items::EquipmentSlot>().GetItem();
    if (prize.TypeClass != items::Kind::Armour) continue;
    ++armour;
    const auto& config = ada.Service<session::SyncedConfig>();
    EXPECT_EQ(prize.Quality,
              items::CatalogueItem(config, items::Kind::Armour, prize.EquipmenId).Quality);
  }
  EXPECT_EQ(armour, 1);
  ada.Shot("social/purchase_tiers");
  ada.Tap("Claim");
  ada.WaitForText("Mailbox");
  EXPECT_GT(Letters(ada), 0U);
  EXPECT_TRUE(Badge(ada, 3)) << "tier 2 is reached too";

  ada.Player().Emit("PurchaseUpdate", net::Json::Object({{"purchase", 0}}));
  ada.WaitUntil([&] { return !Badge(ada, 3); });
}

TEST(Rewards, AFinishedTaskPaysAndTheChestOpensOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  // An arena battle fought and won, with three shots that hit, finishes three daily tasks.
  game.Backend().Get<practice::Battles>().Order(
      {.map = 1, .teams = {{{&ada.Character()}}}, .bots = {.count = 1}});
  ada.WaitForScene("MapRT");
  ada.WaitForText("Round ", 60);
  Runtime& server = *game.hosting->Servers().back();
  auto& referee = *server.GetWorld().FindByType<battle_rules::GameplayManager>();
  const auto commands = battle_client::FindBattleScreen(ada.GetRuntime())->myMotorRb;
  server.Service<net::ServerManager>()
      .Find(commands->GetNetworkObject().Id())
      ->GetObject()
      .Add<Tactician>(commands, Skill{});
  const std::string cid = ada.Character().Cid();
  ada.WaitUntil([&] { return referee.shotsHit[cid] >= 3; }, 300);
  for (const Ref<battle_rules::MotorRB>& bot : referee.roster.emotorRb) bot->Life = 1;
  ada.WaitForTown(120);
  // Back in town the level-up popup comes first.
  ada.Tap("Continue");
  EXPECT_TRUE(Badge(ada, 2));
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  ada.ShotEverySize("social/tasks");
  EXPECT_EQ(Rows(ada, "TListPos0")[2]->Part<ui::Text>("Numbtxt").GetText(), "3/3");
  Ears ears(ada.GetRuntime());
  for (int row = 0; row < 3; ++row) {
    Object& task = *Rows(ada, "TListPos0")[row];
    ada.Tap(task.Part<ui::Button>("ClaimBtn"));
    ada.WaitUntil([&] { return task.Part("DoneIMG").Shown(); });
  }
  EXPECT_EQ(ears.Heard("items/reward"), 3);
  // The prizes wait in the mail, and the board says so: the coins do not move at the claim.
  EXPECT_TRUE(ada.Reads("Finish a task to claim its prize. It arrives by mail."));
  EXPECT_EQ(Letters(ada), 3U);
  ada.WaitUntil([&] { return MailBadgeCounts(ada, 3); });
  EXPECT_TRUE(Badge(ada, 2));
  EXPECT_TRUE(ada.Shows("dChestShut"));
  ada.Tap("dButton");
  ada.WaitUntil([&] { return ada.Shows("dDone"); });
  // The claimed chest stands open, also on the board opened again.
  for (bool again : {false, true}) {
    if (again) {
      ada.Tap("closeTaskBtn");
      ada.Tap("openTask");
      ada.WaitUntil([&] { return ada.Shows("dDone"); });
    }
    EXPECT_TRUE(ada.Shows("dChestOpen")) << again;
    EXPECT_FALSE(ada.Shows("dChestShut")) << again;
  }
  ada.Shot("social/tasks_daily_open");
  EXPECT_EQ(ears.Heard("items/reward"), 4);
  EXPECT_EQ(Letters(ada), 7U);
  ada.WaitUntil([&] { return MailBadgeCounts(ada, 7); });
  EXPECT_FALSE(Badge(ada, 2));
  ada.Tap("Guild");
  ada.WaitUntil([&] { return Rows(ada, "TListPos1").size() == 4; });
  ada.Shot("social/tasks_guild");
}

// A task finished in the town lights the badge at once: no arrival in the town brings its count.
TEST(Rewards, AGiftToTheGuildLightsTheTaskBadgeAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 900;
  });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", "Comet Owls");
  ada.Tap("createSubmitBtn");
  ada.WaitForText("My Guild");
  EXPECT_FALSE(Badge(ada, 2));
  ada.Tap("dataTab3");
  ada.WaitForText("Adaline founded the guild");  // the log, whose arrival empties the box
  ada.Tap("plusGemBtn");
  ASSERT_EQ(ada.TextOf("DonateGem"), "50");
  ada.Tap("donateBtn");
  ada.Tap("submitDonateBtn");
  ada.WaitUntil([&] { return Badge(ada, 2); });
  EXPECT_EQ(ada.TextOf("badge2"), "1");
  // The next day the gift is to give again, and the badge goes.
  game.Backend().options.startTime += std::chrono::days(1);
  ada.WaitUntil([&] { return !Badge(ada, 2); });
}

// Gems spent in the town reach a spending tier there and then: its badge need not wait for the next
// arrival.
TEST(Rewards, GemsSpentInTheTownLightTheSpendingBadgeAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 900;
    c.spurchase = 980;  // the first tier needs 1,000
  });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", "Comet Owls");
  ada.Tap("createSubmitBtn");
  ada.WaitForText("My Guild");
  EXPECT_FALSE(Badge(ada, 5));
  ada.Tap("dataTab3");
  ada.WaitForText("Adaline founded the guild");
  ada.Tap("plusGemBtn");
  ada.Tap("donateBtn");
  ada.Tap("submitDonateBtn");
  ada.WaitUntil([&] { return Badge(ada, 5); });
}

// A task list as the backend sends it, of `rows` finished tasks.
net::Json TaskList(int list, int rows) {
  net::Json reply = net::Json::Object({{"TaskId", list}, {"maxList", rows}});
  for (const char* key :
       {"dMaxC", "gMaxC", "dMax", "gMax", "dtask", "gtask", "dtaskStatus", "gtaskStatus", "ItemId",
        "Class", "Quantity", "gItemId", "gClass", "gQuantity"}) {
    reply.Set(key, 1);
  }
  for (int j = 0; j < 6; ++j) reply.Set(fmt::format("prize_{}", j), 100);
  for (int i = 1; i <= rows; ++i) {
    reply.Set(fmt::format("Text_{}", i), "Stray")
        .Set(fmt::format("Done_{}", i), 1)
        .Set(fmt::format("Req_{}", i), 1)
        .Set(fmt::format("Status_{}", i), 0)
        .Set(fmt::format("PrizeType_{}", i), 42)  // no such picture: a gift
        .Set(fmt::format("PrizeCount_{}", i), 1);
  }
  return reply;
}

// The configuration grades no armour, earring or necklace of its own: a prize of those kinds has
// the grade of the helmet or ring of its id on the calendar and the task board, as in its letter.
TEST(Rewards, APrizeOfArmourHasItsHelmetsGrade) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const int grade =
      items::CatalogueItem(ada.Service<session::SyncedConfig>(), items::Kind::Armour, 104).Quality;
  ASSERT_GT(grade, items::defaultQuality);
  const auto gradeOf = [](Object& row) {
    return row.Part<items::EquipmentSlot>("equipmentSlot").GetItem().Quality;
  };

  ada.Tap("openReward");
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
  ada.Player().Emit("GetRewardInfo", net::Json::Object({{"RDay", 1},
                                                        {"RStatus", 0},
                                                        {"DListMax", 1},
                                                        {"RewardType_1", 0},
                                                        {"Reward_1", 1},
                                                        {"Type_1", 3},
                                                        {"Num_1", 104}}));
  ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 1; });
  EXPECT_EQ(gradeOf(*Rows(ada, "ListPos")[0]), grade);
  ada.Tap("closeRewardBtn");

  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  net::Json list = TaskList(0, 1);
  list.Set("PrizeType_1", 0).Set("Type_1", 3).Set("Num_1", 104);
  ada.Player().Emit("GetTaskInfo", list);
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 1; });
  EXPECT_EQ(gradeOf(*Rows(ada, "TListPos0")[0]), grade);
}

// A list of tasks asked for on a slow backend says that it waits, and gives up with a word.
TEST(Rewards, ATaskListWaitsInTheOpen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.TapUnanswered("openTask", "closeTaskBtn");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  ada.TapUnanswered("Guild", "closeTaskBtn");
  ada.WaitUntil([&] { return Rows(ada, "TListPos1").size() == 4; });
}

// Until a list has come, what a chest needs is not known: the give-up of the first list shows no
// chest as full and ready to open.
TEST(Rewards, NoChestStandsReadyBeforeItsListComes) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.StallBackend(true);
  ada.Tap("openTask");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_FALSE(ada.CanTap("dButton"));
  EXPECT_NE(ada.TextOf("dText"), "0/0");
  game.StallBackend(false);
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  EXPECT_EQ(ada.TextOf("dText"), "0/3");
}

TEST(Rewards, ABadListChangesNothingAndARefusedClaimTakesItsCountBack) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  EXPECT_EQ(ada.TextOf("dText"), "0/3");

  net::Json missingRow = TaskList(0, 2);
  missingRow.Set("maxList", 3);
  ada.GetRuntime().ExpectFault("\"Text_3\" is missing");
  for (const net::Json& bad : {missingRow, TaskList(7, 1), TaskList(-1, 1)}) {
    ada.Player().Emit("GetTaskInfo", bad);
    ada.Wait(0.2f);
    EXPECT_EQ(Rows(ada, "TListPos0").size(), 4U) << bad.Dump();
    EXPECT_EQ(ada.TextOf("dText"), "0/3") << bad.Dump();
  }

  // The claim of a task that the backend does not count as finished: the count goes back.
  net::Json first = TaskList(0, 1);
  first.Set("dtask", 0);
  ada.Player().Emit("GetTaskInfo", first);
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 1; });
  ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
  ada.WaitForText("Task not finished");
  ada.WaitUntil([&] { return ada.TextOf("dText") == "0/1"; });
  EXPECT_FALSE(ada.Shows("BlockPanel"));

  // A day has more tasks than the chest needs: a claim beyond the need counts no further.
  net::Json beyond = TaskList(0, 1);
  beyond.Set("dtask", 3).Set("dMaxC", 3).Set("dtaskStatus", 1);
  ada.Player().Emit("GetTaskInfo", beyond);
  ada.WaitUntil([&] { return ada.TextOf("dText") == "3/3"; });
  beyond.Set("dtask", 4);
  ada.Player().Emit("GetTaskInfo", beyond);
  ada.Wait(0.2f);
  EXPECT_EQ(ada.TextOf("dText"), "3/3");
}

// A claim raises its chest's count before the answer; when no answer comes the count goes back, so
// the chest does not stand ready for a claim that was never made.
TEST(Rewards, AnUnansweredTaskClaimTakesItsCountBack) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  net::Json one = TaskList(0, 1);
  one.Set("dtask", 0).Set("dtaskStatus", 0);
  ada.Player().Emit("GetTaskInfo", one);
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 1; });
  ASSERT_EQ(ada.TextOf("dText"), "0/1");
  game.StallBackend(true);
  ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
  ada.Wait(1);
  EXPECT_EQ(ada.TextOf("dText"), "1/1");
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_EQ(ada.TextOf("dText"), "0/1");
  EXPECT_FALSE(ada.CanTap("dButton"));
  // The backend refuses it at last, as not finished: nothing is taken back twice.
  game.StallBackend(false);
  ada.WaitForText("Task not finished");
  EXPECT_EQ(ada.TextOf("dText"), "0/1");

  // One answered after the give-up was made after all, and counts then.
  ada.Wait(session::RequestLock::gaveUpSeconds);
  game.StallBackend(true);
  ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ASSERT_EQ(ada.TextOf("dText"), "0/1");
  game.StallBackend(false);
  ada.Player().Emit("Claimed", net::Json::Object({{"quest", 0}}));
  ada.WaitUntil([&] { return ada.TextOf("dText") == "1/1"; });
  EXPECT_TRUE(Rows(ada, "TListPos0")[0]->Part("DoneIMG").Shown());
  ada.Wait(1);  // the backend's own answer to it adds nothing
  EXPECT_EQ(ada.TextOf("dText"), "1/1");
}

// Answers come in the order of their claims. After a give-up the player may claim again, and the
// late answer to the first claim then belongs to the first: the second stays counted ahead until
// its own answer, and each answer marks its own row.
TEST(Rewards, ALateClaimAndTheNextOneEachKeepTheirOwnCount) {
  Journey game;
  struct Case {
    const char* name;
    int second;  // the row claimed after the give-up on the first row
    const char* counted;
  };
  // The day's first two tasks are done. The backend takes the same task claimed twice in one of
  // its frames as one request sent twice, and answers both as made.
  for (const Case& c : {Case{"Adaline", 0, "1/3"}, Case{"Beatrix", 1, "2/3"}}) {
    SCOPED_TRACE(c.name);
    Client& ada = game.NewPlayer(c.name);
    auto& rewards = game.Backend().Get<practice::Rewards>();
    rewards.Note(ada.Character(), practice::Deed::Fought);
    rewards.Note(ada.Character(), practice::Deed::Won);
    ada.Tap("openTask");
    ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
    const auto row = [&](int index) { return Rows(ada, "TListPos0").at(index); };
    ASSERT_EQ(ada.TextOf("dText"), "0/3");
    game.StallBackend(true);
    ada.Tap(row(0)->Part<ui::Button>("ClaimBtn"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ASSERT_EQ(ada.TextOf("dText"), "0/3");
    ada.Tap(row(c.second)->Part<ui::Button>("ClaimBtn"));
    EXPECT_EQ(ada.TextOf("dText"), "1/3");
    game.StallBackend(false);
    ada.WaitUntil([&] { return row(0)->Part("DoneIMG").Shown(); });
    ada.Wait(1);
    EXPECT_EQ(ada.TextOf("dText"), c.counted);
    EXPECT_TRUE(row(c.second)->Part("DoneIMG").Shown());
    ada.Tap("closeTaskBtn");
    ada.Tap("openTask");
    ada.Wait(1);
    EXPECT_EQ(ada.TextOf("dText"), c.counted) << "the backend's own count";
    ada.Tap("closeTaskBtn");
  }
}

// A notice of another matter while a claim is out, as loot kept for the player come to the bag,
// is no answer to the claim: the claim's own answer still counts it and marks its row.
TEST(Rewards, ANoticeFromElsewhereLeavesATaskClaimToItsAnswer) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Rewards>().Note(ada.Character(), practice::Deed::Fought);
  ada.Tap("openTask");
  ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
  ASSERT_EQ(ada.TextOf("dText"), "0/3");
  game.StallBackend(true);
  ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
  ada.Player().Emit("ErrorData", net::Json::Object({{"Error",
                                                     "Loot that was kept for you is in "
                                                     "your bag now"},
                                                    {"Color", 1}}));
  game.StallBackend(false);
  ada.WaitForText("Successfully claim reward");
  EXPECT_TRUE(Rows(ada, "TListPos0")[0]->Part("DoneIMG").Shown());
  EXPECT_EQ(ada.TextOf("dText"), "1/3");
}

// A request of another screen given up on, still out as a task is claimed: its late refusal is
// its own, and the claim's answer after it still marks the row and counts toward the chest.
TEST(Rewards, AnotherScreensLateRefusalLeavesATaskClaimToItsAnswer) {
  Journey game;
  struct Case {
    const char* name;
    // Asks for what the backend refuses once it goes on: a day or a tier not yet due.
    std::function<void(Client&, Object& day)> ask;
  };
  const Case cases[] = {
      {"Adaline",
       [](Client& ada, Object& day) {
         ada.GetRuntime().GetWorld().FindByType<social::MRewardManager>()->ClaimReward(
             5, day.Get<social::ListReward>());
       }},
      {"Beatrix",
       [](Client& ada, Object&) {
         ada.GetRuntime().GetWorld().FindByType<social::TierRewardManager>()->ClaimReward(9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Client& ada = game.NewPlayer(c.name, Unsigned);
    game.Backend().Get<practice::Rewards>().Note(ada.Character(), practice::Deed::Fought);
    ada.WaitForText("Daily Rewards");
    ada.WaitUntil([&] { return Rows(ada, "ListPos").size() == 7; });
    Object& day = *Rows(ada, "ListPos")[4];
    ada.Tap("closeRewardBtn");
    ada.Tap("openTask");
    ada.WaitUntil([&] { return Rows(ada, "TListPos0").size() == 4; });
    ASSERT_EQ(ada.TextOf("dText"), "0/3");
    game.StallBackend(true);
    c.ask(ada, day);
    ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds + 1);
    ada.Tap(Rows(ada, "TListPos0")[0]->Part<ui::Button>("ClaimBtn"));
    game.StallBackend(false);
    ada.WaitForText("Successfully claim reward");
    EXPECT_TRUE(Rows(ada, "TListPos0")[0]->Part("DoneIMG").Shown());
    EXPECT_EQ(ada.TextOf("dText"), "1/3");
    ada.Tap("closeTaskBtn");
  }
}

}  // namespace
}  // namespace craterwind::test
