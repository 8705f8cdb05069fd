// A request that spends or grants, sent twice in one frame as a double tap or a client that sends
// again would: the world comes out of it as it does from the request sent once.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include <gmock/gmock.h>

#include "items/model/inventory.h"
#include "items/model/rebate.h"
#include "practice/features/chat.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "practice/items/shop.h"
#include "practice/repeats.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/rewards.h"
#include "practice/social/social_world.h"
#include "session/guild_ranks.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using items::Kind;
using net::Json;

// A practice world with two players in its town.
struct Town {
  explicit Town(net::Transport transport, BackendOptions options = {})
      : rig(std::move(options), transport) {}

  Items& Stock() { return rig.backend->Get<Items>(); }
  Bag& BagOf(WirePlayer& player) { return Stock().BagOf(player.character); }
  int Give(WirePlayer& player, Kind kind, int id, int quantity = 1) {
    items::Item item = Stock().Make(kind, id, quantity);
    item.Bound = items::tradable;
    const int slot = BagOf(player).Add(item);
    if (slot == 0) ADD_FAILURE() << "no room";
    return slot;
  }

  // Every character and the world's own records, without the times at which they were written,
  // which two worlds need not share to the second, and without the record of the last requests,
  // which the copy of one marks.
  Json Everything() {
    Json characters = Json::Array();
    for (Character& character : rig.backend->world.characters) {
      if (character.accountId == 0) continue;  // the townsfolk, whom no request here reaches
      characters.Push(Json(character).Set("data", character.data.ToJson()));
    }
    return Untimed(
        Json::Object({{"characters", characters}, {"world", rig.backend->world.data.ToJson()}}));
  }

  static Json Untimed(const Json& json) {
    static const std::set<std::string, std::less<>> times{"sent", "posted", "expires", "log",
                                                          std::string(DoneRequests::section)};
    if (json.IsArray()) {
      Json array = Json::Array();
      for (const Json& item : json.Items()) array.Push(Untimed(item));
      return array;
    }
    if (!json.IsObject()) return json;
    // In the order of their keys, which a world read back from its database need not keep.
    std::vector<std::size_t> order(json.Keys().size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {},
                      [&](std::size_t i) -> const std::string& { return json.Keys()[i]; });
    Json object = Json::Object();
    for (const std::size_t i : order) {
      if (!times.contains(json.Keys()[i])) object.Set(json.Keys()[i], Untimed(json.Items()[i]));
    }
    return object;
  }

  // Where two records differ, by path, for a message that shows what changed twice.
  static std::vector<std::string> Differences(const Json& a, const Json& b,
                                              const std::string& path = "") {
    if (a.IsObject() && b.IsObject() && a.Keys() == b.Keys()) {
      std::vector<std::string> all;
      for (std::size_t i = 0; i < a.Keys().size(); ++i) {
        for (std::string& one : Differences(a.Items()[i], b.Items()[i], path + "/" + a.Keys()[i]))
          all.push_back(std::move(one));
      }
      return all;
    }
    if (a.IsArray() && b.IsArray() && a.Items().size() == b.Items().size()) {
      std::vector<std::string> all;
      for (std::size_t i = 0; i < a.Items().size(); ++i) {
        for (std::string& one :
             Differences(a.Items()[i], b.Items()[i], fmt::format("{}/{}", path, i)))
          all.push_back(std::move(one));
      }
      return all;
    }
    if (a == b) return {};
    return {fmt::format("{}: {} then {}", path, a.Dump(), b.Dump())};
  }

  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
};

// Adaline with Bo among her friends, named for a removal.
Json Befriended(Town& town) {
  town.ada.character.data.Get<FriendList>().ids = {town.bo.character.id};
  return Json::Object({{"charId", town.bo.character.Cid()}});
}

struct Twice {
  std::string_view event;
  // Readies the town for Adaline's request and gives its payload.
  std::function<Json(Town&)> ready;
  // Whether its copy in a later read can tell from what it finds that it is one: an egg hatched
  // from a stack leaves just what the next egg's hatching finds, and is answered as that is.
  bool toldLater = true;
};

Json Purchase(Town& town, Kind kind, int id) {
  const auto& shop = town.rig.backend->Get<Shop>();
  for (int page = 0; page < 15; ++page) {
    for (int row = 1; const auto& article : shop.Page(page)) {
      if (article.item.TypeClass == kind && article.item.EquipmenId == id) {
        return Json::Object({{"InventoryType", page}, {"InventoryId", row}, {"QuantityItem", 0}});
      }
      ++row;
    }
  }
  ADD_FAILURE() << "nothing sells that";
  return {};
}

Json Rich(Town& town) {
  for (WirePlayer* player : {&town.ada, &town.bo}) {
    player->character.wallet = {.gem = 5'000, .coin = 50'000, .Polygon = 100, .Trumphet = 5};
  }
  return Json::Object();
}

