// The world's books over a long random run: three players shop, forge, feed, raise and give away
// pets, buy mounts, trade on the market, claim mail and prizes, give to their guild, raise its
// halls and buy caravans for its wars, marry and divorce, with hostile values and requests sent
// twice at once among them, and the backend is killed twice on the way and started again on what
// it left. After every step each kind of value, summed over wallets, bags, stables, pet corners,
// letters, listings and the treasury, is what it was but for what the rules make or burn; and the
// world that a kill left holds all that was answered. A second run does the same for what comes
// through the battle servers' reports: loot, pets, used battle items, the levels they bring, and a
// land war's raids and winnings.
#include <filesystem>
#include <memory>
#include <random>
#include <span>

#include <gmock/gmock.h>

#include "items/model/bag_upgrade.h"
#include "items/model/rebate.h"
#include "items/model/smithy_rules.h"
#include "items/smithy/smithy_payloads.h"
#include "practice/battle/battles.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "practice/items/shop.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/marriage.h"
#include "practice/social/rewards.h"
#include "practice/social/social_world.h"
#include "session/synced_config.h"
#include "tests/practice/server_link.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;

constexpr int forgeStone = 1;
constexpr int energyStone = 11;
constexpr int swordId = 3;
constexpr int synthesisStone = 6;
constexpr int elementGem = 16;
constexpr int steps = 300;
// The backend is killed before these steps, and started again on what it left.
constexpr int kills[] = {steps / 3, steps * 2 / 3};

struct Census {
  std::int64_t coins = 0, gems = 0, polygons = 0, points = 0, wealth = 0, supplies = 0;
  std::map<std::pair<Kind, int>, std::int64_t> pieces;
  std::map<int, int> mounts, pets, belts;  // by kind
  friend bool operator==(const Census&, const Census&) = default;
  friend void PrintTo(const Census& census, std::ostream* out) {
    *out << census.coins << " coins, " << census.gems << " gems, " << census.polygons
         << " polygons, " << census.points << " points, " << census.wealth << " wealth, "
         << census.supplies << " trumpets and energy";
    for (const auto& [piece, count] : census.pieces) {
      *out << ", " << count << " of " << items::Number(piece.first) << "/" << piece.second;
    }
    for (const auto& [mount, count] : census.mounts) *out << ", " << count << " mount " << mount;
    for (const auto& [pet, count] : census.pets) *out << ", " << count << " pet " << pet;
    for (const auto& [id, count] : census.belts) *out << ", " << count << " battle item " << id;
  }

  void Add(const Item& item, int times = 1) {
    if (item.Occupied()) Piece(item.TypeClass, item.EquipmenId, item.Quantity * times);
  }
  // Trumpets and energy are counted in the wallet, wherever they wait.
  void Piece(Kind kind, int id, std::int64_t count) {
    if (WalletCounterOf(Item{.TypeClass = kind, .EquipmenId = id}) != nullptr) {
      supplies += count;
    } else {
      pieces[{kind, id}] += count;
    }
  }
  // A prize of the calendar's or the tasks' types: 0 an item, 1 coins, 2 gems, 3 polygons.
  void Prize(int type, int amount, int kind, int id) {
    if (amount <= 0) return;
    if (type == 0) Piece(static_cast<Kind>(kind), id, amount);
    if (type == 1) coins += amount;
    if (type == 2) gems += amount;
    if (type == 3) polygons += amount;
  }
};

class LedgerTest : public testing::TestWithParam<net::Transport> {
 protected:
  LedgerTest() { Start(folder.Path("world.db")); }

  void Start(const std::string& world) {
    BackendOptions options{.worldFile = world, .auditWorld = true, .hosting = hosting};
    // Started again, it goes on from the date that it had reached, as a machine's clock would.
    if (rig) options.startTime = rig->backend->Now();
    players.clear();
    rig.reset();
    file = world;
    rig = std::make_unique<WireRig>(std::move(options), GetParam());
    for (const char* name : names) {
      Character* character = rig->backend->world.FindCharacterNamed(name);
      players.push_back(character != nullptr ? std::make_unique<WirePlayer>(*rig, *character)
                                             : std::make_unique<WirePlayer>(*rig, name));
      for (const char* event :
           {"ShopSuccess", "UpdateDelete", "ForgeUpdate", "PetOpen", "MountOpen", "MountActivated",
            "UpdateChest", "UpdateEquip", "UpdateUnEquip", "UpdateHatch", "SmithyUpdate",
            "BItemChange", "DisplayRewardArena", "OpenLevelUp"}) {
        players.back()->Listen(event);
      }
    }
    rig->Run();
    for (const auto& player : players) player->Heard();
  }

  // As a kill leaves the world: what the running backend has committed, and no more.
  std::string Killed() {
    const std::string killed = folder.Path(fmt::format("killed{}.db", ++killings));
    for (const char* suffix : {"", "-wal"}) {
      const std::string from = file + suffix;
      if (std::filesystem::exists(from)) std::filesystem::copy_file(from, killed + suffix);
    }
    return killed;
  }

  Items& Stock() { return rig->backend->Get<Items>(); }
  Bag& BagOf(WirePlayer& player) { return Stock().BagOf(player.character); }
  PetCorner::Pets& PetsOf(WirePlayer& player) {
    return rig->backend->Get<PetCorner>().PetsOf(player.character);
  }
  Guild* GuildOf(WirePlayer& player) {
    return rig->backend->world.data.Get<GuildBook>().Find(player.character.guildId);
  }
  const session::SyncedConfig& Config() { return Stock().Config(); }
  const LandAttack* AttackOf(const std::string& lobby) {
    const std::vector<LandAttack>& attacks = rig->backend->world.data.Get<LandBook>().attacks;
    const auto attack = std::ranges::find(attacks, lobby, &LandAttack::lobbyId);
    return attack != attacks.end() ? &*attack : nullptr;
  }

