// The reward tiers, the sign-in calendar and the tasks as the backend keeps them: what each claim
// sends by mail, and that nothing pays twice whatever the client sends.
#include "practice/social/rewards.h"

#include <limits>
#include <set>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "items/smithy/smithy_payloads.h"
#include "practice/battle/battles.h"
#include "practice/items/items.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/turn_battles.h"
#include "tests/practice/server_link.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;

class RewardsTest : public testing::TestWithParam<net::Transport> {
 protected:
  RewardsTest() { ada.Listen("MRewardReset"); }
  Rewards& Book() { return rig.backend->Get<Rewards>(); }
  std::size_t Letters() { return rig.backend->Get<Mail>().LettersOf(ada.character).size(); }
  void Send(std::string_view event, const Json& data = {}) {
    ada.Emit(event, data);
    rig.Run();
  }
  static Json Id(int rId) { return Json::Object({{"rId", rId}}); }
  static Json Task(int number, int list) {
    return Json::Object({{"listId", number}, {"taskType", list}});
  }

  WireRig rig{{.auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
};
OVER_BOTH_TRANSPORTS(RewardsTest);

// A hostile table: each row is answered, and only the rows that may pay leave letters.
TEST_P(RewardsTest, EachTierPaysOnceAndOnlyWhenReached) {
  ada.character.level = 5;
  struct Case {
    std::string_view event;
    Json data;
    std::string_view answer;
    bool pays;
  };
  const Case cases[] = {
      {"ClaimLevelReward", Id(2), "ErrorData", false},  // not the next tier
      {"ClaimLevelReward", Json::Object(), "ErrorData", false},
      {"ClaimLevelReward", Json::Object({{"rId", "first"}}), "ErrorData", false},
      {"ClaimLevelReward", Id(1), "ClaimLevelReward", true},
      // Twice: the copy of the claim just paid, as a resend is, hears it again and is not paid.
      {"ClaimLevelReward", Id(1), "ClaimLevelReward", false},
      {"ClaimLevelReward", Id(2), "ClaimLevelReward", true},
      {"ClaimLevelReward", Id(3), "ErrorData", false},  // level 10 not reached
      {"ClaimSpendReward", Id(1), "ErrorData", false},  // no gems spent
      {"ClaimPurchaseReward", Id(1), "ErrorData", false},
      {"ClaimPurchaseReward", Id(-4), "ErrorData", false},
      // The calendar, the tasks and their chests, with numbers that are none.
      {"ClaimReward", Json::Object({{"rId", "first"}}), "ErrorData", false},
      {"ClaimReward", Id(-1), "ErrorData", false},
      {"ClaimTask", Json::Object({{"listId", "one"}, {"taskType", 0}}), "ErrorData", false},
      {"ClaimTask", Json::Object({{"listId", 1}}), "ErrorData", false},
      {"ClaimDaily", Json::Object({{"listId", 1.5}}), "ErrorData", false},
  };
  for (const Case& c : cases) {
    const std::size_t before = Letters();
    Send(c.event, c.data);
    EXPECT_THAT(ada.Heard(), ElementsAre(c.answer)) << c.event << c.data.Dump();
    EXPECT_EQ(Letters() > before, c.pays) << c.event << c.data.Dump();
  }
  // Four items, coins and polygons per level tier.
  EXPECT_EQ(Letters(), 12U);

  // The same tier twice in one frame: answered twice, paid once.
  ada.character.spurchase = 1000;
  ada.Emit("ClaimSpendReward", Id(1));
  ada.Emit("ClaimSpendReward", Id(1));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSpendReward", "ClaimSpendReward"));
  EXPECT_EQ(Letters(), 18U);

  // A purchase tier's weapon of an evolution level needs what that level needs, as in the shop.
  ada.character.purchase = 1'000'000;
  Send("ClaimPurchaseReward", Id(1));
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimPurchaseReward"));
  const auto& letters = rig.backend->Get<Mail>().LettersOf(ada.character);
  const auto weapon = std::ranges::find_if(letters, [](const Letter& letter) {
    return items::IsWeapon(letter.enclosure.item.TypeClass);
  });
  ASSERT_NE(weapon, letters.end());
  const items::Item& prize = weapon->enclosure.item;
  ASSERT_GT(prize.EnergyLvl, 0);
  EXPECT_EQ(prize.EnergyMx, rig.backend->Get<Items>().EvolutionNeeds(prize.EnergyLvl));

  // Past the last of the seven level tiers there is nothing to claim, however high the level.
  ada.character.level = 1'000;
  ada.character.data.Get<RewardBook>().levelClaimed = 7;
  const std::size_t mailed = Letters();
  Send("ClaimLevelReward", Id(8));
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
  EXPECT_EQ(Letters(), mailed);
}

// Numbers no int holds, and names of another character: each claim is refused, and neither Ada
// nor Bruno, whose tier, day and task stand open, is paid by them.
TEST_P(RewardsTest, HugeNumbersAndAnotherCharactersNamePayNothing) {
  WirePlayer bruno{rig, "Bruno"};
  bruno.character.level = 50;
  bruno.character.data.Get<RewardBook>().levelClaimed = 1;
  ada.character.data.Get<RewardBook>().levelClaimed = 1;
  Book().Note(bruno.character, Deed::Fought);
  const std::string other = bruno.character.Cid();
  const auto with = [&](Json data) { return data.Set("cid", other).Set("charId", other); };
  const Json huge[] = {Json(2'147'483'648LL), Json(-2'147'483'649LL), Json(1e300),
                       Json("99999999999999999999")};
  std::vector<std::pair<std::string_view, Json>> cases;
  for (const Json& number : huge) {
    cases.emplace_back("ClaimLevelReward", Json::Object({{"rId", number}}));
    cases.emplace_back("ClaimReward", Json::Object({{"rId", number}}));
    cases.emplace_back("ClaimTask", Json::Object({{"listId", number}, {"taskType", 0}}));
    cases.emplace_back("ClaimTask", Json::Object({{"listId", 1}, {"taskType", number}}));
    cases.emplace_back("ClaimDaily", Json::Object({{"listId", number}}));
  }
  // Bruno's open tier and finished task, asked for by Ada, who has reached neither.
  cases.emplace_back("ClaimLevelReward", with(Id(2)));
  cases.emplace_back("ClaimTask", with(Task(1, 0)));
  ada.Emit("ClaimReward", Id(1));
  rig.Run();
  ada.Heard();
  const std::size_t before = Letters();
  for (const auto& [event, data] : cases) {
    Send(event, data);
    EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData")) << event << data.Dump();
  }
  // Bruno's open day, asked for by Ada, who has claimed hers: she hears of her own claim.
  Send("ClaimReward", with(Id(1)));
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSuccess"));
  EXPECT_EQ(Letters(), before);
  EXPECT_TRUE(rig.backend->Get<Mail>().LettersOf(bruno.character).empty());
  EXPECT_EQ(Book().Quest(bruno.character), 1);
}

TEST_P(RewardsTest, TheCalendarOffersOneDayADay) {
  Send("GetRewardInfo");
  Json info = ada.Last("GetRewardInfo");
  EXPECT_EQ(info.Int("RDay"), 1);
  EXPECT_EQ(info.Int("RStatus"), 0);
  EXPECT_EQ(info.Int("DListMax"), 7);
  ada.Heard();

  Send("ClaimReward", Id(2));  // not today's
  ada.Emit("ClaimReward", Id(1));
  ada.Emit("ClaimReward", Id(1));
  rig.Run();
  Send("ClaimReward", Id(2));  // tomorrow's, today
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", "ClaimSuccess", "ClaimSuccess", "ErrorData"));
  EXPECT_EQ(Letters(), 1U);
  Send("GetRewardInfo");
  info = ada.Last("GetRewardInfo");
  EXPECT_EQ(info.Int("RDay"), 2);
  EXPECT_EQ(info.Int("RStatus"), 1);
  ada.Heard();

  rig.Skip(std::chrono::days(1));
  rig.Run();
  Send("GetRewardInfo");
  EXPECT_THAT(ada.Heard(), ElementsAre("MRewardReset", "GetRewardInfo"));
  info = ada.Last("GetRewardInfo");
  EXPECT_EQ(info.Int("RDay"), 2);
  EXPECT_EQ(info.Int("RStatus"), 0);
  Send("ClaimReward", Id(2));
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSuccess"));
  EXPECT_EQ(Letters(), 2U);

  // After the last of its seven days the calendar starts again.
  ada.character.data.Get<RewardBook>().signedDays = 7;
  rig.Skip(std::chrono::days(1));
  rig.Run();
  ada.Heard();
  Send("GetRewardInfo");
  EXPECT_EQ(ada.Last("GetRewardInfo").Int("RDay"), 1);
  Send("ClaimReward", Id(1));
  EXPECT_THAT(ada.Heard(), ElementsAre("GetRewardInfo", "ClaimSuccess"));
  EXPECT_EQ(Letters(), 3U);
}

TEST_P(RewardsTest, TasksPayWhenDoneAndTheChestOnce) {
  Send("GetTaskInfo", Json::Object({{"listId", 0}}));
  Json info = ada.Last("GetTaskInfo");
  EXPECT_EQ(info.Int("TaskId"), 0);
  EXPECT_EQ(info.Int("maxList"), 4);
  EXPECT_EQ(info.Text("Text_1"), "Fight a battle");
  EXPECT_EQ(info.Int("Done_1"), 0);
  EXPECT_EQ(info.Int("dtask"), 0);
  ada.Heard();

  Send("ClaimTask", Task(1, 0));  // not finished
  Send("ClaimTask", Task(9, 0));
  Send("ClaimTask", Task(1, 7));
  Send("GetTaskInfo", Json::Object({{"listId", 4}}));
  Send("ClaimDaily", Json::Object({{"listId", 1}}));  // too few tasks claimed
  EXPECT_THAT(ada.Heard(),
              ElementsAre("ErrorData", "ErrorData", "ErrorData", "ErrorData", "ErrorData"));
  EXPECT_EQ(Letters(), 0U);

  Book().Note(ada.character, Deed::Fought);
  Book().Note(ada.character, Deed::Won);
  Book().Note(ada.character, Deed::Hit, 3);
  EXPECT_EQ(Book().Quest(ada.character), 3);
  ada.Emit("ClaimTask", Task(1, 0));
  ada.Emit("ClaimTask", Task(1, 0));
  rig.Run();
  Send("ClaimTask", Task(2, 0));
  Send("ClaimTask", Task(3, 0));
  EXPECT_THAT(ada.Heard(), ElementsAre("Claimed", "Claimed", "Claimed", "Claimed"));
  EXPECT_EQ(ada.Last("Claimed").Int("quest"), 1);  // the chest
  EXPECT_EQ(Letters(), 3U);

  ada.Emit("ClaimDaily", Json::Object({{"listId", 1}}));
  ada.Emit("ClaimDaily", Json::Object({{"listId", 1}}));
  rig.Run();
  Send("ClaimDaily", Json::Object({{"listId", 2}}));  // no guild tasks done
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimDailySuccess", "ClaimDailySuccess", "ErrorData"));
  EXPECT_EQ(ada.Last("ClaimDailySuccess").Int("Type"), 1);
  EXPECT_EQ(ada.Last("ClaimDailySuccess").Int("quest"), 0);
  EXPECT_EQ(Letters(), 7U);  // the chest's item, coins, gems and polygons
  // Given up on, the chest is opened again once the last task has been claimed: it came late and
  // opened, and the one sent again hears so, and opens nothing.
  Book().Note(ada.character, Deed::Forged);
  Send("ClaimTask", Task(4, 0));
  Send("ClaimDaily", Json::Object({{"listId", 1}}));
  EXPECT_THAT(ada.Heard(), ElementsAre("Claimed", "ClaimDailySuccess"));
  EXPECT_EQ(Letters(), 8U);

  // The next day counts afresh; the standing tasks keep their counts.
  rig.Skip(std::chrono::days(1));
  rig.Run();
  Send("GetTaskInfo", Json::Object({{"listId", 0}}));
  info = ada.Last("GetTaskInfo");
  EXPECT_EQ(info.Int("Done_1"), 0);
  EXPECT_EQ(info.Int("Status_1"), 0);
  EXPECT_EQ(info.Int("dtaskStatus"), 0);
  Send("GetTaskInfo", Json::Object({{"listId", 2}}));
  const Json battles = ada.Last("GetTaskInfo");
  EXPECT_EQ(battles.Int("Done_1"), 1);
  // Each standing task is under the tab of what it counts: battles (2) or the smithy (3).
  EXPECT_EQ(battles.Text("Text_3"), "Fight fifty battles");
  EXPECT_EQ(battles.Int("Done_3"), 1);
  Send("GetTaskInfo", Json::Object({{"listId", 3}}));
  const Json smithy = ada.Last("GetTaskInfo");
  ASSERT_GT(smithy.Int("maxList"), 0);
  for (int i = 1; i <= smithy.Int("maxList"); ++i) {
    EXPECT_THAT(smithy.Text(fmt::format("Text_{}", i)), testing::HasSubstr("Forge")) << i;
  }
}

// Given up on and sent again once another claim was answered: the first came late and paid, and
// the one sent again hears so rather than a refusal, and is paid nothing. A claim of an earlier
// tier, or of a day or task not claimed, is still refused.
TEST_P(RewardsTest, AClaimSentAgainAfterAnotherIsAnsweredAndPaysOnce) {
  ada.character.level = 5;
  Book().Note(ada.character, Deed::Fought);
  Book().Note(ada.character, Deed::Won);
  const std::pair<std::string_view, Json> claims[] = {
      {"ClaimLevelReward", Id(1)}, {"ClaimLevelReward", Id(2)}, {"ClaimReward", Id(1)},
      {"ClaimTask", Task(1, 0)},   {"ClaimTask", Task(2, 0)},
  };
  for (const auto& [event, data] : claims) Send(event, data);
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimLevelReward", "ClaimLevelReward", "ClaimSuccess",
                                       "Claimed", "Claimed"));
  const std::size_t paid = Letters();