Json InBag(Town& town, Kind kind, int id, int quantity) {
  Rich(town);
  const int slot = town.Give(town.ada, kind, id, quantity);
  return Json::Object({{"TypeClassx", items::Number(kind)}, {"EID", id}, {"SlotId", slot}});
}

// A forged ring in Adaline's bag, and a plain one of its kind on her finger.
Json WornTwice(Town& town) {
  const Json data = InBag(town, Kind::Ring, 3, 1);
  town.BagOf(town.ada).Slot(data.Int("SlotId")).level = 2;
  items::Item& worn = town.BagOf(town.ada).worn[Kind::Ring];
  worn = town.Stock().Make(Kind::Ring, 3);
  worn.Equip = 1;
  return data;
}

// Adaline's rewards of the day, which no new day empties while the test runs.
RewardBook& Today(Town& town) {
  RewardBook& book = town.ada.character.data.Get<RewardBook>();
  book.day = std::numeric_limits<int>::max();
  for (std::vector<int>* counts : {&book.dailyDeeds, &book.guildDeeds, &book.deeds}) {
    counts->assign(deedCount, 0);
  }
  return book;
}

// Adaline leads a guild that Bo has joined.
Json Guilded(Town& town) {
  Rich(town);
  town.ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  town.rig.Run();
  town.bo.Emit("ApplyGuild", Json::Object({{"GuildId", town.ada.character.guildId}}));
  town.rig.Run();
  town.ada.Emit("ApplyAccept", Json::Object({{"cidg", town.bo.character.Cid()}}));
  town.rig.Run();
  EXPECT_EQ(town.bo.character.guildId, town.ada.character.guildId);
  return Json::Object({{"CharId", town.bo.character.Cid()}});
}

// `founder` has founded a guild that `applicant` has applied to; the acceptance's payload.
Json Applied(Town& town, WirePlayer& founder, WirePlayer& applicant) {
  Rich(town);
  founder.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  town.rig.Run();
  applicant.Emit("ApplyGuild", Json::Object({{"GuildId", founder.character.guildId}}));
  town.rig.Run();
  return Json::Object({{"cidg", applicant.character.Cid()}});
}

// Adaline is an officer of Bo's guild, who may step down.
Json Officer(Town& town) {
  town.bo.Emit("ApplyAccept", Applied(town, town.bo, town.ada));
  town.rig.Run();
  town.bo.Emit("PromoteMember", Json::Object({{"CharId", town.ada.character.Cid()}}));
  town.rig.Run();
  EXPECT_GT(town.ada.character.guildPos, session::guild::recruit);
  return Json::Object({{"magicWord", "RESIGN"}});
}

// Adaline leads a guild with the wealth for a war, a raid and its caravans; the land's payload.
Json AtWar(Town& town) {
  Rich(town);
  town.ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  town.rig.Run();
  town.rig.backend->world.data.Get<GuildBook>().Find(town.ada.character.guildId)->wealthpoints =
      10'000;
  return Json::Object({{"landId", 1}});  // of the seeded Sky Foxes
}

// A caravan for the war that Adaline's guild has opened.
Json Caravan(Town& town) {
  town.ada.Emit("AttackLand", AtWar(town));
  town.rig.Run();
  const auto& attacks = town.rig.backend->world.data.Get<LandBook>().attacks;
  EXPECT_EQ(attacks.size(), 1U);
  return Json::Object({{"lobbyId", attacks.empty() ? "" : attacks.front().lobbyId}, {"dtype", 1}});
}

// A sword of Adaline's on the anvil, with `stone` (as many as `holders` name) beside it, under the
// keys of one holder ("") or of the numbered ones ("1" to "4").
Json AtTheAnvil(Town& town, int stone, std::initializer_list<std::string_view> holders,
                int quantity = 4) {
  Rich(town);
  const int sword = town.Give(town.ada, Kind::Weapon, 3);
  const int stones = town.Give(town.ada, Kind::Material, stone, quantity);
  Json data = Json::Object({{"ETypeClass", items::Number(Kind::Weapon)},
                            {"EEquip", 0},
                            {"ESlot", sword},
                            {"EIDx", 3},
                            {"Elevel", 0}});
  for (const std::string_view n : holders) {
    data.Set(fmt::format("FTypeClass{}", n), items::Number(Kind::Material))
        .Set(fmt::format("FSlot{}", n), stones)
        .Set(fmt::format("FIDx{}", n), stone)
        .Set(fmt::format("Flevel{}", n), town.BagOf(town.ada).Slot(stones).CombineLvl);
  }
  return data;
}

