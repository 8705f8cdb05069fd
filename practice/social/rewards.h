// What returning players are paid: the tiers of levels, purchases and spending, the daily sign-in
// calendar, and the daily, guild and standing tasks with their two chests. Every prize comes by
// mail, and each tier, day, task and chest pays once, whatever the client sends.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "practice/feature.h"

namespace craterwind::practice {

// What a task counts, as tables/rewards.xml numbers it.
enum class Deed { Fought = 1, Won = 2, Downed = 3, Forged = 4, Donated = 5, Hit = 6 };
inline constexpr int deedCount = 7;  // indexes, 0 unused

// A character's claims and what it has done toward the tasks.
struct RewardBook {
  static constexpr std::string_view section = "rewards";
  int levelClaimed = 0, purchaseClaimed = 0, spendClaimed = 0;  // tiers, from the first on
  int signedDays = 0;                                           // of the calendar's cycle
  int signedOn = -1;                                            // the day of the last sign-in prize
  int day = -1;                                    // of dailyDeeds, guildDeeds and the daily claims
  std::vector<int> dailyDeeds, guildDeeds, deeds;  // by Deed; deeds for good
  std::vector<int> claimedTasks;                   // by their row in the table
  bool dailyChest = false, guildChest = false;     // claimed today
  CRATERWIND_KEYS(levelClaimed, purchaseClaimed, spendClaimed, signedDays, signedOn, day,
                  dailyDeeds, guildDeeds, deeds, claimedTasks, dailyChest, guildChest);
};

class Rewards : public Feature {
 public:
  explicit Rewards(Backend& backend);

  // Counts toward that character's tasks. The guild's tasks count only what was done with the
  // guild: beside another of its members, or for the guild itself, which `withGuild` says.
  void Note(Character& character, Deed deed, int times = 1, bool withGuild = false);
  // Whether another member of the character's guild is among those on its side.
  static bool GuildMateAmong(const Character& character, std::span<const Character* const> side);
  // The day by the backend's clock, from 1970.
  int Today() const;
  // Finished tasks not yet claimed, and chests that may be opened: the hub's task badge.
  int Quest(Character& character);

 private:
  // Sends the task badge's count ("cw.quest" {quest}).
  void TellQuest(Player& player);
  enum class Tier { Level, Purchase, Spend };
  struct Task {
    int row = 0, list = 0, number = 0;  // number within its list, from 1
    Deed counts = Deed::Fought;
    int need = 0;
  };

  RewardBook& BookOf(Character& character);
  void ClaimTier(Player& player, const net::Json& data, Tier tier);
  void Info(Player& player);
  void ClaimDay(Player& player, const net::Json& data);
  void TaskInfo(Player& player, const net::Json& data);
  void ClaimTask(Player& player, const net::Json& data);
  void ClaimChest(Player& player, const net::Json& data);
  void CheckDay();

  int Progress(const RewardBook& book, const Task& task) const;
  bool ChestReady(const RewardBook& book, int list) const;
  int ClaimedIn(const RewardBook& book, int list) const;
  // Sends a prize of the calendar's types by mail.
  void SendPrize(Character& character, int type, int amount, int kind, int id);

  std::vector<Task> tasks;
  int lastDay = 0;
};

}  // namespace craterwind::practice
