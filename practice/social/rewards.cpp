#include "practice/social/rewards.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "practice/battle/battles.h"
#include "practice/features/town.h"
#include "practice/features/tutorial.h"
#include "practice/items/items.h"
#include "practice/items/smithy.h"
#include "practice/social/guilds.h"
#include "practice/social/mail.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

using net::Json;

constexpr int dailyList = 0;
constexpr int guildList = 1;
constexpr int taskLists = 4;
// The chest buttons of the task board.
constexpr int dailyChest = 1;
constexpr int guildChest = 2;
constexpr int itemPrize = 0;

struct TierRule {
  std::string_view claimEvent, thresholds, items, coin, polygons;
  int itemsPerTier;
  bool energy;
};
constexpr std::array tierRules{
    TierRule{"ClaimLevelReward", "LevelTier_", "level_", "LevelRewardCoin_", "LevelRewardPoly_", 4,
             false},
    TierRule{"ClaimPurchaseReward", "PurchaseTier_", "", "PurchaseRewardCoin_",
             "PurchaseRewardPoly_", 5, true},
    TierRule{"ClaimSpendReward", "SpendTier_", "spend_", "SpendRewardCoin_", "SpendRewardPoly_", 4,
             false},
};

int Count(const ValueTable& table, std::string_view key, std::string_view field) {
  int rows = 0;
  while (table.Has(fmt::format("{}{}{}", key, rows, field))) ++rows;
  return rows;
}

int Tiers(const ValueTable& table, std::string_view thresholds) {
  int tiers = 0;
  while (table.Has(fmt::format("{}{}", thresholds, tiers + 1))) ++tiers;
  return tiers;
}

void Resize(std::vector<int>& counts) { counts.resize(deedCount, 0); }

// Whether another of the seat's guild fights on its side. In the royal arena everyone is a foe,
// and nobody fights beside anyone.
bool GuildMateBeside(const Battle& battle, const Seat& seat) {
  if (battle.Royal()) return false;
  std::vector<const Character*> side;
  for (const Seat& other : battle.seats) {
    if (other.Present() && other.team == seat.team) side.push_back(&other.character);
  }
  return Rewards::GuildMateAmong(seat.character, side);
}

// A battle server reports its own counts: a tally stops at the largest int rather than wrap.
void Add(int& count, int times) {
  count = static_cast<int>(std::min<std::int64_t>(std::int64_t{count} + std::max(times, 0),
                                                  std::numeric_limits<int>::max()));
}

bool Holds(const std::vector<int>& rows, int row) {
  return std::ranges::find(rows, row) != rows.end();
}

}  // namespace