const Twice rows[] = {
    // Its stones all go into the first: a copy that comes late finds none, and one of a failed
    // forge would not forge again.
    {"Forge", [](Town& town) { return AtTheAnvil(town, 1, {"1", "2"}, 2); }},
    {"Fusion", [](Town& town) { return AtTheAnvil(town, 1, {"1", "2", "3", "4"}); }},
    {"SynRoll", [](Town& town) { return AtTheAnvil(town, 6, {""}); }},
    {"EnergyUpgrade", [](Town& town) { return AtTheAnvil(town, 11, {""}).Set("FQty", 2); }},
    {"Element", [](Town& town) { return AtTheAnvil(town, 16, {""}); }},
    {"Convert",
     [](Town& town) {
       Rich(town);
       const int forged = town.Give(town.ada, Kind::Weapon, 3);
       const int plain = town.Give(town.ada, Kind::Weapon, 3);
       town.BagOf(town.ada).Slot(forged).level = 3;
       Json data = Json::Object();
       for (const auto& [n, slot] : {std::pair{1, forged}, {2, plain}}) {
         data.Set(fmt::format("ETypeClass{}", n), items::Number(Kind::Weapon))
             .Set(fmt::format("EEquip{}", n), 0)
             .Set(fmt::format("ESlot{}", n), slot)
             .Set(fmt::format("EIDx{}", n), 3);
       }
       return data;
     }},
    {"BuyEquipment", [](Town& town) { return Rich(town), Purchase(town, Kind::Weapon, 3); }},
    {"BuyCoin", [](Town& town) { return Rich(town), Json::Object({{"productId", 0}}); }},
    {"UpgradeBag", Rich},
    {"OpenKChest", [](Town& town) { return InBag(town, Kind::Chest, 1, 3); }},
    {"HatchEgg", [](Town& town) { return InBag(town, Kind::Egg, 1, 1); }},
    {"HatchEgg", [](Town& town) { return InBag(town, Kind::Egg, 1, 2); }, false},
    {"Equip", [](Town& town) { return InBag(town, Kind::Ring, 3, 1); }},
    // Over a second of the ring, which the change leaves where the first lay.
    {"Equip", WornTwice},
    {"UnEquip",
     [](Town& town) {
       const items::Item& worn = town.BagOf(town.ada).worn[Kind::Weapon];
       EXPECT_TRUE(worn.Worn());
       return Json(items::ItemInfo{Kind::Weapon, worn.EquipmenId, 0});
     }},
    {"CupToggle", [](Town&) { return Json::Object(); }},
    {"CapeToggle", [](Town&) { return Json::Object(); }},
    {"DeleteItem",
     [](Town& town) {
       const Json named = InBag(town, Kind::Weapon, 3, 1);
       return Json::Object({{"InventoryType", named.At("TypeClassx")},
                            {"InventoryId", named.At("EID")},
                            {"SlotNumber", named.At("SlotId")}});
     }},
    {"MountUnlock",
     [](Town& town) {
       Rich(town);
       town.BagOf(town.ada).mounts.clear();
       return Json::Object({{"MountId", 1}, {"Loaded", 0}});
     }},
    {"BuyBattleItem",
     [](Town& town) { return Rich(town), Json::Object({{"id", 2}, {"slot", 1}}); }},
    {"CreateClan",
     [](Town& town) { return Rich(town), Json::Object({{"NameGuild", "Comet Owls"}}); }},
    {"PromoteMember", Guilded},
    {"KickMember", Guilded},
    {"DemoteMember",
     [](Town& town) {
       const Json data = Guilded(town);
       town.bo.character.guildPos = 5;
       return data;
     }},
    {"NewLeadernClan",
     [](Town& town) {
       Guilded(town);
       return Json::Object({{"magicWord", "LEADERSHIP"}, {"cid", town.bo.character.Cid()}});
     }},
    {"QuitClan",
     [](Town& town) {
       // Bo leads, and Adaline is the one who leaves.
       Rich(town);
       town.bo.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
       town.rig.Run();
       town.ada.Emit("ApplyGuild", Json::Object({{"GuildId", town.bo.character.guildId}}));
       town.rig.Run();
       town.bo.Emit("ApplyAccept", Json::Object({{"cidg", town.ada.character.Cid()}}));
       town.rig.Run();
       EXPECT_EQ(town.ada.character.guildId, town.bo.character.guildId);
       return Json::Object({{"magicWord", "QUIT"}});
     }},
    {"ApplyAccept", [](Town& town) { return Applied(town, town.ada, town.bo); }},
    {"ResignClan", Officer},
    {"Donate",
     [](Town& town) { return Guilded(town), Json::Object({{"gems", 10}, {"DataUps", 0}}); }},
    {"BuyAuction",
     [](Town& town) {
       Rich(town);
       const int slot = town.Give(town.bo, Kind::Weapon, 3);
       town.bo.Emit("PostAsset", Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 100}}));
       town.rig.Run();
       const auto& listings = town.rig.backend->Get<Market>().Listings();
       EXPECT_EQ(listings.size(), 1u);
       return Json::Object({{"IdList", listings.empty() ? "" : listings.front().id}});
     }},
    {"PostAsset",
     [](Town& town) {
       Rich(town);
       const int slot = town.Give(town.ada, Kind::Weapon, 3);
       return Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 100}});
     }},
    {"CancelAuction",
     [](Town& town) {
       Rich(town);
       const int slot = town.Give(town.ada, Kind::Weapon, 3);
       town.ada.Emit("PostAsset", Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 100}}));
       town.rig.Run();
       const auto& listings = town.rig.backend->Get<Market>().Listings();
       EXPECT_EQ(listings.size(), 1u);
       return Json::Object({{"IdList", listings.empty() ? "" : listings.front().id}});
     }},
    {"ClaimInbox",
     [](Town& town) {
       const std::string id = town.rig.backend->Get<Mail>().Send(
           town.ada.character, MailKind::SystemGift, {.currency = MailPrize::Coin, .amount = 500});
       return Json::Object(
           {{"IdList", id}, {"ActionType", static_cast<int>(MailKind::SystemGift)}});
     }},
    {"FeedMount",
     [](Town& town) {
       Rich(town);
       town.BagOf(town.ada).mounts = {1};
       const int slot = town.Give(town.ada, Kind::MountFood, 1, 5);
       return Json::Object({{"PetID", 1},
                            {"FTypeClass", items::Number(Kind::MountFood)},
                            {"FID", 1},
                            {"FSlot", slot},
                            {"FQty", 1},
                            {"Loaded", 1}});
     }},
    {"FeedPet",
     [](Town& town) {
       Rich(town);
       const int pet = town.rig.backend->Get<PetCorner>().Adopt(town.ada.character, 2);
       const int slot = town.Give(town.ada, Kind::PetFood, 1, 5);
       return Json::Object({{"PetID", pet},
                            {"FTypeClass", items::Number(Kind::PetFood)},
                            {"FID", 1},
                            {"FSlot", slot},
                            {"FQty", 1},
                            {"Loaded", 1}});
     }},
    {"PetDispose",
     [](Town& town) {
       const int pet = town.rig.backend->Get<PetCorner>().Adopt(town.ada.character, 2);
       return Json::Object({{"PetSlotID", pet}, {"PetId", 2}, {"Loaded", 1}});
     }},
    {"ClaimReward", [](Town& town) { return Rich(town), Json::Object({{"rId", 1}}); }},
    {"ClaimTask",
     [](Town& town) {
       // The first task of the day's list: one battle fought.
       RewardBook& book = Today(town);
       book.dailyDeeds.at(static_cast<int>(Deed::Fought)) = 1;
       return Json::Object({{"listId", 1}, {"taskType", 0}});
     }},
    {"ClaimDaily",
     [](Town& town) {
       Today(town).claimedTasks = {0, 1, 2};
       return Json::Object({{"listId", 1}});
     }},
    {"ClaimLevelReward",
     [](Town& town) {
       town.ada.character.level = 10;
       return Json::Object({{"rId", 1}});
     }},
    {"LevelUpReward",
     [](Town& town) {
       town.ada.character.level = 5;
       return Json::Object();
     }},
    {"SendChat",
     [](Town& town) {
       Rich(town);
       return Json::Object(
           {{"message", "Hello all"}, {"messageType", static_cast<int>(Chat::Channel::World)}});
     }},
    {"SendDivorce",
     [](Town& town) {
       Rich(town);
       town.ada.character.partnerCid = town.bo.character.Cid();
       town.bo.character.partnerCid = town.ada.character.Cid();
       return Json::Object();
     }},
    {"ChangeName", [](Town&) { return Json::Object({{"cname", "Adalinda"}}); }},
    {"AddFriend", [](Town& town) { return Json::Object({{"charId", town.bo.character.Cid()}}); }},
    {"DellFriend", Befriended},
    {"DellFriendList", Befriended},
    {"AttackLand", AtWar},
    {"CreateAttack", AtWar},
    {"AddCannon", Caravan},
    {"AcceptProposal",
     [](Town& town) {
       Rich(town);
       town.bo.Emit("SendProposal", Json::Object({{"charId", town.ada.character.Cid()}}));
       return Json::Object({{"charId", town.bo.character.Cid()}});
     }},
};