  struct Case {
    std::string_view event;
    Json data;
    std::string_view answer;
  };
  const Case cases[] = {
      {"ClaimLevelReward", Id(2), "ClaimLevelReward"},
      {"ClaimReward", Id(1), "ClaimSuccess"},
      {"ClaimTask", Task(1, 0), "Claimed"},
      {"ClaimLevelReward", Id(1), "ErrorData"},
      {"ClaimReward", Id(2), "ErrorData"},
      {"ClaimTask", Task(3, 0), "ErrorData"},
  };
  for (const Case& c : cases) {
    Send(c.event, c.data);
    EXPECT_THAT(ada.Heard(), ElementsAre(c.answer)) << c.event << c.data.Dump();
  }
  EXPECT_EQ(Letters(), paid);
  EXPECT_EQ(ada.character.data.Get<RewardBook>().levelClaimed, 2);
}

// A guild task, like a daily one, is there to be done again the next day.
TEST_P(RewardsTest, AGuildTaskComesBackTheNextDay) {
  ada.character.guildId = rig.backend->world.data.Get<GuildBook>().guilds.front().gid;
  Book().Note(ada.character, Deed::Won, 1, /*withGuild=*/true);
  Send("ClaimTask", Task(2, 1));
  EXPECT_THAT(ada.Heard(), ElementsAre("Claimed"));

  rig.Skip(std::chrono::days(1));
  rig.Run();
  ada.Heard();
  Book().Note(ada.character, Deed::Won, 1, /*withGuild=*/true);
  Send("ClaimTask", Task(2, 1));
  EXPECT_THAT(ada.Heard(), ElementsAre("Claimed"));
  EXPECT_EQ(Letters(), 2U);
}