Rewards::Rewards(Backend& backend) : Feature(backend) {
  for (const Tier tier : {Tier::Level, Tier::Purchase, Tier::Spend}) {
    backend.On(std::string(At(tierRules, static_cast<int>(tier)).claimEvent), this,
               [this, tier](Player& player, const Json& data) { ClaimTier(player, data, tier); });
  }
  On("GetRewardInfo", &Rewards::Info);
  On("ClaimReward", &Rewards::ClaimDay);
  On("GetTaskInfo", &Rewards::TaskInfo);
  On("ClaimTask", &Rewards::ClaimTask);
  On("ClaimDaily", &Rewards::ClaimChest);

  const ValueTable& table = backend.Table("rewards");
  for (int row = 0; row < Count(table, "task", "list"); ++row) {
    const auto at = [&](std::string_view field) {
      return table.Int(fmt::format("task{}{}", row, field));
    };
    const int list = at("list");
    const int counts = at("counts");
    if (list < 0 || list >= taskLists || counts < 1 || counts >= deedCount) {
      Fail("task {} of the tables is of list {} and counts {}", row, list, counts);
    }
    const int number = 1 + static_cast<int>(std::ranges::count(tasks, list, &Task::list));
    tasks.push_back({.row = row,
                     .list = list,
                     .number = number,
                     .counts = static_cast<Deed>(counts),
                     .need = at("need")});
  }
  lastDay = Today();
  backend.runtime.Every(Phase::Tick, this, [this] { CheckDay(); });

  backend.Get<Town>().describing.Connect(this, [this](Player& player, Json& spawn) {
    Character& character = player.character;
    RewardBook& book = BookOf(character);
    // The calendar opens by itself for an open prize, but not over a newcomer's lessons.
    const bool learning = this->backend.Get<Tutorial>().StepOf(character) != Tutorial::Done;
    spawn.Set("claimed", book.purchaseClaimed)
        .Set("lclaimed", book.levelClaimed)
        .Set("sclaimed", book.spendClaimed)
        .Set("rStatus", book.signedOn >= Today() || learning ? 1 : 0)
        .Set("quest", Quest(character));
  });
  auto& battles = backend.Get<Battles>();
  battles.finished.Connect(this, [this](Battle& battle) {
    for (const Seat& seat : battle.seats) {
      if (!seat.Present()) continue;
      Character& character = *this->backend.world.FindCharacter(seat.character.Cid());
      const bool withGuild = GuildMateBeside(battle, seat);
      Note(character, Deed::Fought, 1, withGuild);
      if (battle.Won(seat)) Note(character, Deed::Won, 1, withGuild);
      if (seat.shotsHit > 0) Note(character, Deed::Hit, seat.shotsHit, withGuild);
    }
  });
  battles.died.Connect(this, [this](Battle& battle, Seat* killed, Seat* killer) {
    // One who has left gets nothing of the battle, whatever a shot that it left behind downs. A
    // team mate caught in one's blast is no foe downed; in the royal arena everyone is a foe.
    if (killer == nullptr || !killer->Present() || !battle.DownsAFoe(*killer, killed)) return;
    Note(*this->backend.world.FindCharacter(killer->character.Cid()), Deed::Downed, 1,
         GuildMateBeside(battle, *killer));
  });
  // Done in the town, where no arrival will bring the task badge its new count.
  backend.Get<Guilds>().gifted.Connect(this, [this](Player& player) {
    Note(player.character, Deed::Donated, 1, true);
    TellQuest(player);
  });
  backend.Get<Smithy>().crafted.Connect(this, [this](Player& player, std::string_view craft) {
    if (craft != "Forge") return;
    Note(player.character, Deed::Forged);
    TellQuest(player);
  });
}

int Rewards::Today() const {
  const auto seconds = backend.Now().time_since_epoch().count();
  return static_cast<int>(seconds / std::max(1, backend.Table("rewards").Int("DayLength")));
}

// A new day empties the daily counts and claims, and after the cycle's last day the calendar
// starts again. A clock set back starts no day again: what was claimed on the later day stays
// claimed until the clock has passed it.
RewardBook& Rewards::BookOf(Character& character) {
  RewardBook& book = character.data.Get<RewardBook>();
  const int today = Today();
  if (book.day < today) {
    book.day = today;
    book.dailyDeeds.assign(deedCount, 0);
    book.guildDeeds.assign(deedCount, 0);
    std::erase_if(book.claimedTasks, [this](int row) {
      return row < 0 || row >= static_cast<int>(tasks.size()) || At(tasks, row).list <= guildList;
    });
    book.dailyChest = book.guildChest = false;
  }
  // A book saved before a kind of deed was added has shorter lists.
  for (std::vector<int>* counts : {&book.dailyDeeds, &book.guildDeeds, &book.deeds}) {
    Resize(*counts);
  }
  const int days = Count(backend.Table("rewards"), "day", "type");
  if (book.signedDays >= days && book.signedOn < today) book.signedDays = 0;
  return book;
}

void Rewards::CheckDay() {
  const int today = Today();
  if (today == lastDay) return;
  lastDay = today;
  // The day's tasks start again, and so does their badge.
  for (Player* player : backend.Players()) {
    player->Emit("MRewardReset");
    TellQuest(*player);
  }
}

void Rewards::Note(Character& character, Deed deed, int times, bool withGuild) {
  RewardBook& book = BookOf(character);
  const auto index = static_cast<std::size_t>(deed);
  Add(book.dailyDeeds.at(index), times);
  Add(book.deeds.at(index), times);
  if (withGuild && session::guild::IsGuild(character.guildId)) {
    Add(book.guildDeeds.at(index), times);
  }
}

