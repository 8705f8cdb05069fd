#include "practice/rooms/loot.h"

#include <algorithm>
#include <utility>

#include "practice/battle/battles.h"
#include "practice/features/tutorial.h"
#include "practice/items/items.h"
#include "practice/rooms/room.h"
#include "practice/rooms/rooms.h"
#include "practice/socket_modes/turn_battles.h"

namespace craterwind::practice {
namespace {

using net::Json;

constexpr int neitherTeam = 3;
constexpr int tutorialDungeon = 0;
constexpr int wholeShare = 100;
// Longer than the backend keeps a silent link: an outcome that has not come by then would come over
// a link that is found lost, which calls its battle off.
constexpr double heldSeconds = 90;

}  // namespace

Loot::Loot(Backend& backend) : Feature(backend) {
  On("LootGame", &Loot::LootGame);
  On("GetArenaReward", &Loot::GetArenaReward);
  On("ExitLobby", &Loot::ExitLobby);
  backend.Get<Tutorial>().Teach(Tutorial::Dungeon);
  backend.Get<Tutorial>().Teach(Tutorial::Arena);
  auto& battles = backend.Get<Battles>();
  battles.finished.Connect(this, [this](Battle& battle) {
    for (const Seat& seat : battle.seats) {
      if (seat.Present()) Settle(battle, seat);
    }
    AnswerHeld(battle);
  });
  // Those who are sent home with their battle or their seat have their answer.
  battles.aborted.Connect(this, [this](const Battle& battle) {
    std::erase_if(held, [&](const auto& entry) {
      const Held& request = entry.second;
      if (request.battle.Get() != &battle) return false;
      if (request.player) request.player->Refuse("The battle ended without an outcome");
      return true;
    });
  });
  battles.left.Connect(this,
                       [this](Battle&, const Seat& seat, bool) { held.erase(seat.character.id); });
  battles.deserted.Connect(this, [](const Battle& battle, Seat& seat) {
    if (battle.order.mode == GameMode::Arena) Desert(seat.character);
  });
  // What an outcome that could not be saved paid was put back with the world: its loot screens
  // show nothing of it.
  backend.RefuseUnsaved("GameOutcome", [this](net::SocketPeer&) { TakeBackAwards(); });
  // One whose seat waits for its lost link asks again as it comes back.
  backend.left.Connect(this, [this](Player& player) {
    if (this->backend.Get<Battles>().Awaits(player.character)) return;
    unseen.erase(player.character.id);
    held.erase(player.character.id);
  });
  backend.runtime.Every(Phase::Tick, this, [this] { GiveUpOverdue(); });
}

void Loot::Settle(const Battle& battle, const Seat& seat) {
  const BattleOrder& order = battle.order;
  const bool arena = order.mode == GameMode::Arena;
  Spoils& spoils = Open(seat.character.id);
  spoils.mode = order.mode;
  spoils.battleType = order.battleType;
  if (battle.Won(seat)) {
    spoils.outcome = Outcome::Victory;
  } else if ((arena || battle.IsWar()) && battle.whowin == neitherTeam &&
             order.battleType != battle_protocol::royalArena) {
    spoils.outcome = Outcome::Draw;
  }
  // A war's gains go to the guilds.
  if (battle.IsWar()) return;

  // A battle that no room has ordered may name no arena mode.
  const int mode = arena ? std::max(order.battleType, 1) : order.map;
  Pay(seat.character, spoils, mode);
  if (spoils.outcome == Outcome::Victory) GiveItems(seat.character, spoils, mode);
  if (arena || mode == tutorialDungeon) {
    backend.Get<Tutorial>().Complete(seat.character, arena ? Tutorial::Arena : Tutorial::Dungeon);
  }
}

void Loot::Award(Character& character, int battleType, Outcome outcome) {
  Spoils& spoils = Open(character.id);
  spoils.battleType = battleType;
  spoils.outcome = outcome;
  const int mode = std::max(battleType, 1);
  Pay(character, spoils, mode);
  if (outcome == Outcome::Victory) GiveItems(character, spoils, mode);
}

void Loot::Desert(Character& character) { character.data.Get<Streak>().wins = 0; }

void Loot::BeginSettle() {
  if (const std::int64_t settle = backend.Settles() + 1; settle != awardSettle) {
    awardSettle = settle;
    replaced.clear();
    answered.clear();
  }
}

Loot::Spoils& Loot::Open(int characterId) {
  BeginSettle();
  const auto before = unseen.find(characterId);
  replaced.emplace_back(characterId,
                        before != unseen.end() ? std::optional(before->second) : std::nullopt);
  return unseen[characterId] = {};
}

void Loot::TakeBackAwards() {
  if (awardSettle != backend.Settles()) return;
  for (auto entry = replaced.rbegin(); entry != replaced.rend(); ++entry) {
    if (entry->second) {
      unseen[entry->first] = *entry->second;
    } else {
      unseen.erase(entry->first);
    }
  }
  replaced.clear();
  awardSettle = -1;
  // Their answer went with the outcome, and no outcome will come again: they go home, as a request
  // after it would.
  for (const Ref<Player>& player : std::exchange(answered, {})) {
    if (!player) continue;
    player->Tell("The outcome of the battle could not be saved", session::NoticeColor::Refusal);
    ExitLobby(*player);
  }
}

void Loot::Pay(Character& character, Spoils& spoils, int mode) const {
  const ValueTable& table = backend.Table("rooms");
  const bool won = spoils.outcome == Outcome::Victory;
  const bool arena = spoils.mode == GameMode::Arena;
  int share = won ? wholeShare : table.Int("LoserShare");
  if (arena) {
    int& wins = character.data.Get<Streak>().wins;
    if (won) share += table.Int("StreakShare") * wins;
    wins = won ? std::min(wins + 1, table.Int("LongestStreak")) : 0;
  }
  // The screen shows what was given: a full wallet, or the last level's full bar, takes less than
  // the battle was worth.
  spoils.gold = character.Earn(
      &Wallet::coin, table.Int(arena ? "ArenaGold_" : "DungeonGold_", mode) * share / wholeShare);
  spoils.experience = character.GainExperience(
      table.Int(arena ? "ArenaExp_" : "DungeonExp_", mode) * share / wholeShare);
}

void Loot::GiveItems(Character& character, Spoils& spoils, int mode) const {
  const ValueTable& table = backend.Table("rooms");
  const auto& catalogue = backend.Get<Items>();
  const auto give = [&](const items::Item& item) {
    if (!catalogue.Give(character, item)) spoils.bagFull = true;
    return item;
  };

  const bool arena = spoils.mode == GameMode::Arena;
  if (const int chest = arena ? table.Int("ArenaChest_", mode) : 0; chest != 0) {
    spoils.prize = give(catalogue.Make(items::Kind::Chest, chest));
  }
  const std::string key = arena ? "arena" : fmt::format("dungeon{}x", mode);
  for (const items::Item& item : ItemList(key)) spoils.finds.push_back(give(item));
  Random& random = backend.runtime.Rng();
  std::vector<items::Item> rare = ItemList(key + "Rare");
  if (!rare.empty() && random.Int(0, wholeShare) < table.Int("RareFindChance")) {
    items::Item& item = random.Pick(rare);
    item.Bound = items::tradable;
    spoils.rareFind = give(item);
  }
}

std::vector<items::Item> Loot::ItemList(const std::string& key) const {
  const ValueTable& table = backend.Table("rooms");
  std::vector<items::Item> list;
  for (int row = 0; table.Has(fmt::format("{}{}kind", key, row)); ++row) {
    const auto field = [&](const char* name) {
      return table.Int(key + std::to_string(row) + name);
    };
    list.push_back(backend.Get<Items>().Make(static_cast<items::Kind>(field("kind")), field("id"),
                                             field("quantity")));
  }
  return list;
}

Json Loot::Describe(const Spoils& spoils) {
  Json result = Json::Object({{"gameMode", spoils.mode},
                              {"VictoryClaim", spoils.outcome},
                              {"MyGoldGain", spoils.gold},
                              {"MyExpGain", spoils.experience},
                              {"isReward", spoils.prize.has_value()},
                              {"isDungeons", !spoils.finds.empty()},
                              {"Rewardnumber", spoils.finds.size()},
                              {"isDrops", spoils.rareFind.has_value()},
                              {"isDrops2", false}});
  if (const auto& item = spoils.prize) {
    result.Set("RewardType", item->TypeClass).Set("RewardId", item->EquipmenId);
    result.Set("RewardQty", item->Quantity).Set("RewardBound", item->Bound);
  }
  for (int index = 0; const items::Item& item : spoils.finds) {
    const std::string i = std::to_string(index++);
    result.Set("tc_" + i, item.TypeClass).Set("id_" + i, item.EquipmenId);
    result.Set("qty_" + i, item.Quantity).Set("bound_" + i, item.Bound);
  }
  if (const auto& item = spoils.rareFind) {
    result.Set("DropTc", item->TypeClass).Set("DropId", item->EquipmenId);
    result.Set("DropQty", item->Quantity).Set("DropBound", item->Bound);
    result.Set("DropELevel", item->EnergyLvl);
  }
  return result;
}

// The client asks once its screen has shown the end, which the outcome may not have reached yet.
// Holding the request keeps the fighter in its battle: leaving it there would forfeit what the
// outcome brings, and paying one who has gone would pay a hand-made request sent mid-fight for
// deserting.
void Loot::LootGame(Player& player) {
  if (Battle* battle = backend.Get<Battles>().Find(player.character)) {
    // A copy sent while one waits is answered with it, once.
    held.try_emplace(player.character.id,
                     Held{.player = player, .battle = *battle, .since = backend.runtime.Now()});
    return;
  }
  const auto spoils = unseen.find(player.character.id);
  if (spoils == unseen.end()) return ExitLobby(player);
  player.Emit("LootCorner", Json::Object({{"battletype", spoils->second.battleType}}));
}

// Within the outcome's request, so that the answer leaves only once what it paid is kept; when that
// cannot be saved, the refusal answers instead.
void Loot::AnswerHeld(const Battle& battle) {
  for (auto entry = held.begin(); entry != held.end();) {
    if (entry->second.battle.Get() != &battle) {
      ++entry;
      continue;
    }
    const Ref<Player> player = entry->second.player;
    entry = held.erase(entry);
    if (!player) continue;
    BeginSettle();
    answered.push_back(player);
    LootGame(*player);
  }
}

void Loot::GiveUpOverdue() {
  const double now = backend.runtime.Now();
  for (auto entry = held.begin(); entry != held.end();) {
    if (now < entry->second.since + heldSeconds) {
      ++entry;
      continue;
    }
    const Ref<Player> player = entry->second.player;
    entry = held.erase(entry);
    if (!player) continue;
    backend.Log().Warn("{} waited in vain for a battle's outcome", player->character.name);
    ExitLobby(*player);
  }
}

// The account stays until the loot screen is left: a copy of the request, sent at once, is shown
// the same, not sent to the town from under the first answer.
void Loot::GetArenaReward(Player& player) {
  const auto spoils = unseen.find(player.character.id);
  if (spoils == unseen.end()) return ExitLobby(player);
  player.SendWallet(false);
  // Where the screen's countdown leads, which it names: a party's room or the town.
  net::Json result = Describe(spoils->second);
  result.Set("toRoom", backend.Get<Rooms>().TakesBack(player.character));
  player.Emit("DisplayRewardArena", result);
  // News beside the result, which is the answer.
  if (spoils->second.bagFull) {
    player.Tell("Your bag is full: loot is kept until there is room",
                session::NoticeColor::Refusal);
  }
}

void Loot::ExitLobby(Player& player) {
  // A turn table ends by its own rules, and its seat would wait out the turns of one sent to the
  // town: from one still seated, the loot screen's requests are refused.
  if (backend.Get<TurnBattles>().Seated(player.character)) {
    return player.Refuse("The battle is not over yet");
  }
  unseen.erase(player.character.id);
  auto& battles = backend.Get<Battles>();
  // Its outcome never came; leaving it sends the player home too.
  if (Battle* battle = battles.Find(player.character)) {
    return battles.Leave(*battle, *battle->FindSeat(player.character.Cid()));
  }
  player.Emit("loadCountry");
}

}  // namespace craterwind::practice