  Census Count() {
    Census census;
    for (const auto& player : players) {
      Character& character = player->character;
      census.coins += character.wallet.coin;
      census.gems += character.wallet.gem;
      census.polygons += character.wallet.Polygon;
      census.points += character.wallet.ContriPoints;
      census.supplies += character.wallet.Trumphet + character.wallet.Energy;
      const Bag& bag = Stock().BagOf(character);
      for (const Item& item : bag.slots) census.Add(item);
      for (const Item& item : bag.worn.pieces) census.Add(item);
      for (const Item& item : bag.waiting) census.Add(item);
      for (const int mount : bag.mounts) ++census.mounts[mount];
      for (const int id : BattleItemShop::SlotsOf(character)) {
        if (id > 0) ++census.belts[id];
      }
      for (const PetCorner::Kept& kept : PetsOf(*player).slots) {
        if (kept.species > 0) ++census.pets[kept.species];
      }
      for (const Letter& letter : rig->backend->Get<Mail>().LettersOf(character)) {
        census.Add(letter.enclosure.item);
        census.Prize(static_cast<int>(letter.enclosure.currency), letter.enclosure.amount, 0, 0);
      }
    }
    for (const Listing& listing : rig->backend->Get<Market>().Listings()) census.Add(listing.item);
    for (const Guild& guild : rig->backend->world.data.Get<GuildBook>().guilds) {
      census.wealth += guild.wealthpoints;
    }
    return census;
  }

  // What each player holds, and the world's own records: the market, the guilds and the lands.
  Json Holdings() {
    Json all = Json::Array({rig->backend->world.data.ToJson()});
    for (const auto& player : players) {
      Stock().BagOf(player->character);
      PetsOf(*player);
      all.Push(Json::Object({{"wallet", Json(player->character.wallet)},
                             {"partner", player->character.partnerCid},
                             {"data", player->character.data.ToJson()}}));
    }
    return all;
  }

  // Sent once, or twice in one frame; what the player heard.
  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data,
                               bool twice) {
    player.Emit(event, data);
    if (twice) player.Emit(event, data);
    rig->Run();
    return player.Heard();
  }

  static constexpr const char* names[] = {"Adaline", "Bohdan", "Cyrilla"};
  const test::TempFolder folder;
  // Starts nothing: the test speaks for each battle's server.
  std::shared_ptr<StandInHosting> hosting = std::make_shared<StandInHosting>();
  std::string file;
  int killings = 0;
  std::unique_ptr<WireRig> rig;
  std::vector<std::unique_ptr<WirePlayer>> players;
};

OVER_BOTH_TRANSPORTS(LedgerTest);

// The first slot that holds that item; 0 for none.
int Find(const Bag& bag, Kind kind, int id) {
  for (int slot = 1; slot <= bag.Size(); ++slot) {
    if (bag.Holds(slot, kind, id)) return slot;
  }
  return 0;
}

bool HeardAny(const std::vector<std::string>& heard, std::string_view event) {
  return std::ranges::count(heard, event) > 0;
}