bool Rewards::GuildMateAmong(const Character& character, std::span<const Character* const> side) {
  return session::guild::IsGuild(character.guildId) &&
         std::ranges::any_of(side, [&](const Character* other) {
           return other != nullptr && other->Cid() != character.Cid() &&
                  other->guildId == character.guildId;
         });
}

void Rewards::TellQuest(Player& player) {
  player.Emit("cw.quest", Json::Object({{"quest", Quest(player.character)}}));
}

int Rewards::Progress(const RewardBook& book, const Task& task) const {
  const std::vector<int>& counts = task.list == dailyList   ? book.dailyDeeds
                                   : task.list == guildList ? book.guildDeeds
                                                            : book.deeds;
  return std::min(task.need, AtOr(counts, static_cast<int>(task.counts), 0));
}

int Rewards::ClaimedIn(const RewardBook& book, int list) const {
  return static_cast<int>(std::ranges::count_if(book.claimedTasks, [&](int row) {
    return row >= 0 && row < static_cast<int>(tasks.size()) && At(tasks, row).list == list;
  }));
}

bool Rewards::ChestReady(const RewardBook& book, int list) const {
  const ValueTable& table = backend.Table("rewards");
  const bool claimed = list == dailyList ? book.dailyChest : book.guildChest;
  const int needs = table.Int(list == dailyList ? "DailyChestNeeds" : "GuildChestNeeds");
  return !claimed && ClaimedIn(book, list) >= needs;
}

int Rewards::Quest(Character& character) {
  const RewardBook& book = BookOf(character);
  int quest = 0;
  for (const Task& task : tasks) {
    if (!Holds(book.claimedTasks, task.row) && Progress(book, task) >= task.need) {
      ++quest;
    }
  }
  return quest + (ChestReady(book, dailyList) ? 1 : 0) + (ChestReady(book, guildList) ? 1 : 0);
}

void Rewards::SendPrize(Character& character, int type, int amount, int kind, int id) {
  if (amount <= 0) return;
  Mail& mail = backend.Get<Mail>();
  if (type == itemPrize) {
    if (kind <= 0 || id <= 0) return;
    mail.Send(character, MailKind::SystemGift,
              {.item = backend.Get<Items>().Make(static_cast<items::Kind>(kind), id, amount)});
    return;
  }
  const auto prize = static_cast<MailPrize>(type);
  if (WalletFieldOf(prize) == nullptr) return;
  mail.Send(character, MailKind::SystemGift, {.currency = prize, .amount = amount});
}

// Only the next tier may be claimed, and only once its counter reaches it: the client offers only
// that one, but a peer may ask for any, and counts its claims blindly.
void Rewards::ClaimTier(Player& player, const Json& data, Tier tier) {
  Character& character = player.character;
  RewardBook& book = BookOf(character);
  const TierRule& rule = At(tierRules, static_cast<int>(tier));
  int& claimed = tier == Tier::Level      ? book.levelClaimed
                 : tier == Tier::Purchase ? book.purchaseClaimed
                                          : book.spendClaimed;
  const int counter = tier == Tier::Level      ? character.level
                      : tier == Tier::Purchase ? character.purchase
                                               : character.spurchase;
  const ValueTable& thresholds = backend.Table("rewards");
  const int rId = NumberIn(data, "rId");
  if (rId != claimed + 1 || rId > Tiers(thresholds, rule.thresholds)) {
    // The copy of the claim just paid, in this read or a later one, and after other claims, is
    // answered again: each tier pays once, so a claim of the last one paid can mean nothing else.
    if (rId >= 1 && rId == claimed) return player.Emit(rule.claimEvent);
    return player.Refuse("Reward not available");
  }
  if (counter < thresholds.Int(fmt::format("{}{}", rule.thresholds, rId))) {
    return player.Refuse("Requirement not reached");
  }
  const ValueTable& prizes = backend.Table("economy");
  Mail& mail = backend.Get<Mail>();
  for (int k = 0; k < rule.itemsPerTier; ++k) {
    const std::string key = fmt::format("{}{}x{}", rule.items, rId, k);
    if (!prizes.Has(key + "c")) continue;
    items::Item item = backend.Get<Items>().Make(static_cast<items::Kind>(prizes.Int(key + "c")),
                                                 prizes.Int(key + "i"), prizes.Int(key + "q"));
    if (rule.energy) {
      item.EnergyLvl = prizes.Int(key + "el");
      // The smithy's bar fills towards what this level needs, not the first level's.
      if (items::IsWeapon(item.TypeClass)) {
        item.EnergyMx = backend.Get<Items>().EvolutionNeeds(item.EnergyLvl);
      }
    }
    mail.Send(character, MailKind::SystemGift, {.item = item});
  }
  SendPrize(character, static_cast<int>(MailPrize::Coin),
            prizes.Int(fmt::format("{}{}", rule.coin, rId)), 0, 0);
  SendPrize(character, static_cast<int>(MailPrize::Polygon),
            prizes.Int(fmt::format("{}{}", rule.polygons, rId)), 0, 0);
  ++claimed;
  player.Emit(rule.claimEvent);
}