// What tells a player that a request was refused: seen after the first copy's success, it says that
// what was just done failed.
bool Refusal(const std::pair<std::string, Json>& heard) {
  static const std::set<std::string, std::less<>> refusals{
      "DataNotCorrect", "NotValid",     "AuctionNotAvailble", "CoinError",       "FundsError",
      "NoSLot",         "GuildDeny",    "DuplicateGuild",     "GuildNoSlot",     "UnAuthorized",
      "NoSlotOffice",   "GuildError",   "NeedMoreWealth",     "GuildlevelError", "ShopError",
      "ErrorChat",      "ErrorName",    "FundsErrorMount",    "FullEvolution",   "NothingToChange",
      "NoBag",          "ConquestError"};
  const auto& [event, data] = heard;
  // A raid's answer tells in its text whether it opened.
  if (event == "CreatedAttack") {
    return !data.Text("MiliText").starts_with("The caravan raid is open");
  }
  // A notice of the colour of success is an answer, as a divorce's is.
  if (event == "ErrorData") {
    int color = 0;
    if (data.IsObject()) net::Fill(color, data.Find("Color"));
    return color != 1;
  }
  return refusals.contains(event);
}

class TwiceAtOnce : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(TwiceAtOnce);

TEST_P(TwiceAtOnce, ARequestSentTwiceInOneFrameIsDoneOnce) {
  for (const Twice& row : rows) {
    SCOPED_TRACE(row.event);
    std::vector<Json> after;
    for (const int times : {1, 2}) {
      // Audited: a copy that changed what its request never reached would be lost on disk.
      Town town(GetParam(), {.auditWorld = true});
      const Json data = row.ready(town);
      town.rig.Run();
      const Json before = town.Everything();
      town.ada.Heard();
      for (const char* event : {"ShopError", "ErrorChat", "ErrorName", "FundsErrorMount",
                                "FullEvolution", "NothingToChange", "NoBag"}) {
        town.ada.Listen(event);
      }
      const std::size_t earlier = town.ada.transcript.size();
      // The same draws in either town, for what a chest holds.
      town.rig.runtime.Rng() = Random(7);
      for (int sent = 0; sent < times; ++sent) town.ada.Emit(row.event, data);
      town.rig.Run();
      after.push_back(town.Everything());
      // Neither copy is refused: the second is answered as the first was, or with how things are.
      for (std::size_t i = earlier; i < town.ada.transcript.size(); ++i) {
        const auto& heard = town.ada.transcript[i];
        EXPECT_FALSE(Refusal(heard))
            << times << " sent, heard " << heard.first << " " << heard.second.Dump();
      }
      // Done at all, or the row shows nothing.
      EXPECT_THAT(Town::Differences(before, after.back()), testing::Not(testing::IsEmpty()));
    }
    EXPECT_THAT(Town::Differences(after[0], after[1]), testing::IsEmpty());
  }
}