// A clock set back by a day, as a machine's may be, starts no day again.
TEST_P(RewardsTest, AClockSetBackPaysNoDayOrTaskAgain) {
  Send("ClaimReward", Id(1));
  Book().Note(ada.character, Deed::Fought);
  Send("ClaimTask", Task(1, 0));
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSuccess", "Claimed"));

  rig.Skip(-std::chrono::days(1));
  rig.Run();
  ada.Heard();
  Book().Note(ada.character, Deed::Fought);
  Send("ClaimReward", Id(1));
  Send("ClaimReward", Id(2));
  Send("ClaimTask", Task(1, 0));
  // The day's and the task's claims are the copies of those paid, which hear them again, unpaid.
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSuccess", "ErrorData", "Claimed"));
  EXPECT_EQ(Letters(), 2U);
  Send("GetRewardInfo");
  EXPECT_EQ(ada.Last("GetRewardInfo").Int("RStatus"), 1);
  ada.Heard();

  // Once the clock is past the day of those claims, the next day's pay.
  rig.Skip(std::chrono::days(2));
  rig.Run();
  Send("ClaimReward", Id(2));
  EXPECT_THAT(ada.Heard(), ElementsAre("MRewardReset", "ClaimSuccess"));
}

// The runtime's clock stands still while the machine is suspended, and the backend's date catches
// up with the machine's on waking: the day turns, and the town's clock tells the machine's time.
// The machine's date set back is not followed.
TEST(RewardsDate, TheDayTurnsWithTheMachinesDateAfterASuspend) {
  using namespace std::chrono;
  const sys_seconds evening = sys_days(year(2026) / 12 / 31) + hours(23);
  sys_seconds machine = evening;
  WireRig rig({.startTime = evening, .machineDate = [&machine] { return machine; }});
  WirePlayer ada(rig, "Adaline");
  ada.Listen("MRewardReset");
  ada.Listen("GetTime");
  ada.Emit("ClaimReward", Json::Object({{"rId", 1}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSuccess"));

  machine += hours(10);  // woken the next morning
  rig.Run();
  ada.Emit("GetTime");
  ada.Emit("ClaimReward", Json::Object({{"rId", 2}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("MRewardReset", "GetTime", "ClaimSuccess"));
  EXPECT_EQ(ada.Last("GetTime").Int("hours"), 9);

  machine -= days(1);
  rig.Run();
  ada.Emit("GetTime");
  ada.Emit("ClaimReward", Json::Object({{"rId", 3}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("GetTime", "ErrorData"));
  EXPECT_EQ(ada.Last("GetTime").Int("hours"), 9);
}

// A turn battle is fought at the backend's own table, and counts as any other battle; fought among
// bots, it is fought with no guild.
TEST_P(RewardsTest, ATurnBattleWonCountsAsABattleFoughtAndWon) {
  ada.character.guildId = rig.backend->world.data.Get<GuildBook>().guilds.front().gid;
  auto& turns = rig.backend->Get<TurnBattles>();
  Send(battle_protocol::turn_event::join);
  rig.Run(12);
  turn::Table* table = turns.TableOf(ada.character);
  ASSERT_NE(table, nullptr);
  const int ours = table->fighters.front().team;  // the first to sit takes the first seat
  for (turn::Fighter& fighter : table->fighters) {
    if (fighter.team != ours) fighter.hp = 0;
  }
  for (int second = 0; second < 120 && turns.TableOf(ada.character) != nullptr; ++second) {
    rig.Run(1);
  }
  ASSERT_EQ(turns.TableOf(ada.character), nullptr) << "the table never ended";
  Send("GetTaskInfo", Json::Object({{"listId", 0}}));
  const Json info = ada.Last("GetTaskInfo");
  EXPECT_EQ(info.Text("Text_1"), "Fight a battle");
  EXPECT_EQ(info.Int("Done_1"), 1);
  EXPECT_EQ(info.Text("Text_2"), "Win a battle");
  EXPECT_EQ(info.Int("Done_2"), 1);
  Send("GetTaskInfo", Json::Object({{"listId", 1}}));
  const Json guild = ada.Last("GetTaskInfo");
  EXPECT_EQ(guild.Text("Text_1"), "Fight two battles with the guild");
  EXPECT_EQ(guild.Int("Done_1"), 0);
  EXPECT_EQ(guild.Int("Done_2"), 0);
}

// Fusing stones shares its answer with forging, but forges no piece.
TEST_P(RewardsTest, OnlyForgingAPieceCountsAsForging) {
  using items::Kind;
  Items& stock = rig.backend->Get<Items>();
  Bag& bag = stock.BagOf(ada.character);
  const int sword = bag.Add(stock.Make(Kind::Weapon, 3));
  const int stones = bag.Add(stock.Make(Kind::Material, 1, 9));
  ada.character.wallet.coin = 1'000'000;
  ada.Listen("ForgeUpdate");
  const auto forged = [&] {
    Send("GetTaskInfo", Json::Object({{"listId", 0}}));
    const Json info = ada.Last("GetTaskInfo");
    EXPECT_EQ(info.Text("Text_4"), "Forge a piece");
    return info.Int("Done_4");
  };

  items::FusionInfo fuse;
  for (int* field : {&fuse.FSlot1, &fuse.FSlot2, &fuse.FSlot3, &fuse.FSlot4}) *field = stones;
  for (int* field : {&fuse.FIDx1, &fuse.FIDx2, &fuse.FIDx3, &fuse.FIDx4}) *field = 1;
  for (int* field : {&fuse.FTypeClass1, &fuse.FTypeClass2, &fuse.FTypeClass3, &fuse.FTypeClass4}) {
    *field = static_cast<int>(Kind::Material);
  }
  fuse.Flevel1 = fuse.Flevel2 = fuse.Flevel3 = fuse.Flevel4 = 1;
  Send("Fusion", Json(fuse));
  ASSERT_THAT(ada.Heard(), testing::Contains("ForgeUpdate"));
  EXPECT_EQ(forged(), 0);

  // A forge that fails has spent its stones and coins as one that succeeds: each is a forging.
  std::set<int> outcomes;
  for (int tries = 1; tries <= 8 && outcomes.size() < 2; ++tries) {
    Send("Forge", Json(items::ForgeInfo{.ETypeClass = static_cast<int>(Kind::Weapon),
                                        .ESlot = sword,
                                        .EIDx = 3,
                                        .Elevel = bag.Slot(sword).level,
                                        .FTypeClass1 = static_cast<int>(Kind::Material),
                                        .FSlot1 = stones,
                                        .FIDx1 = 1,
                                        .Flevel1 = 1}));
    ASSERT_THAT(ada.Heard(), testing::Contains("ForgeUpdate"));
    outcomes.insert(ada.Last("ForgeUpdate").Int("YSuccess"));
    EXPECT_EQ(
        ada.character.data.Peek<RewardBook>().deeds.at(static_cast<std::size_t>(Deed::Forged)),
        tries)
        << ada.Last("ForgeUpdate").Dump();
  }
  EXPECT_EQ(outcomes, (std::set{0, 1}));
  EXPECT_EQ(forged(), 1);
}

// A hosted battle's outcome counts a win for the winning side only, and a downed foe only for the
// one who downed another: a fighter that blows itself up, or downs its own team mate, downs nobody.
// In the royal arena everyone is a foe, whatever side each started on.
TEST_P(RewardsTest, AHostedBattleCountsItsWinnersAndTheFoesTheyDowned) {
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrilla"};
  auto& battles = rig.backend->Get<Battles>();
  const auto count = [](WirePlayer& player, Deed deed) {
    return player.character.data.Peek<RewardBook>().deeds.at(static_cast<std::size_t>(deed));
  };
  Battle duel;
  duel.order.mode = battle_protocol::GameMode::Arena;
  duel.seats.push_back({.character = ada.character, .team = 1, .tag = 1});
  duel.seats.push_back({.character = bo.character, .team = 2, .tag = 4});
  duel.seats.push_back({.character = cy.character, .team = 1, .tag = 2});
  battles.died.Emit(duel, &duel.seats[0], &duel.seats[0]);
  battles.died.Emit(duel, &duel.seats[1], &duel.seats[0]);
  battles.died.Emit(duel, &duel.seats[2], &duel.seats[0]);
  duel.whowin = 2;
  battles.finished.Emit(duel);
  EXPECT_EQ(count(ada, Deed::Downed), 1);
  EXPECT_EQ(count(bo, Deed::Downed), 0);
  EXPECT_EQ(count(ada, Deed::Won), 0);
  EXPECT_EQ(count(bo, Deed::Won), 1);
  EXPECT_EQ(count(ada, Deed::Fought), 1);
  EXPECT_EQ(count(bo, Deed::Fought), 1);

  Battle royal;
  royal.order.mode = battle_protocol::GameMode::Arena;
  royal.order.battleType = battle_protocol::royalArena;
  royal.seats.push_back({.character = bo.character, .team = 1, .tag = 1});
  royal.seats.push_back({.character = cy.character, .team = 1, .tag = 2});
  battles.died.Emit(royal, &royal.seats[1], &royal.seats[0]);
  EXPECT_EQ(count(bo, Deed::Downed), 1);

  // One who has left gets nothing of the battle, whatever a shot that it left behind still downs.
  royal.seats[0].state = Seat::State::Left;
  battles.died.Emit(royal, &royal.seats[1], &royal.seats[0]);
  EXPECT_EQ(count(bo, Deed::Downed), 1);
  EXPECT_EQ(bo.character.data.Peek<Deeds>().kills, 1) << "nor on the boards";
}

// Hosted battles whose servers the test speaks for, and what the task board shows of them.
class HostedTasksTest : public testing::TestWithParam<net::Transport> {
 protected:
  // Those of the red team against that many bots, or against the blue team when there are none.
  ServerLink& Fight(std::array<std::vector<Character*>, 2> teams, int bots = 0,
                    int battleType = 0) {
    Battle& battle = battles.Order(
        {.battleType = battleType, .map = 5, .teams = std::move(teams), .bots = {.count = bots}});
    rig.Run();
    servers.push_back(std::make_unique<ServerLink>(rig, hosting->launches.back()));
    servers.back()->Report("RoomCreatedFight");
    for (Seat& seat : battle.seats) seat.state = Seat::State::Fighting;
    servers.back()->Report("GameReport");
    return *servers.back();
  }
  static void Down(ServerLink& server, std::string_view killed, std::string_view killer) {
    server.Report("DiedRecords", Json::Object({{"killed", killed}, {"killer", killer}}));
  }
  // Progress on that task of that list, as its player's board shows it.
  int Done(WirePlayer& player, int list, std::string_view task) {
    player.Emit("GetTaskInfo", Json::Object({{"listId", list}}));
    rig.Run();
    const Json& info = player.Last("GetTaskInfo");
    for (int i = 1; i <= info.Int("maxList"); ++i) {
      if (info.Text(fmt::format("Text_{}", i)) == task) return info.Int(fmt::format("Done_{}", i));
    }
    ADD_FAILURE() << "no task " << task << " in list " << list;
    return -1;
  }

  std::shared_ptr<StandInHosting> hosting = std::make_shared<StandInHosting>();
  WireRig rig{{.auditWorld = true, .hosting = hosting}, GetParam()};
  Battles& battles = rig.backend->Get<Battles>();
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
  std::vector<std::unique_ptr<ServerLink>> servers;
};
OVER_BOTH_TRANSPORTS(HostedTasksTest);

// A bot has no seat, so its server names no character for it when it falls: a bot downed by a
// player is a foe downed all the same, as at a turn table. One that falls by itself, or whose
// killer has no seat, is downed by nobody, and in a battle without bots a death that names no
// fighter downs nobody either.
TEST_P(HostedTasksTest, ABotDownedInAHostedBattleIsAFoeDowned) {
  constexpr std::string_view downs = "Down twenty-five fighters";
  ServerLink& withBots = Fight({{{&ada.character, &bo.character}, {}}}, 2);
  WirePlayer dee{rig, "Dee"};
  ServerLink& duel = Fight({{{&cy.character}, {&dee.character}}});
  struct Case {
    ServerLink* server;
    std::string killer;
    int adaDowns, boDowns, cyDowns;
  };
  for (const auto& [server, killer, adaDowns, boDowns, cyDowns] :
       {Case{&withBots, ada.character.Cid(), 1, 0, 0}, Case{&withBots, "NoKiller", 1, 0, 0},
        Case{&withBots, "54321", 1, 0, 0}, Case{&withBots, bo.character.Cid(), 1, 1, 0},
        Case{&duel, cy.character.Cid(), 1, 1, 0}}) {
    SCOPED_TRACE(killer);
    Down(*server, "", killer);
    EXPECT_EQ(Done(ada, 2, downs), adaDowns);
    EXPECT_EQ(Done(bo, 2, downs), boDowns);
    EXPECT_EQ(Done(cy, 2, downs), cyDowns);
  }
}

// A guild's tasks count what is done with the guild: a battle fought beside another of its
// members. One fought among strangers, or against a guild mate, counts only for the daily tasks;
// so does the royal arena, where guild mates who start on one side are foes all the same.
TEST_P(HostedTasksTest, AGuildTaskCountsABattleFoughtBesideAGuildMate) {
  WirePlayer dee{rig, "Dee"};
  WirePlayer eve{rig, "Evelyn"};
  WirePlayer fay{rig, "Fay"};
  WirePlayer gus{rig, "Gustav"};
  WirePlayer hal{rig, "Halvard"};
  const std::string gid = rig.backend->world.data.Get<GuildBook>().guilds.front().gid;
  for (WirePlayer* member : {&ada, &bo, &dee, &eve, &fay, &gus, &hal}) {
    member->character.guildId = gid;
  }
  ServerLink& amongStrangers = Fight({{{&ada.character, &cy.character}, {}}}, 1);
  ServerLink& beside = Fight({{{&bo.character, &dee.character}, {}}}, 1);
  ServerLink& against = Fight({{{&eve.character}, {&fay.character}}});
  ServerLink& royal =
      Fight({{{&gus.character, &hal.character}, {}}}, 1, battle_protocol::royalArena);
  Down(amongStrangers, "", ada.character.Cid());
  Down(beside, "", bo.character.Cid());
  Down(against, fay.character.Cid(), eve.character.Cid());
  Down(royal, hal.character.Cid(), gus.character.Cid());
  for (ServerLink* server : {&amongStrangers, &beside, &against, &royal}) {
    server->Outcome(battle_protocol::redTeam);
  }
  rig.Run(1);

  struct Case {
    WirePlayer* player;
    int fought, won, downed;
  };
  for (const auto& [player, fought, won, downed] :
       {Case{&ada, 0, 0, 0}, Case{&bo, 1, 1, 1}, Case{&dee, 1, 1, 0}, Case{&eve, 0, 0, 0},
        Case{&fay, 0, 0, 0}, Case{&gus, 0, 0, 0}, Case{&hal, 0, 0, 0}}) {
    SCOPED_TRACE(player->character.name);
    EXPECT_EQ(Done(*player, 0, "Fight a battle"), 1);
    EXPECT_EQ(Done(*player, 1, "Fight two battles with the guild"), fought);
    EXPECT_EQ(Done(*player, 1, "Win a battle with the guild"), won);
    EXPECT_EQ(Done(*player, 1, "Down three fighters with the guild"), downed);
  }
}

// A book saved today, before shots that hit were counted, has shorter lists of deeds.
TEST_P(RewardsTest, ABookFromBeforeAKindOfDeedCountsIt) {
  Book().Note(ada.character, Deed::Fought);
  RewardBook& book = ada.character.data.Get<RewardBook>();
  for (std::vector<int>* counts : {&book.dailyDeeds, &book.guildDeeds, &book.deeds}) {
    counts->resize(static_cast<std::size_t>(Deed::Hit));
  }
  Book().Note(ada.character, Deed::Hit, 3);
  Send("GetTaskInfo", Json::Object({{"listId", 0}}));
  EXPECT_EQ(ada.Last("GetTaskInfo").Int("Done_1"), 1);
  EXPECT_EQ(ada.Last("GetTaskInfo").Int("Done_3"), 3);

  // However large the counts that servers report, a tally neither wraps nor falls.
  for (const int times : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -5}) {
    Book().Note(ada.character, Deed::Hit, times);
  }
  EXPECT_EQ(book.deeds.at(static_cast<std::size_t>(Deed::Hit)), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace craterwind::practice