void Rewards::Info(Player& player) {
  const RewardBook& book = BookOf(player.character);
  const ValueTable& table = backend.Table("rewards");
  const int days = Count(table, "day", "type");
  const bool signedToday = book.signedOn >= Today();
  // After today's claim the next day is the one to come, and the calendar marks the days before.
  Json reply = Json::Object(
      {{"RDay", book.signedDays + 1}, {"RStatus", signedToday ? 1 : 0}, {"DListMax", days}});
  for (int day = 0; day < days; ++day) {
    const auto at = [&](std::string_view field) {
      return table.Int(fmt::format("day{}{}", day, field));
    };
    const int i = day + 1;
    reply.Set(fmt::format("RewardType_{}", i), at("type"))
        .Set(fmt::format("Reward_{}", i), at("amount"))
        .Set(fmt::format("Type_{}", i), at("kind"))
        .Set(fmt::format("Num_{}", i), at("id"));
  }
  player.Emit("GetRewardInfo", reply);
}

void Rewards::ClaimDay(Player& player, const Json& data) {
  RewardBook& book = BookOf(player.character);
  const int rId = NumberIn(data, "rId");
  const int today = Today();
  if (book.signedOn >= today) {
    // The copy of today's claim, however late, and after other claims, is answered again: a day
    // is claimed once, so a claim of the day claimed today can mean nothing else.
    if (rId >= 1 && rId == book.signedDays) return player.Emit("ClaimSuccess");
    return player.Refuse("Already claimed today");
  }
  const ValueTable& table = backend.Table("rewards");
  if (rId != book.signedDays + 1 || rId > Count(table, "day", "type")) {
    return player.Refuse("Reward not available");
  }
  const auto at = [&](std::string_view field) {
    return table.Int(fmt::format("day{}{}", rId - 1, field));
  };
  SendPrize(player.character, at("type"), at("amount"), at("kind"), at("id"));
  book.signedDays = rId;
  book.signedOn = today;
  player.Emit("ClaimSuccess");
}

void Rewards::TaskInfo(Player& player, const Json& data) {
  const int list = NumberIn(data, "listId", -1);
  if (list < 0 || list >= taskLists) return player.Refuse("Not Valid");
  const RewardBook& book = BookOf(player.character);
  const ValueTable& table = backend.Table("rewards");
  const auto count = [&](int of) {
    return static_cast<int>(std::ranges::count(tasks, of, &Task::list));
  };
  Json reply = Json::Object({{"TaskId", list},
                             {"maxList", count(list)},
                             {"dMaxC", table.Int("DailyChestNeeds")},
                             {"gMaxC", table.Int("GuildChestNeeds")},
                             {"dMax", count(dailyList)},
                             {"gMax", count(guildList)},
                             {"dtask", ClaimedIn(book, dailyList)},
                             {"gtask", ClaimedIn(book, guildList)},
                             {"dtaskStatus", book.dailyChest ? 1 : 0},
                             {"gtaskStatus", book.guildChest ? 1 : 0},
                             {"ItemId", table.Int("DailyChestId")},
                             {"Class", table.Int("DailyChestKind")},
                             {"Quantity", table.Int("DailyChestQuantity")},
                             {"gItemId", table.Int("GuildChestId")},
                             {"gClass", table.Int("GuildChestKind")},
                             {"gQuantity", table.Int("GuildChestQuantity")},
                             {"prize_0", table.Int("DailyChestCoin")},
                             {"prize_1", table.Int("DailyChestGem")},
                             {"prize_2", table.Int("DailyChestPolygon")},
                             {"prize_3", table.Int("GuildChestCoin")},
                             {"prize_4", table.Int("GuildChestGem")},
                             {"prize_5", table.Int("GuildChestPolygon")}});
  for (const Task& task : tasks) {
    if (task.list != list) continue;
    const auto at = [&](std::string_view field) {
      return table.Int(fmt::format("task{}{}", task.row, field));
    };
    const int i = task.number;
    reply.Set(fmt::format("Text_{}", i), table.Text(fmt::format("taskText_{}", task.row)))
        .Set(fmt::format("Done_{}", i), Progress(book, task))
        .Set(fmt::format("Req_{}", i), task.need)
        .Set(fmt::format("Status_{}", i), Holds(book.claimedTasks, task.row) ? 1 : 0)
        .Set(fmt::format("PrizeType_{}", i), at("type"))
        .Set(fmt::format("PrizeCount_{}", i), at("amount"))
        .Set(fmt::format("Type_{}", i), at("kind"))
        .Set(fmt::format("Num_{}", i), at("id"));
  }
  player.Emit("GetTaskInfo", reply);
}