// The readied requests of the wedding, the pet corner, land wars, raids and tasks, with one value
// at a time of the wrong type or beyond every range: each is answered, and none changes anything.
// In memory only: the handlers are the same over sockets.
TEST(GarbledReadiedRequests, AreAnsweredAndChangeNothing) {
  const std::set<std::string_view> swept{"AcceptProposal", "FeedPet",      "PetDispose",
                                         "AttackLand",     "CreateAttack", "AddCannon",
                                         "ClaimTask",      "ClaimDaily",   "ClaimReward"};
  const Json garbage[] = {Json("garbled"), Json::Object({{"x", 1}}), Json(1e300),
                          Json(-99999999999.0), Json()};
  for (const Twice& row : rows) {
    if (!swept.contains(row.event)) continue;
    Town probe(net::Transport::Memory);
    const Json readied = row.ready(probe);
    for (const std::string& name : readied.Keys()) {
      // The screen's own flag, which shapes only the answer.
      if (name == "Loaded") continue;
      for (const Json& value : garbage) {
        Town town(net::Transport::Memory, {.auditWorld = true});
        Json data = row.ready(town);
        data.Set(name, value);
        SCOPED_TRACE(fmt::format("{} {}", row.event, data.Dump()));
        town.rig.Run();
        // Refused for want of every value, it stores the records that any read of them does.
        town.ada.Emit(row.event, Json::Object());
        town.rig.Run();
        const Json before = town.Everything();
        for (const char* event :
             {"FundsErrorMount", "PetOpen", "ClaimSuccess", "ClaimDailySuccess", "Claimed",
              "GetTaskInfo", "GetRewardInfo", "MRewardReset", "Conquest", "ConquestError",
              "ConquestMilitary", "CreatedAttack", "AttackList", "NoAttackList", "NoLobby",
              "OpenCannon", "GetCaravanData", "WarRoom", "loadWar"}) {
          town.ada.Listen(event);
        }
        const std::size_t earlier = town.ada.transcript.size();
        town.ada.Emit(row.event, data);
        town.rig.Run();
        EXPECT_GT(town.ada.transcript.size(), earlier) << "unanswered";
        EXPECT_THAT(Town::Differences(before, town.Everything()), testing::IsEmpty());
      }
    }
  }
}