TEST_P(LedgerTest, NothingIsMadeOrLostButByTheRulesAndAKillLosesNothingAnswered) {
  players[0]->Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  rig->Run();
  ASSERT_NE(GuildOf(*players[0]), nullptr);
  GuildOf(*players[0])->wealthpoints = 6'000;
  for (const auto& player : players) {
    Character& character = player->character;
    character.wallet.coin = 60'000;
    character.wallet.gem = 3'000;
    // Far enough for the level tiers that bring eggs.
    character.level = 25;
    for (const auto& [kind, id, quantity] : {std::tuple{Kind::Material, forgeStone, 30},
                                             {Kind::Material, energyStone, 40},
                                             {Kind::Weapon, swordId, 1},
                                             {Kind::PetFood, 1, 40},
                                             {Kind::PetFood, 2, 10},
                                             {Kind::MountFood, 1, 40},
                                             {Kind::Chest, 3, 2}}) {
      Item item = Stock().Make(kind, id, quantity);
      item.Bound = items::tradable;
      ASSERT_NE(BagOf(*player).Add(item), 0);
    }
    for (const int species : {1, 2, 3}) {
      ASSERT_NE(rig->backend->Get<PetCorner>().Adopt(character, species), 0);
    }
  }
  // Long enough for what was given without a request to be saved.
  rig->Run(1.1f);
  for (const auto& player : players) player->Heard();

  std::mt19937 random(GetParam() == net::Transport::Memory ? 5 : 13);
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  const auto any = [&](std::initializer_list<Json> values) {
    return std::data(values)[pick(values.size())];
  };
  // Mostly what a client would send, now and then what no honest one would.
  const auto either = [&](std::initializer_list<Json> honest, std::initializer_list<Json> hostile) {
    return pick(3) == 0 ? any(hostile) : any(honest);
  };

  Census expected = Count();
  std::map<std::string, int> done;
  std::map<std::string, int> caravans;  // what the open attacks' caravans cost, by war room
  for (int step = 0; step < steps; ++step) {
    if (std::ranges::count(kills, step) > 0) {
      const Census before = Count();
      const Json holdings = Holdings();
      Start(Killed());
      ASSERT_EQ(Count(), before) << "after the kill";
      ASSERT_EQ(Holdings(), holdings) << "after the kill";
    }
    const std::size_t request = pick(26);
    // The guild's affairs are mostly its leader's.
    const std::size_t who =
        (request == 20 || request == 21) && pick(3) > 0 ? 0 : pick(players.size());
    WirePlayer& player = *players[who];
    WirePlayer& other = *players[(who + 1 + pick(players.size() - 1)) % players.size()];
    Character& self = player.character;
    Bag& bag = BagOf(player);
    const bool twice = pick(4) == 0;
    const ValueTable& rewards = rig->backend->Table("rewards");
    const ValueTable& economy = rig->backend->Table("economy");
    const ValueTable& market = rig->backend->Table("market");
    // A slot of the player's that holds something tradable, or anything, or nothing, or one past
    // the bag's end.
    std::vector<int> held, tradable;
    for (int at = 1; at <= bag.Size(); ++at) {
      if (bag.Slot(at).Occupied()) held.push_back(at);
      if (bag.Slot(at).Occupied() && bag.Slot(at).Bound == items::tradable) tradable.push_back(at);
    }
    const std::size_t choice = pick(3);
    const int slot = choice == 0 && !tradable.empty() ? tradable[pick(tradable.size())]
                     : choice == 1 && !held.empty()
                         ? held[pick(held.size())]
                         : static_cast<int>(pick(static_cast<std::size_t>(bag.Size()) + 1)) + 1;
    const Item piece = slot <= bag.Size() ? bag.Slot(slot) : Item{};
    std::string what;
    std::vector<std::string> heard;
    const auto asked = [&](std::string_view event, const Json& data) {
      what = fmt::format("{} {} {}", self.name, event, data.Dump());
      heard = Ask(player, event, data, twice);
      return heard;
    };
    const auto answered = [&](std::string_view event) {
      const bool yes = HeardAny(heard, event);
      if (yes) ++done[std::string(event)];
      return yes;
    };
    switch (request) {
      case 0:
      case 17:
      case 18: {  // post a slot, perhaps one that cannot be sold
        const auto listings = rig->backend->Get<Market>().Listings().size();
        asked("PostAsset", Json::Object({{"SlotId", slot},
                                         {"Qty", either({1, 2}, {0, -1, 999})},
                                         {"Price", either({10, 700, 3'000}, {0, -5, "plenty"})}}));
        if (rig->backend->Get<Market>().Listings().size() > listings) {
          expected.coins -= market.Int("PostingFee");
          ++done["PostAsset"];
        }
        break;
      }
      case 1:
      case 16:
      case 19: {  // buy, or withdraw, any listing
        // Mostly another's: one's own is withdrawn, not bought.
        std::vector<Listing> listings = rig->backend->Get<Market>().Listings();
        if (pick(3) > 0) {
          std::erase_if(listings, [&](const Listing& listing) { return listing.owner == self.id; });
        }
        const std::string id = listings.empty() ? "L0" : listings[pick(listings.size())].id;
        const auto listing = std::ranges::find(listings, id, &Listing::id);
        const std::int64_t fee = listing == listings.end() ? 0
                                                           : std::int64_t{listing->price} *
                                                                 market.Int("SaleFeePercent") / 100;
        // Now and then another player buys it, or its seller withdraws it, in the same frame.
        WirePlayer& rival = pick(3) == 0 ? other : player;
        const Json named = Json::Object({{"IdList", id}});
        if (&rival != &player) rival.Emit(pick(2) == 0 ? "BuyAuction" : "CancelAuction", named);
        asked(pick(2) == 0 ? "CancelAuction" : "BuyAuction", named);
        if (answered("AuctionBuySuccess")) expected.coins -= fee;
        if (&rival != &player && HeardAny(rival.Heard(), "AuctionBuySuccess")) {
          ++done["rivals"];
          expected.coins -= fee;
        }
        break;
      }
      case 2: {  // claim a letter, one's own or another's
        WirePlayer& owner = pick(3) == 0 ? other : player;
        const std::vector<Letter>& letters = rig->backend->Get<Mail>().LettersOf(owner.character);
        if (letters.empty()) continue;
        const Letter& letter = letters[pick(letters.size())];
        asked("ClaimInbox",
              Json::Object({{"IdList", letter.id}, {"ActionType", static_cast<int>(letter.kind)}}));
        break;
      }
      case 3: {  // the shop's stones and chests, or a weapon; coins from gems
        if (pick(3) == 0) {
          const int pack = static_cast<int>(pick(7)) - 1;
          asked("BuyCoin", Json::Object({{"productId", pack}}));
          if (answered("ShopSuccess")) {
            expected.gems -= Config().ShopCoinPrice.at(pack);
            expected.coins += Config().ShopCoinValue.at(pack);
          }
          break;
        }
        const int page = std::array{0, 7, 9}[pick(3)];
        const std::vector<Shop::Article> articles = rig->backend->Get<Shop>().Page(page);
        const int row =
            static_cast<int>(pick(3) == 0 ? pick(articles.size() + 2) : pick(articles.size()) + 1);
        const int position = static_cast<int>(pick(3) == 0 ? pick(11) : pick(2) + 1) - 1;
        asked("BuyEquipment",
              Json::Object(
                  {{"InventoryType", page}, {"InventoryId", row}, {"QuantityItem", position}}));
        if (!answered("ShopSuccess")) break;
        const Shop::Article& article = articles.at(row - 1);
        const int quantity = std::array{1, 2, 3, 4, 5, 10, 20, 50, 100}.at(position);
        (article.currency == &Wallet::coin ? expected.coins : expected.gems) -=
            std::int64_t{article.price} * quantity;
        expected.Piece(article.item.TypeClass, article.item.EquipmenId, quantity);
        break;
      }
      case 4: {  // back to the world, for its rebate
        asked("DeleteItem", Json::Object({{"InventoryType", items::Number(piece.TypeClass)},
                                          {"InventoryId", piece.EquipmenId},
                                          {"SlotNumber", slot}}));
        if (!answered("UpdateDelete")) break;
        const items::Rebate rebate = items::RebateFor(Config(), piece);
        expected.Add(piece, -1);
        expected.coins += rebate.gold;
        expected.Add(rebate.stones);
        break;
      }
      case 5: {  // forge the sword with its stones, which need not be where they are said to be
        const int sword = Find(bag, Kind::Weapon, swordId);
        const int stones = pick(4) == 0 ? slot : Find(bag, Kind::Material, forgeStone);
        const Item blade = sword > 0 ? bag.Slot(sword) : Item{};
        asked("Forge", Json(items::ForgeInfo{.ETypeClass = Number(Kind::Weapon),
                                             .ESlot = sword,
                                             .EIDx = swordId,
                                             .Elevel = blade.level,
                                             .FTypeClass1 = Number(Kind::Material),
                                             .FSlot1 = stones,
                                             .FIDx1 = forgeStone,
                                             .Flevel1 = 1}));
        if (!answered("ForgeUpdate")) break;
        expected.coins -= items::ForgeCost(Config(), blade.level).value();
        --expected.pieces[{Kind::Material, forgeStone}];
        break;
      }
      case 6:
      case 7: {  // feed a pet, or a mount, from a stack that may be another's kind of food
        const bool pet = pick(2) == 0;
        const Kind food = pet ? Kind::PetFood : Kind::MountFood;
        const int id = static_cast<int>(pick(2)) + 1;
        const int stack = pick(4) == 0 ? slot : Find(bag, food, id);
        const int eater = pet ? static_cast<int>(pick(4)) + 1 : static_cast<int>(pick(3)) + 1;
        const Census before = Count();
        asked(pet ? "FeedPet" : "FeedMount",
              Json::Object({{"PetID", eater},
                            {"FSlot", stack},
                            {"FID", id},
                            {"FTypeClass", items::Number(food)},
                            {"FQty", either({1, 3, 40}, {0, -2, 1'000})},
                            {"Loaded", 1}}));
        if (!answered(pet ? "PetOpen" : "MountOpen")) break;
        // Each bite is paid for at its price, and only bites are.
        const auto eaten = before.pieces.contains({food, id})
                               ? before.pieces.at({food, id}) - Count().pieces[{food, id}]
                               : 0;
        const auto& costs = pet ? Config().PetFoodCost : Config().MountFoodCost;
        expected.pieces[{food, id}] -= eaten;
        expected.coins -= eaten * costs.at(id);
        break;
      }
      case 8: {  // a mount from the stable
        const int id = static_cast<int>(pick(3) == 0 ? pick(7) : pick(2) + 1);
        const auto mounts = bag.mounts.size();
        asked("MountUnlock", Json::Object({{"MountId", id}}));
        if (bag.mounts.size() == mounts) break;
        ++done["MountUnlock"];
        ++expected.mounts[id];
        (Config().MountPriceType.at(id) == 0 ? expected.coins : expected.gems) -=
            Config().MountPrice.at(id);
        break;
      }
      case 9: {  // a pet given away, which leaves food behind; or the one taken along
        const int pen = static_cast<int>(pick(4)) + 1;
        const PetCorner::Kept kept = PetsOf(player).slots.at(pen - 1);
        if (pick(3) == 0) {
          asked("PetSelected", Json::Object({{"PetId", pen}, {"SelectedId", pen}}));
          break;
        }
        asked("PetDispose",
              Json::Object(
                  {{"PetSlotID", pen}, {"PetId", pick(4) == 0 ? 7 : kept.species}, {"Loaded", 1}}));
        if (PetsOf(player).slots.at(pen - 1).species == kept.species) break;
        ++done["PetDispose"];
        --expected.pets[kept.species];
        expected.pieces[{Kind::PetFood, 1}] += static_cast<std::int64_t>(
            std::floor(static_cast<double>(Config().PetDisposalPer) *
                       (static_cast<double>(kept.experience) + Config().PetDisposalAdd) / 100));
        break;
      }
      case 10: {  // the calendar, the level tiers and the spending tiers
        const RewardBook& book = self.data.Get<RewardBook>();
        const int choice = static_cast<int>(pick(3));
        if (choice == 0) {
          const int day = book.signedDays + static_cast<int>(pick(3));
          asked("ClaimReward", Json::Object({{"rId", day}}));
          if (!answered("ClaimSuccess")) break;
          const auto at = [&](std::string_view field) {
            return rewards.Int(fmt::format("day{}{}", day - 1, field));
          };
          expected.Prize(at("type"), at("amount"), at("kind"), at("id"));
          break;
        }
        const bool level = choice == 1;
        const std::string_view event = level ? "ClaimLevelReward" : "ClaimSpendReward";
        const int claimed = level ? book.levelClaimed : book.spendClaimed;
        const int tier = claimed + static_cast<int>(pick(3));
        asked(event, Json::Object({{"rId", tier}}));
        // The tier last claimed, asked again while that claim is the last, even after a restart,
        // is answered as its copy, and pays nothing.
        if (!answered(event) || tier != claimed + 1) break;
        for (int k = 0; k < 4; ++k) {
          const std::string key = fmt::format("{}{}x{}", level ? "level_" : "spend_", tier, k);
          if (economy.Has(key + "c")) {
            expected.Prize(0, economy.Int(key + "q"), economy.Int(key + "c"),
                           economy.Int(key + "i"));
          }
        }
        expected.coins += economy.Int(level ? "LevelRewardCoin_" : "SpendRewardCoin_", tier);
        expected.polygons += economy.Int(level ? "LevelRewardPoly_" : "SpendRewardPoly_", tier);
        break;
      }
      case 11: {  // the day's tasks, and their chest
        const int row = static_cast<int>(pick(5));
        if (pick(3) == 0) {
          const int chest = static_cast<int>(pick(3)) + 1;
          asked("ClaimDaily", Json::Object({{"listId", chest}}));
          if (!answered("ClaimDailySuccess")) break;
          const std::string_view name = chest == 1 ? "DailyChest" : "GuildChest";
          const auto at = [&](std::string_view field) {
            return rewards.Int(fmt::format("{}{}", name, field));
          };
          expected.Prize(0, at("Quantity"), at("Kind"), at("Id"));
          expected.Prize(1, at("Coin"), 0, 0);
          expected.Prize(2, at("Gem"), 0, 0);
          expected.Prize(3, at("Polygon"), 0, 0);
          break;
        }
        // The table's row, by its list and its place there, as the board names it.
        const int list = rewards.Int(fmt::format("task{}list", row));
        int number = 0;
        for (int earlier = 0; earlier <= row; ++earlier) {
          if (rewards.Int(fmt::format("task{}list", earlier)) == list) ++number;
        }
        asked("ClaimTask", Json::Object({{"listId", number}, {"taskType", list}}));
        if (!answered("Claimed")) break;
        const auto at = [&](std::string_view field) {
          return rewards.Int(fmt::format("task{}{}", row, field));
        };
        expected.Prize(at("type"), at("amount"), at("kind"), at("id"));
        break;
      }
      case 12: {  // gems to the guild, which only Adaline is in, or a hall raised with them
        Guild* guild = GuildOf(player);
        if (pick(2) == 0 || guild == nullptr) {
          const std::int64_t gems = self.wallet.gem;
          asked("Donate", Json::Object({{"gems", either({1, 30}, {0, -4, 2'147'483'647, "1.5"})}}));
          const std::int64_t given = gems - self.wallet.gem;
          expected.gems -= given;
          expected.wealth += given * economy.Int("GuildExchange");
          expected.points += given * economy.Int("GuildExchange");
          break;
        }
        const int facility = static_cast<int>(pick(5)) - 1;
        const int level = facility == 0   ? guild->glevel
                          : facility == 1 ? guild->storeLevel
                          : facility == 2 ? guild->trainLevel
                                          : guild->smithyLevel;
        const int cost = facility >= 0 ? Guilds::UpgradeCost(facility, level) : 0;
        const int wealth = guild->wealthpoints;
        asked("UpgradeFacility", Json::Object({{"UpgradeId", facility}}));
        if (!answered("UpgradeSuccess") || guild->wealthpoints == wealth) break;
        expected.wealth -= cost;
        break;
      }
      case 13: {  // a proposal, its answer, and a divorce
        const std::string cid = pick(4) == 0 ? "999999" : other.character.Cid();
        if (!self.partnerCid.empty() && pick(2) == 0) {
          asked("SendDivorce", Json());
          if (self.partnerCid.empty()) expected.gems -= economy.Int("divorcePay");
          break;
        }
        other.Emit("SendProposal", Json::Object({{"charId", self.Cid()}}));
        rig->Run();
        const bool single = self.partnerCid.empty();
        const int gems = other.character.wallet.gem;
        asked(pick(4) == 0 ? "RejectProposal" : "AcceptProposal",
              Json::Object({{"charId", pick(4) == 0 ? cid : other.character.Cid()}}));
        if (!single || self.partnerCid.empty()) break;
        ++done["married"];
        EXPECT_EQ(gems - other.character.wallet.gem, economy.Int("proposalPay")) << what;
        expected.gems -= economy.Int("proposalPay");
        expected.pieces[{Kind::WeddingRing, Marriage::weddingRingId}] += 2;
        break;
      }
      case 14: {  // a larger bag
        const int size = bag.Size();
        asked("UpgradeBag", Json());
        if (BagOf(player).Size() > size) expected.gems -= items::bagUpgradeGems;
        break;
      }
      case 20:
      case 21: {  // a land war opened by the guild, and caravans bought for it
        Guild* guild = GuildOf(player);
        LandBook& lands = rig->backend->world.data.Get<LandBook>();
        const auto attack = std::ranges::find_if(lands.attacks, [&](const LandAttack& attack) {
          return guild != nullptr && attack.attacker == guild->gid;
        });
        if (attack == lands.attacks.end()) {
          const auto attacks = lands.attacks.size();
          asked("AttackLand", Json::Object({{"landId", any({1, 4, 7, 10, 0, 11})}}));
          if (lands.attacks.size() > attacks) expected.wealth -= economy.Int("landPay_", 0);
          break;
        }
        const std::string lobby = attack->lobbyId;
        const int kind = pick(4) == 0 ? std::array{0, 3}[pick(2)] : static_cast<int>(pick(2)) + 1;
        const int nth = static_cast<int>(
            std::ranges::count_if(attack->supplies, [](int supply) { return supply / 10 == 1; }));
        const auto supplies = attack->supplies.size();
        asked("AddCannon",
              Json::Object({{"lobbyId", pick(4) == 0 ? "land0" : lobby}, {"dtype", kind}}));
        if (AttackOf(lobby) == nullptr || AttackOf(lobby)->supplies.size() == supplies) break;
        ++done["AddCannon"];
        const int price = economy.Int(kind == 1 ? "CannonPay_" : "MedicPay_", nth + 3);
        expected.wealth -= price;
        caravans[lobby] += price;
        break;
      }
      case 25: {  // the sword evolved with energy stones: only those that it eats are paid for
        const int sword = Find(bag, Kind::Weapon, swordId);
        const int stones = pick(4) == 0 ? slot : Find(bag, Kind::Material, energyStone);
        const Item stone = stones >= 1 && stones <= bag.Size() ? bag.Slot(stones) : Item{};
        const Census before = Count();
        asked("EnergyUpgrade",
              Json(items::EnergyInfo{
                  .ETypeClass = Number(Kind::Weapon),
                  .ESlot = sword,
                  .EIDx = swordId,
                  .FTypeClass = Number(Kind::Material),
                  .FSlot = stones,
                  .FIDx = energyStone,
                  .Flevel = stone.CombineLvl,
                  .FQty = either({1, 5, stone.Quantity}, {0, -3, 5'000}).AsInt().value_or(0)}));
        if (!answered("SmithyUpdate")) break;
        const std::int64_t eaten = before.pieces.at({Kind::Material, energyStone}) -
                                   Count().pieces[{Kind::Material, energyStone}];
        EXPECT_GE(eaten, 1) << what;
        expected.pieces[{Kind::Material, energyStone}] -= eaten;
        expected.coins -=
            items::EvolutionCost(Config(), stone.CombineLvl, static_cast<int>(eaten)).value_or(0);
        break;
      }
      case 22: {  // four stones fused into one of the next grade, or lost to the dice
        const int stones = Find(bag, Kind::Material, forgeStone);
        const Item stone = stones > 0 ? bag.Slot(stones) : Item{};
        items::FusionInfo fusion;
        for (auto [type, at, id, level] :
             {std::tie(fusion.FTypeClass1, fusion.FSlot1, fusion.FIDx1, fusion.Flevel1),
              std::tie(fusion.FTypeClass2, fusion.FSlot2, fusion.FIDx2, fusion.Flevel2),
              std::tie(fusion.FTypeClass3, fusion.FSlot3, fusion.FIDx3, fusion.Flevel3),
              std::tie(fusion.FTypeClass4, fusion.FSlot4, fusion.FIDx4, fusion.Flevel4)}) {
          type = Number(Kind::Material);
          at = pick(5) == 0 ? slot : stones;
          id = forgeStone;
          level = stone.CombineLvl;
        }
        asked("Fusion", Json(fusion));
        if (!answered("ForgeUpdate")) break;
        expected.coins -= items::FusionCost(Config(), stone.CombineLvl).value();
        expected.pieces[{Kind::Material, forgeStone}] -= 4;
        if (player.Last("ForgeUpdate").At("YSuccess").AsInt() == 1) {
          ++done["fused"];
          ++expected.pieces[{Kind::Material, forgeStone + 1}];
        }
        break;
      }
      case 23: {  // a piece worn, or taken off: it only moves
        const bool wearable = items::IsClass(piece.TypeClass);
        if (pick(2) == 0 && wearable && bag.worn[piece.TypeClass].Worn()) {
          asked("UnEquip", Json::Object({{"TypeClassx", items::Number(piece.TypeClass)},
                                         {"EID", bag.worn[piece.TypeClass].EquipmenId},
                                         {"SlotId", 0}}));
        } else {
          asked("Equip", Json::Object({{"TypeClassx", items::Number(piece.TypeClass)},
                                       {"EID", piece.EquipmenId},
                                       {"SlotId", slot}}));
        }
        answered("UpdateEquip");
        answered("UpdateUnEquip");
        break;
      }
      case 24: {  // an egg hatched into its mount
        const int egg = pick(4) == 0 ? slot : Find(bag, Kind::Egg, static_cast<int>(pick(3)) + 1);
        const Item hatched = egg >= 1 && egg <= bag.Size() ? bag.Slot(egg) : Item{};
        asked("HatchEgg", Json::Object({{"TypeClassx", items::Number(Kind::Egg)},
                                        {"EID", hatched.EquipmenId},
                                        {"SlotId", egg}}));
        if (!answered("UpdateHatch")) break;
        --expected.pieces[{Kind::Egg, hatched.EquipmenId}];
        ++expected.mounts[player.Last("UpdateHatch").At("mountId").AsInt().value_or(0)];
        break;
      }
      default: {  // a chest opened: one stone or more in its place
        const int chest = pick(4) == 0 ? slot : Find(bag, Kind::Chest, 3);
        const Census before = Count();
        asked("OpenKChest",
              Json::Object(
                  {{"TypeClassx", items::Number(Kind::Chest)}, {"EID", 3}, {"SlotId", chest}}));
        if (!answered("UpdateChest")) break;
        --expected.pieces[{Kind::Chest, 3}];
        // What it held is the dice's: whatever came is stones, and only one kind of them.
        Census after = Count();
        int kinds = 0;
        for (const auto& [piece, count] : after.pieces) {
          const auto had = before.pieces.contains(piece) ? before.pieces.at(piece) : 0;
          if (piece.first == Kind::Material && count > had) {
            ++kinds;
            expected.pieces[piece] += count - had;
          }
        }
        EXPECT_EQ(kinds, 1) << what;
        break;
      }
    }
    // Now and then a day goes by, and at the end: a week's listings come home, and a war room that
    // nobody entered gives its caravans back.
    if (pick(12) == 0 || step == steps - 1) {
      rig->Skip(std::chrono::days(2));
      rig->Run(1.1f);
    }
    std::erase_if(caravans, [&](const auto& bought) {
      if (AttackOf(bought.first) != nullptr) return false;
      expected.wealth += bought.second;
      ++done["lapsed"];
      return true;
    });
    for (const auto& anyone : players) anyone->Heard();
    std::erase_if(expected.pieces, [](const auto& count) { return count.second == 0; });
    std::erase_if(expected.mounts, [](const auto& count) { return count.second == 0; });
    std::erase_if(expected.pets, [](const auto& count) { return count.second == 0; });
    ASSERT_EQ(Count(), expected) << "after step " << step << ": " << what;
  }
  // The run did each, rather than meeting only refusals.
  for (const char* kind :
       {"PostAsset", "AuctionBuySuccess", "ShopSuccess", "UpdateDelete", "ForgeUpdate", "PetOpen",
        "MountOpen", "MountUnlock", "PetDispose", "married", "UpdateChest", "AddCannon", "lapsed",
        "UpdateEquip", "UpdateHatch", "fused", "SmithyUpdate"}) {
    EXPECT_GE(done[kind], 1) << kind;
  }
}

// What comes through a battle's server: each battle's outcome pays its fighters once, however many
// times its server sends it, with the coins, finds and pet that the loot screen shows; a battle
// item used in it is burnt, and one bought in its place is paid for; the levels that the battles
// bring pay their reward once.
TEST_P(LedgerTest, ABattlesReportsPayOnceWhatTheLootScreenShows) {
  constexpr int battles = 36;
  // Looked up each time: a kill starts another backend.
  const auto rooms = [&]() -> const ValueTable& { return rig->backend->Table("rooms"); };
  for (const auto& player : players) {
    player->character.wallet.coin = 5'000;
    // Two swords for the smithy to work on, and the stones of its synthesis and its elements.
    for (const auto& [kind, id, quantity] : {std::tuple{Kind::Weapon, swordId, 1},
                                             {Kind::Weapon, swordId, 1},
                                             {Kind::Material, synthesisStone, 20},
                                             {Kind::Material, elementGem, 20}}) {
      ASSERT_NE(BagOf(*player).Add(Stock().Make(kind, id, quantity)), 0);
    }
  }
  // One whose pet corner is full brings no pet home.
  while (rig->backend->Get<PetCorner>().Adopt(players[2]->character, 1) != 0) {
  }
  rig->Run(1.1f);
  std::map<int, int> rewarded;  // the last level whose reward each has been paid, by character
  for (const auto& player : players) rewarded[player->character.id] = player->character.level;

  std::mt19937 random(GetParam() == net::Transport::Memory ? 7 : 17);
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  Census expected = Count();
  std::map<std::string, int> done;
  for (int step = 0; step < battles; ++step) {
    if (step == battles / 2) {
      const Census before = Count();
      Start(Killed());
      ASSERT_EQ(Count(), before) << "after the kill";
    }
    const int price = static_cast<int>(pick(3)) + 1;
    // Battle items bought, now and then into a slot that holds another.
    for (const auto& player : players) {
      if (pick(2) == 0) continue;
      std::vector<int>& belt = BattleItemShop::SlotsOf(player->character);
      const int slot = static_cast<int>(pick(belt.size())) + 1;
      const int id = static_cast<int>(pick(6)) + price;
      const int held = belt.at(slot - 1);
      player->Emit("BuyBattleItem", Json::Object({{"id", id}, {"slot", slot}}));
      rig->Run();
      if (!HeardAny(player->Heard(), "BItemChange") || held == id) continue;
      ++done["bought"];
      ++expected.belts[id];
      expected.coins -= rig->backend->Table("economy").Int("ItemPrice", id);
      if (held > 0) {
        --expected.belts[held];
        expected.coins += rig->backend->Table("economy").Int("ItemPrice", held);
      }
    }
    std::erase_if(expected.belts, [](const auto& count) { return count.second == 0; });
    ASSERT_EQ(Count(), expected) << "after the battle items of battle " << step;

    {  // Between battles, one sword in the smithy: a stone and its price for a roll, or the work
       // of one sword moved to the other for the price of that.
      WirePlayer& smith = *players[pick(players.size())];
      Bag& bag = BagOf(smith);
      std::vector<int> swords;
      for (int at = 1; at <= bag.Size(); ++at) {
        if (bag.Holds(at, Kind::Weapon, swordId)) swords.push_back(at);
      }
      ASSERT_GE(swords.size(), 2U);
      if (pick(2) == 0) std::swap(swords[0], swords[1]);
      const std::size_t craft = pick(3);
      const bool twice = pick(4) == 0;
      Json data = Json::Object({{"ETypeClass", items::Number(Kind::Weapon)},
                                {"EEquip", 0},
                                {"ESlot", swords[0]},
                                {"EIDx", swordId}});
      const int stone = craft == 0 ? synthesisStone : elementGem;
      const int stones = Find(bag, Kind::Material, stone);
      int cost = Config().ConvertCost;
      if (craft < 2) {
        const int level = stones > 0 ? bag.Slot(stones).CombineLvl : 0;
        data.Set("FTypeClass", items::Number(Kind::Material))
            .Set("FSlot", pick(5) == 0 ? swords[1] : stones)
            .Set("FIDx", stone)
            .Set("Flevel", level);
        cost =
            craft == 0 ? items::SynthesisCost(Config(), level).value_or(0) : Config().ElementCost;
      } else {
        for (const auto& [n, at] :
             {std::pair{1, swords[0]}, {2, pick(5) == 0 ? swords[0] : swords[1]}}) {
          data.Set(fmt::format("ETypeClass{}", n), items::Number(Kind::Weapon))
              .Set(fmt::format("EEquip{}", n), 0)
              .Set(fmt::format("ESlot{}", n), at)
              .Set(fmt::format("EIDx{}", n), swordId);
        }
      }
      const char* event = std::array{"SynRoll", "Element", "Convert"}[craft];
      const std::vector<std::string> heard = Ask(smith, event, data, twice);
      // A copy sent at once hears what the first did, and pays nothing.
      if (HeardAny(heard, "SmithyUpdate")) {
        ++done[event];
        expected.coins -= cost;
        if (craft < 2) --expected.pieces[{Kind::Material, stone}];
      }
      std::erase_if(expected.pieces, [](const auto& count) { return count.second == 0; });
      ASSERT_EQ(Count(), expected)
          << smith.character.name << " " << event << " " << data.Dump() << (twice ? ", twice" : "");
    }

    // Some of the three against bots, in an arena or a dungeon.
    std::vector<Character*> red;
    for (const auto& player : players) {
      if (pick(3) > 0) red.push_back(&player->character);
    }
    if (red.empty()) red.push_back(&players[pick(players.size())]->character);
    const bool arena = pick(2) == 0;
    BattleOrder order{
        .mode = arena ? battle_protocol::GameMode::Arena : battle_protocol::GameMode::Adventure,
        .battleType = arena ? static_cast<int>(pick(2)) + 1 : 0,
        .map = arena ? 5 : static_cast<int>(pick(9)),
        .teams = {red, {}},
        .bots = {.count = arena ? 1 : 0}};
    // A dungeon's pet is one of the first nine, by its map; the arena's the tenth.
    const int species =
        !arena ? order.map % (PetCorner::speciesCount - 2) + 1 : PetCorner::speciesCount - 1;
    Battle& battle = rig->backend->Get<Battles>().Order(std::move(order));
    rig->Run();
    ServerLink server(*rig, hosting->launches.back());
    server.Report("RoomCreatedFight");
    for (Seat& seat : battle.seats) seat.state = Seat::State::Fighting;
    server.Report("GameReport");
    // Some items used, a report now and then sent twice.
    for (Seat& seat : battle.seats) {
      const int slot = static_cast<int>(pick(4));
      if (slot >= battle_protocol::itemSlotCount) continue;
      const int held = BattleItemShop::SlotsOf(seat.character).at(slot);
      const Json used = Json::Object({{"cid", seat.character.Cid()}, {"slot", slot}});
      server.Send("RegisterItem", used);
      if (pick(3) == 0) server.Send("RegisterItem", used);
      rig->Run();
      if (held > 0) {
        ++done["used"];
        --expected.belts[held];
      }
    }
    const bool won = pick(3) > 0;
    std::map<int, bool> bringsPet;
    for (const Seat& seat : battle.seats) {
      const PetCorner::Pets& theirs = rig->backend->Get<PetCorner>().PetsOf(seat.character);
      bringsPet[seat.character.id] =
          won && std::ranges::count(theirs.won, species) == 0 &&
          std::ranges::count(theirs.slots, 0, &PetCorner::Kept::species) > 0;
    }
    const Json outcome =
        Json::Object({{"keycode", server.outcomePassword},
                      {"whowin", won ? battle_protocol::redTeam : battle_protocol::blueTeam},
                      {"whowinPlayer", 0}});
    server.Send("GameOutcome", outcome);
    const bool twice = pick(2) == 0;
    if (twice) server.Send("GameOutcome", outcome);
    rig->Run();
    for (const auto& player : players) {
      Character& self = player->character;
      if (std::ranges::count(red, &self) == 0) continue;
      player->Heard();
      player->Emit("GetArenaReward");
      rig->Run();
      ASSERT_TRUE(HeardAny(player->Heard(), "DisplayRewardArena")) << self.name;
      const Json spoils = player->Last("DisplayRewardArena");
      const int gold = spoils.Int("MyGoldGain");
      const int share = won ? 100 : rooms().Int("LoserShare");
      // A streak adds to a win in the arena, and only there.
      if (!arena || !won) {
        EXPECT_EQ(gold,
                  rooms().Int(arena ? "ArenaGold_" : "DungeonGold_",
                              arena ? std::max(battle.order.battleType, 1) : battle.order.map) *
                      share / 100)
            << self.name << " in battle " << step;
      }
      expected.coins += gold;
      if (spoils.Bool("isReward")) {
        expected.Piece(static_cast<Kind>(spoils.Int("RewardType")), spoils.Int("RewardId"),
                       spoils.Int("RewardQty"));
      }
      for (int i = 0; i < spoils.Int("Rewardnumber"); ++i) {
        expected.Piece(static_cast<Kind>(spoils.Int(fmt::format("tc_{}", i))),
                       spoils.Int(fmt::format("id_{}", i)), spoils.Int(fmt::format("qty_{}", i)));
      }
      if (spoils.Bool("isDrops")) {
        ++done["rare"];
        expected.Piece(static_cast<Kind>(spoils.Int("DropTc")), spoils.Int("DropId"),
                       spoils.Int("DropQty"));
      }
      if (bringsPet[self.id]) {
        ++done["pet"];
        ++expected.pets[species];
      }
      player->Emit("ExitLobby");
      // The levels that the battle brought, claimed now and then twice at once.
      player->Emit("LevelUpReward");
      if (pick(2) == 0) player->Emit("LevelUpReward");
      rig->Run();
      for (int& level = rewarded[self.id]; level < self.level;) {
        ++done["levels"];
        expected.coins += rooms().Int("LevelGold") * ++level;
        expected.polygons += rooms().Int("LevelPolygons");
      }
    }
    rig->Run(1.1f);
    for (const auto& anyone : players) anyone->Heard();
    std::erase_if(expected.pieces, [](const auto& count) { return count.second == 0; });
    std::erase_if(expected.pets, [](const auto& count) { return count.second == 0; });
    std::erase_if(expected.belts, [](const auto& count) { return count.second == 0; });
    ASSERT_EQ(Count(), expected) << "after battle " << step << (twice ? ", told twice" : "");
  }
  // Then a land war of a guild of Adaline's and Bohdan's, whose server reports raided caravans and
  // sends its outcome twice; and the guild dissolves, its treasury with it.
  players[0]->Emit("CreateClan", Json::Object({{"NameGuild", "Dune Larks"}}));
  rig->Run();
  ASSERT_NE(GuildOf(*players[0]), nullptr);
  const std::string gid = players[0]->character.guildId;
  players[1]->character.guildId = gid;
  GuildOf(*players[0])->wealthpoints = 6'000;
  rig->Run(1.1f);
  expected = Count();
  LandBook& lands = rig->backend->world.data.Get<LandBook>();
  players[0]->Emit("AttackLand", Json::Object({{"landId", 1}}));
  rig->Run();
  ASSERT_EQ(lands.attacks.size(), 1U);
  expected.wealth -= rig->backend->Table("economy").Int("landPay_", 0);
  const std::string lobby = lands.attacks.front().lobbyId;
  for (int raider = 0; raider < 2; ++raider) {
    players[raider]->Listen("CaravanGrab");
    players[raider]->Emit("GoAttack", Json::Object({{"lobbyId", lobby}, {"landId", 1}}));
    rig->Run();
    ASSERT_THAT(players[raider]->Heard(), testing::Contains("loadWar"));
  }
  ServerLink server(*rig, hosting->launches.back());
  server.Report("RoomCreatedFight");
  Battle* war = rig->backend->Get<Battles>().Find(players[0]->character);
  ASSERT_NE(war, nullptr);
  for (Seat& seat : war->seats) seat.state = Seat::State::Fighting;
  int raided = 0;
  for (int caravan = 0; caravan < 6; ++caravan) {
    WirePlayer& raider = *players[pick(2)];
    server.Report("SubmitCaravan", Json::Object({{"cid", raider.character.Cid()}}));
    for (const std::string& event : raider.Heard()) {
      if (event != "CaravanGrab") continue;
      // A raid's treasure is made for the war, and is the raiders' as they take it.
      raided += raider.Last("CaravanGrab").Int("Grab");
      expected.coins += raider.Last("CaravanGrab").Int("Grab");
    }
  }
  EXPECT_GT(raided, 0);
  EXPECT_LE(raided, rig->backend->Table("wars").Int("Treasury"));
  const Json outcome = Json::Object({{"keycode", server.outcomePassword},
                                     {"whowin", battle_protocol::redTeam},
                                     {"whowinPlayer", 0}});
  server.Send("GameOutcome", outcome);
  server.Send("GameOutcome", outcome);
  rig->Run(1.1f);
  EXPECT_TRUE(lands.attacks.empty());
  // The winning guild's share, and each of its fighters' gems by mail.
  expected.wealth += LandWars::winnerWealth;
  expected.gems += 2 * LandWars::fighterGems;
  EXPECT_EQ(Count(), expected) << "after the war";
  // Another attack, with a caravan bought for it, that the guild leaves behind as it dissolves:
  // the caravan's wealth goes with the treasury that paid for it, back to nobody.
  players[0]->Emit("AttackLand", Json::Object({{"landId", 4}}));
  rig->Run();
  ASSERT_EQ(lands.attacks.size(), 1U);
  // Dearer by the land that the guild now holds.
  expected.wealth -= rig->backend->Table("economy").Int("landPay_", 1);
  players[0]->Emit("AddCannon",
                   Json::Object({{"lobbyId", lands.attacks.front().lobbyId}, {"dtype", 1}}));
  rig->Run();
  ASSERT_EQ(lands.attacks.front().supplies.size(), 1U);
  expected.wealth -= rig->backend->Table("economy").Int("CannonPay_", 3);
  ASSERT_EQ(Count(), expected) << "after the second attack";
  expected.wealth -= GuildOf(*players[0])->wealthpoints;
  for (int member : {1, 0}) {
    players[member]->Emit("QuitClan", Json::Object({{"magicWord", "QUIT"}}));
    rig->Run();
  }
  ASSERT_EQ(rig->backend->world.data.Get<GuildBook>().Find(gid), nullptr);
  rig->Skip(std::chrono::days(2));
  rig->Run(1.1f);
  EXPECT_EQ(Count(), expected) << "after the guild dissolved";

  for (const char* kind :
       {"bought", "used", "rare", "pet", "levels", "SynRoll", "Element", "Convert"}) {
    EXPECT_GE(done[kind], 1) << kind;
  }
}

}  // namespace
}  // namespace craterwind::practice