void Rewards::ClaimTask(Player& player, const Json& data) {
  const int number = NumberIn(data, "listId");
  const int list = NumberIn(data, "taskType", -1);
  RewardBook& book = BookOf(player.character);
  const auto task = std::ranges::find_if(
      tasks, [&](const Task& t) { return t.list == list && t.number == number; });
  if (task == tasks.end()) return player.Refuse("Not Valid");
  if (Holds(book.claimedTasks, task->row)) {
    // The copy of the claim paid, in this read or a later one, and after other claims, is answered
    // again: a task pays once until a new day starts it again, so nothing else can be meant by it.
    return player.Emit("Claimed", Json::Object({{"quest", Quest(player.character)}}));
  }
  if (Progress(book, *task) < task->need) return player.Refuse("Task not finished");
  const ValueTable& table = backend.Table("rewards");
  const auto at = [&](std::string_view field) {
    return table.Int(fmt::format("task{}{}", task->row, field));
  };
  SendPrize(player.character, at("type"), at("amount"), at("kind"), at("id"));
  book.claimedTasks.push_back(task->row);
  player.Emit("Claimed", Json::Object({{"quest", Quest(player.character)}}));
}

void Rewards::ClaimChest(Player& player, const Json& data) {
  const int chest = NumberIn(data, "listId");
  if (chest != dailyChest && chest != guildChest) return player.Refuse("Not Valid");
  const int list = chest == dailyChest ? dailyList : guildList;
  RewardBook& book = BookOf(player.character);
  if (!ChestReady(book, list)) {
    // The copy of the chest opened today, in this read or a later one, and after other claims, is
    // answered again: a chest opens once a day, so nothing else can be meant by it.
    if (list == dailyList ? book.dailyChest : book.guildChest) {
      return player.Emit("ClaimDailySuccess",
                         Json::Object({{"Type", chest}, {"quest", Quest(player.character)}}));
    }
    return player.Refuse("Chest not available");
  }
  const ValueTable& table = backend.Table("rewards");
  const std::string_view name = list == dailyList ? "DailyChest" : "GuildChest";
  const auto at = [&](std::string_view field) {
    return table.Int(fmt::format("{}{}", name, field));
  };
  Character& character = player.character;
  SendPrize(character, itemPrize, at("Quantity"), at("Kind"), at("Id"));
  SendPrize(character, static_cast<int>(MailPrize::Coin), at("Coin"), 0, 0);
  SendPrize(character, static_cast<int>(MailPrize::Gem), at("Gem"), 0, 0);
  SendPrize(character, static_cast<int>(MailPrize::Polygon), at("Polygon"), 0, 0);
  (list == dailyList ? book.dailyChest : book.guildChest) = true;
  player.Emit("ClaimDailySuccess", Json::Object({{"Type", chest}, {"quest", Quest(character)}}));
}

}  // namespace craterwind::practice