// The copy of a request whose changes could not be saved is not told that it was done: it is a
// request of its own, and while the disk is full it is refused as the first copy was.
TEST_P(TwiceAtOnce, TheCopyOfARequestThatCouldNotBeSavedIsARequestOfItsOwn) {
  const test::TempFolder folder;
  test::FullDisk disk;
  int world = 0;
  for (const Twice& row : rows) {
    SCOPED_TRACE(row.event);
    disk.Empty();
    Town town(GetParam(), {.worldFile = folder.Path(fmt::format("{}.db", world++))});
    const Json data = row.ready(town);
    // Long enough for what the row gave without a request to be saved.
    town.rig.Run(1.1f);
    const Json before = town.Everything();
    town.ada.Heard();
    town.ada.Listen("ErrorChat");
    const std::size_t earlier = town.ada.transcript.size();

    disk.Fill();
    town.ada.Emit(row.event, data);
    town.ada.Emit(row.event, data);
    town.rig.Run();
    int unsaved = 0;
    for (std::size_t i = earlier; i < town.ada.transcript.size(); ++i) {
      // The notice, beside which a feature's own refusal may say so again.
      const auto& [event, heard] = town.ada.transcript[i];
      unsaved +=
          event == "ErrorData" && heard.Dump().find("could not be saved") != std::string::npos;
    }
    // The copy's own changes could not be saved either: nothing that the first copy left beside
    // the world, as a chat line's pause or the proposal that its answer takes, stands in its way.
    EXPECT_EQ(unsaved, 2);
    EXPECT_THAT(Town::Differences(before, town.Everything()), testing::IsEmpty());
  }
}

// A weapon whose rebate fills several stacks, deleted twice at once on a link that breaks behind
// the second: deleted once, each of its stones in the bag, and all of it there when the backend
// is killed with the answers out and started again on what it left.
TEST_P(TwiceAtOnce, ARebateInSeveralStacksIsPaidOnceAndOutlivesAKill) {
  const test::TempFolder folder;
  const std::string file = folder.Path("world.db");
  const std::string killed = folder.Path("killed.db");
  const auto stones = [](Bag& bag) {
    int count = 0;
    for (const items::Item& item : bag.slots)
      count += item.TypeClass == Kind::Material ? item.Quantity : 0;
    return count;
  };
  int rebate = 0;    // the stones in the bag once it is paid
  long weapons = 0;  // of the bag, besides the one deleted
  {
    Town town(GetParam(), {.worldFile = file, .auditWorld = true});
    weapons = std::ranges::count(town.BagOf(town.ada).slots, Kind::Weapon, &items::Item::TypeClass);
    const int slot = town.Give(town.ada, Kind::Weapon, 3);
    items::Item& weapon = town.BagOf(town.ada).Slot(slot);
    while (items::RebateFor(town.Stock().Config(), weapon).stones.Quantity <=
           2 * Bag::mostInStack) {
      weapon.EnergyExp = weapon.EnergyExp * 2 + 1000;
    }
    rebate = stones(town.BagOf(town.ada)) +
             items::RebateFor(town.Stock().Config(), weapon).stones.Quantity;
    town.rig.Run(1.1f);
    const Json data = Json::Object(
        {{"InventoryType", items::Number(Kind::Weapon)}, {"InventoryId", 3}, {"SlotNumber", slot}});
    Character& ada = town.ada.character;
    town.ada.Emit("DeleteItem", data);
    town.ada.Emit("DeleteItem", data);
    town.ada.Hang();
    town.rig.Run();
    Bag& bag = town.Stock().BagOf(ada);
    EXPECT_NE(bag.Slot(slot).TypeClass, Kind::Weapon);
    EXPECT_EQ(stones(bag), rebate);
    for (const char* suffix : {"", "-wal"}) {
      if (std::filesystem::exists(file + suffix)) {
        std::filesystem::copy_file(file + suffix, killed + suffix);
      }
    }
  }
  WireRig again({.worldFile = killed, .auditWorld = true}, GetParam());
  Character* ada = again.backend->world.FindCharacterNamed("Adaline");
  ASSERT_NE(ada, nullptr);
  Bag& bag = again.backend->Get<Items>().BagOf(*ada);
  EXPECT_EQ(stones(bag), rebate);
  EXPECT_EQ(std::ranges::count(bag.slots, Kind::Weapon, &items::Item::TypeClass), weapons);
}

// What a copy in a later read, or after a restart, is answered as the first for.
const std::set<std::string_view> doneOnce{
    "ClaimReward", "ClaimTask",      "ClaimDaily",    "ClaimLevelReward", "ClaimInbox",
    "BuyAuction",  "PostAsset",      "CancelAuction", "CreateClan",       "ApplyAccept",
    "KickMember",  "NewLeadernClan", "QuitClan",      "ResignClan",       "AddFriend",
    "DellFriend",  "DellFriendList", "ChangeName",    "SendDivorce",      "AcceptProposal",
    "Equip",       "UnEquip",        "DeleteItem",    "HatchEgg",         "Forge",
    "Fusion",      "AttackLand",     "CreateAttack"};

// Over a socket the copy may come in a later read than its first, even after the first's answer.
// A request that could not be meant twice over (a claim, a join, a purchase of one listing) is then
// still done once and answered as the first was. Purchases from the shop may be meant twice, and
// are not among these.
TEST_P(TwiceAtOnce, ACopyInALaterReadOfWhatCannotBeMeantTwiceIsDoneOnce) {
  for (const float pause : {1.0f / 30, 0.5f}) {
    for (const Twice& row : rows) {
      if (!doneOnce.contains(row.event) || !row.toldLater) continue;
      SCOPED_TRACE(fmt::format("{} {} s apart", row.event, pause));
      std::vector<Json> after;
      for (const int times : {1, 2}) {
        Town town(GetParam(), {.auditWorld = true});
        const Json data = row.ready(town);
        town.rig.Run();
        town.ada.Heard();
        for (const char* event : {"ShopError", "ErrorChat", "ErrorName", "FundsErrorMount",
                                  "FullEvolution", "NothingToChange", "NoBag"}) {
          town.ada.Listen(event);
        }
        const std::size_t earlier = town.ada.transcript.size();
        for (int sent = 0; sent < times; ++sent) {
          town.ada.Emit(row.event, data);
          town.rig.Run(pause);
        }
        town.rig.Run();
        after.push_back(town.Everything());
        for (std::size_t i = earlier; i < town.ada.transcript.size(); ++i) {
          const auto& heard = town.ada.transcript[i];
          EXPECT_FALSE(Refusal(heard))
              << times << " sent, heard " << heard.first << " " << heard.second.Dump();
        }
      }
      EXPECT_THAT(Town::Differences(after[0], after[1]), testing::IsEmpty());
    }
  }
}

// A request sent again after a change to what it names, or after its copy, is no copy, however
// like the last one it is: it is refused, or done, as the pieces stand.
struct Meant {
  std::string_view event;
  std::function<Json(Town&)> ready;
  // What comes between the first and the last; the reply that the last must hear.
  std::function<void(Town&, const Json&)> change;
  std::string_view reply;
  std::string_view notice{};  // that it tells, if any
};

const Meant meant[] = {
    // The sword forged is gone when the same forge comes again.
    {"Forge", rows[0].ready,
     [](Town& town, const Json& data) {
       town.ada.Emit("DeleteItem", Json::Object({{"InventoryType", data.At("ETypeClass")},
                                                 {"InventoryId", data.At("EIDx")},
                                                 {"SlotNumber", data.At("ESlot")}}));
     },
     "DataNotCorrect"},
    // The last gem set in the sword, then a battle that pays coins and experience: the same
    // Element, which finds the sword and the gem's slot as the first left them, is refused.
    {"Element", [](Town& town) { return AtTheAnvil(town, 16, {""}, 1); },
     [](Town& town, const Json&) {
       town.ada.character.Earn(&Wallet::coin, 120);
       town.ada.character.GainExperience(40);
     },
     "DataNotCorrect"},
    // The forged ring put on, its copy answered: the plain one is put on again when it is asked.
    {"Equip", WornTwice, [](Town& town, const Json& data) { town.ada.Emit("Equip", data); },
     "UpdateEquip"},
    // The war over, another guild attacks the land: the same attack asked again is refused.
    {"AttackLand", AtWar,
     [](Town& town, const Json& data) {
       town.rig.backend->world.data.Get<LandBook>().attacks.clear();
       town.bo.Emit("CreateClan", Json::Object({{"NameGuild", "Night Herons"}}));
       town.rig.Run();
       town.rig.backend->world.data.Get<GuildBook>().Find(town.bo.character.guildId)->wealthpoints =
           10'000;
       town.bo.Emit("AttackLand", data);
     },
     "ConquestError", "That land is under attack already"},
    // Two eggs of one dragon, the first hatched: the next egg is kept, and the player told why.
    {"HatchEgg", [](Town& town) { return InBag(town, Kind::Egg, 1, 2); }, [](Town&, const Json&) {},
     "ErrorData", "You already have this dragon!"},
};

TEST_P(TwiceAtOnce, ARequestMeantAgainAfterAChangeIsNoCopy) {
  for (const Meant& row : meant) {
    SCOPED_TRACE(row.event);
    Town town(GetParam(), {.auditWorld = true});
    town.ada.Listen("UpdateEquip");
    const Json data = row.ready(town);
    town.rig.Run();
    town.ada.Emit(row.event, data);
    town.rig.Run();
    row.change(town, data);
    town.rig.Run();
    town.ada.Heard();
    town.ada.Emit(row.event, data);
    town.rig.Run();
    EXPECT_THAT(town.ada.Heard(), testing::Contains(row.reply));
    if (!row.notice.empty()) {
      EXPECT_EQ(town.ada.Last(row.reply).Text("Error"), row.notice);
    }
  }
}

// The backend killed with a first copy answered, and started again on what it left: the copy that
// comes then is answered as the first too, and changes nothing.
TEST_P(TwiceAtOnce, ACopyAfterAKillAndARestartIsDoneOnce) {
  const test::TempFolder folder;
  int world = 0;
  for (const Twice& row : rows) {
    if (!doneOnce.contains(row.event) || !row.toldLater) continue;
    SCOPED_TRACE(row.event);
    const std::string file = folder.Path(fmt::format("{}.db", world));
    const std::string killed = folder.Path(fmt::format("{}-killed.db", world++));
    Json data;
    int id = 0;
    {
      Town town(GetParam(), {.worldFile = file});
      id = town.ada.character.id;
      data = row.ready(town);
      town.rig.Run(1.1f);
      town.ada.Emit(row.event, data);
      town.rig.Run();
      for (const char* suffix : {"", "-wal"}) {
        if (std::filesystem::exists(file + suffix)) {
          std::filesystem::copy_file(file + suffix, killed + suffix);
        }
      }
    }
    WireRig again({.worldFile = killed, .auditWorld = true}, GetParam());
    auto& characters = again.backend->world.characters;
    const auto ada = std::ranges::find(characters, id, &Character::id);
    ASSERT_NE(ada, characters.end());
    WirePlayer player(again, *ada);
    for (const char* event : {"ShopError", "ErrorName", "NoBag"}) player.Listen(event);
    const auto everything = [&] {
      Json characters = Json::Array();
      for (Character& character : again.backend->world.characters) {
        if (character.accountId == 0) continue;
        characters.Push(Json(character).Set("data", character.data.ToJson()));
      }
      return Town::Untimed(Json::Object(
          {{"characters", characters}, {"world", again.backend->world.data.ToJson()}}));
    };
    const Json before = everything();
    player.Emit(row.event, data);
    again.Run();
    for (const auto& heard : player.transcript) {
      EXPECT_FALSE(Refusal(heard)) << "heard " << heard.first << " " << heard.second.Dump();
    }
    EXPECT_THAT(Town::Differences(before, everything()), testing::IsEmpty());
  }
}

// Another player's request that the disk refused puts back only its own changes, and the copy of
// one kept before it is still that copy.
TEST_P(TwiceAtOnce, ACopyOutlivesAnotherRequestPutBack) {
  const test::TempFolder folder;
  test::FullDisk disk;
  Town town(GetParam(), {.worldFile = folder.Path("world.db")});
  const Json data = InBag(town, Kind::Ring, 3, 1);
  town.rig.Run(1.1f);
  town.ada.Emit("Equip", data);
  town.rig.Run();
  disk.Fill();
  town.bo.Emit("ChangeName", Json::Object({{"cname", "Bolivar"}}));
  town.rig.Run();
  ASSERT_GT(disk.Refused(), 0);
  disk.Empty();
  town.ada.Heard();
  town.ada.Emit("Equip", data);
  town.rig.Run();
  EXPECT_THAT(town.ada.Heard(), testing::ElementsAre("UpdateInventory"));
  EXPECT_EQ(town.BagOf(town.ada).worn[Kind::Ring].EquipmenId, 3);
}

// What a request carries past the keys that its handler reads is kept with the character no more
// than those are: a peer that pads each request up to the largest message would otherwise make its
// character's record, written and compared at every save, as large, and its copy is known still.
TEST_P(TwiceAtOnce, ARequestPaddedOnTheWireIsKeptSmallAndKnownAgain) {
  Town town(GetParam());
  Json data = InBag(town, Kind::Ring, 3, 1);
  data.Set("padding", std::string(1 << 20, 'z'));
  town.rig.Run(1.1f);
  for (const char* event : {"Forge", "Equip"}) town.ada.Emit(event, data);
  town.rig.Run();
  town.ada.Heard();
  town.ada.Emit("Equip", data);
  town.rig.Run();
  EXPECT_THAT(town.ada.Heard(), testing::ElementsAre("UpdateInventory"));
  EXPECT_EQ(town.BagOf(town.ada).worn[Kind::Ring].EquipmenId, 3);
  constexpr std::size_t small = 4096;
  EXPECT_LT(town.ada.character.data.ToJson().At(DoneRequests::section).Dump().size(), small);
}

}  // namespace
}  // namespace craterwind::practice
