// The real craterwind-practice, killed at random moments while players work at the smithy, buy
// from the shop, keep pets and mounts, claim rewards, tasks and level gifts, withdraw listings,
// claim their mail, and run guilds: upgrades, flags, ranks, kicks and leaves. After each kill the
// wallet and the bag that a player last heard of are the ones in the world, unless its last
// request is still unanswered; and with every answer in, each guild is as its hall last said.
//
// Each request is followed by a read of the bag and of the look, whose answer comes after the
// request's own: so a player knows which of its requests were answered without knowing what each
// answers, and what it heard last is what the backend had when it answered. Then it reads its
// mailbox, where rewards, claims and withdrawn listings send what they pay.
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "net/curl/curl_client.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/items/bag.h"
#include "practice/items/pet_corner.h"
#include "practice/items/stable.h"
#include "practice/launcher.h"
#include "practice/saved_world.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/rewards.h"
#include "practice/social/social_world.h"
#include "session/guild_ranks.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using namespace std::chrono_literals;
using practice::Character;
using Json = net::Json;

constexpr int players = 3;
// CRATERWIND_KILLS asks for more, for a longer run by hand.
const int kills = [] {
  const char* asked = std::getenv("CRATERWIND_KILLS");
  return asked != nullptr ? std::max(1, std::atoi(asked)) : 4;
}();
// The kinds of item that the requests below use.
constexpr int weapon = 1, egg = 13, stone = 17, mountFood = 18, petFood = 19, chest = 20;
// Of an item, what a bag's answer and the world must agree on.
constexpr std::array itemFields{"TypeClass", "EquipmenId", "Quantity", "Bound",     "Equip",
                                "level",     "EnergyLvl",  "Element",  "CombineLvl"};

template <class Section>
Section Stored(const practice::FeatureData& data) {
  Section section{};
  const Json all = data.ToJson();
  net::Fill(section, all.Find(Section::section));
  return section;
}

// The last hall that any player heard of each guild, by its id.
using Halls = std::map<std::string, Json>;
// What the hall says of a guild, as the world keeps it.
constexpr std::pair<const char*, int practice::Guild::*> hallFields[]{
    {"wealth", &practice::Guild::wealthpoints},
    {"glevel", &practice::Guild::glevel},
    {"storeLevel", &practice::Guild::storeLevel},
    {"smithyLevel", &practice::Guild::smithyLevel},
    {"trainLevel", &practice::Guild::trainLevel},
    {"iconId", &practice::Guild::iconId},
    {"bgId", &practice::Guild::bgId}};

class Player;
using Payload = std::function<std::optional<Json>(Player&, std::mt19937&)>;
struct Action {
  const char* event;
  Payload payload;
};

class Player : public Tracked {
 public:
  Player(Runtime& runtime, int number, std::vector<std::string>& cids,
         std::vector<std::string>& gids, Halls& halls)
      : runtime(runtime), link(runtime), number(number), cids(cids), gids(gids), halls(halls) {
    link.On("UpdateData", this, [this] { link.Emit("UpdateDataLog"); });
    link.On("CreateCharacter", this, [this] {
      link.Emit("CreateCharacter", Json::Object({{"cname", fmt::format("Smith{}", this->number)},
                                                 {"cgender", practice::male}}));
    });
    link.On("signIn", this, [this](const Json& data) {
      cid = data.Text("playerId");
      this->cids.at(this->number - 1) = cid;
      net::Fill(wallet, &data);
      playing = true;
    });
    link.On("UpdateInfo", this, [this](const Json& data) { net::Fill(wallet, &data); });
    link.On("UpdateInventory", this, [this](const Json& data) { bag = data; });
    link.On("YesGuild", this, [this](const Json& data) {
      this->halls[data.Text("ClanId")] = data;
      hall = data;
      this->gids.at(this->number - 1) = data.Text("ClanId");
    });
    link.On("NoGuildData", this, [this] {
      hall.reset();
      this->gids.at(this->number - 1) = "0";
    });
    link.On("PetOpen", this, [this](const Json& data) { pets = data; });
    link.On("MountOpen", this, [this](const Json& data) { mounts = data; });
    // The last of the reads that follow each request.
    link.On("OpenShoper", this, [this] {
      if (waiting) readMail = true;
    });
  }

  void Enter(const practice::Invitation& chosen, net::WebClient& client) {
    invitation = chosen;
    web = &client;
    playing = false;
    waiting.reset();
    readMail = false;
    bag.reset();
    pets.reset();
    mounts.reset();
    const std::string email = fmt::format("smith{}@guest.invalid", number);
    const std::optional<Json> reply =
        Ask("/google/login",
            {{"rToken", fmt::format("{}.smith-{:0>32}", invitation.guestToken, number)},
             {"rEmail", email}});
    ASSERT_TRUE(reply && reply->Int("code") == 0);
    link.Close();
    link.Connect(
        fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket", invitation.port));
    Wait([&] { return link.Connected(); });
    link.Emit("signIn",
              Json::Object(
                  {{"tempIdentity", reply->Text("tempId")}, {"email", email}, {"dataVersion", 0}}));
    Wait([&] { return playing; });
    // Only the reads, of which the last answers once.
    Send("OpenPet", Json::Object());
    Wait([&] { return readMail; });
    ReadMail();
  }

  // The last read of a request is of the mailbox, which is a web page: it waits for the reads on
  // the socket, as their answers tell that the request has been answered.
  void ReadMail() {
    if (!std::exchange(readMail, false) || !waiting) return;
    const std::optional<Json> rows = Ask("/mail/inbox", {{"cid", cid}});
    if (!rows) {
      readMail = true;  // to be asked again
      return;
    }
    letters.clear();
    for (const Json& row : rows->Items()) letters.insert(row.Text("_id"));
    last = *std::exchange(waiting, std::nullopt);
    if (Heard() != before) ++changed[last];
    ++answers;
  }

  // One request at a time, so that at most one is unanswered when the backend dies.
  void Act(std::mt19937& random, const std::vector<Action>& actions) {
    ReadMail();
    if (!playing || waiting) return;
    const Action& action =
        actions.at(std::uniform_int_distribution<std::size_t>(0, actions.size() - 1)(random));
    const std::optional<Json> payload = action.payload(*this, random);
    if (!payload) return;
    Send(action.event, *payload);
    ++sent[action.event];
  }

  bool Waiting() const { return waiting.has_value(); }
  // What the world holds now, as a change between runs, which the player will not hear of.
  void Told(practice::SavedWorld& world) {
    if (Character* found = cid.empty() ? nullptr : world.FindCharacter(cid)) {
      wallet = found->wallet;
    }
  }

  // The world after a kill must hold what the player last heard, unless its request is
  // unanswered; then it may hold what that request did instead.
  void Check(practice::SavedWorld& world) {
    if (cid.empty()) return;
    Character* found = world.FindCharacter(cid);
    if (found == nullptr) return ADD_FAILURE() << "the character that signed in is gone";
    const std::string mismatch = Mismatch(*found);
    if (!mismatch.empty()) {
      if (waiting) {
        ++unansweredDone;
      } else {
        ADD_FAILURE() << found->name << ": " << mismatch << " (its last request, answered, was "
                      << last << ")";
      }
    }
  }

  // What the next request may use.
  std::vector<int> SlotsOf(int kind) const {
    std::vector<int> slots;
    if (!bag) return slots;
    for (int slot = 1; slot <= bag->Int("BagSlot"); ++slot) {
      if (Field(slot, "Empty") == 0 && Field(slot, "TypeClass") == kind &&
          Field(slot, "Equip") != 1) {
        slots.push_back(slot);
      }
    }
    return slots;
  }
  // What may be posted to the market.
  std::vector<int> Tradable() const {
    std::vector<int> slots;
    for (int slot = 1; bag && slot <= bag->Int("BagSlot"); ++slot) {
      const auto kind = static_cast<items::Kind>(Field(slot, "TypeClass"));
      if (Field(slot, "Empty") == 0 && Field(slot, "Bound") == items::tradable &&
          Field(slot, "Equip") != 1 && practice::MarketCategoryOf(kind)) {
        slots.push_back(slot);
      }
    }
    return slots;
  }
  int Field(int slot, std::string_view name) const {
    const Json* value = bag->Find(fmt::format("Slot{}_{}", slot, name));
    return value != nullptr ? value->AsInt().value_or(0) : 0;
  }
  std::string Other(std::mt19937& random) const {
    const std::string& other = cids.at(std::uniform_int_distribution(0, players - 1)(random));
    return other == cid ? cids.at(number % players) : other;
  }
  const std::string& Cid() const { return cid; }
  int Number() const { return number; }
  // The species in that pet slot, as the corner last said; 0 for none.
  int PetIn(int slot) const {
    const Json* species = pets ? pets->Find(fmt::format("{}_PetId", slot)) : nullptr;
    return species != nullptr ? species->AsInt().value_or(0) : 0;
  }
  // As its last hall said.
  std::string GuildOf(const std::string& member) const {
    const auto found = std::ranges::find(cids, member);
    return found == cids.end() ? "0" : gids.at(found - cids.begin());
  }
  // A web request of this player, with the shared password; nothing when it fails.
  std::optional<Json> Ask(std::string_view path, net::Form form) {
    form.emplace_back("rPassword", invitation.webPassword);
    const auto transfer =
        web->Post(fmt::format("http://127.0.0.1:{}{}", invitation.port, path), form);
    Wait([&] { return transfer->Response() != nullptr; });
    if (transfer->Response()->status != 200) return std::nullopt;
    return Json::Parse(transfer->Response()->body);
  }

  int answers = 0;
  int unansweredDone = 0;  // kills after which an unanswered request had been done
  std::map<std::string, int> sent;
  std::map<std::string, int> changed;  // whose answer brought a new wallet or bag

 private:
  std::string Heard() const {
    std::string heard = Json(wallet).Dump();
    for (const auto* told : {&bag, &hall, &pets, &mounts}) heard += *told ? (*told)->Dump() : "";
    for (const std::string& letter : letters) heard += letter;
    return heard;
  }
  void Send(const std::string& event, const Json& payload) {
    before = Heard();
    link.Emit(event, payload);
    link.Emit("UpdateInventory", Json::Object({{"IdSmithy", 0}}));
    link.Emit("GuildBtn");
    link.Emit("OpenPet");
    link.Emit("OpenMount");
    link.Emit("GetMyData");
    waiting = event;
  }

  std::string Mismatch(const Character& found) const {
    if (!(Json(found.wallet) == Json(wallet))) {
      return fmt::format("the wallet is {}, and it was told {}", Json(found.wallet).Dump(),
                         Json(wallet).Dump());
    }
    if (!bag) return {};
    const auto stored = Stored<practice::Bag>(found.data);
    if (std::ssize(stored.slots) != bag->Int("BagSlot")) {
      return fmt::format("the bag has {} slots, and it was told {}", stored.slots.size(),
                         bag->Int("BagSlot"));
    }
    for (int slot = 1; slot <= std::ssize(stored.slots); ++slot) {
      const items::Item& item = stored.slots.at(slot - 1);
      if (!item.Occupied() && Field(slot, "Empty") != 0) continue;
      const Json fields = item;
      for (const char* field : itemFields) {
        const int kept = fields.Int(field);
        if (kept != Field(slot, field)) {
          return fmt::format("slot {} holds {} {} of {}, and it was told {}", slot, field, kept,
                             Json(item).Dump(), Field(slot, field));
        }
      }
    }
    std::set<std::string> kept;
    for (const auto& letter : Stored<practice::Mailbox>(found.data).letters) kept.insert(letter.id);
    if (kept != letters) {
      return fmt::format("the mailbox holds {} letters, and it was told of {}", kept.size(),
                         letters.size());
    }
    return Mismatch(Stored<practice::PetCorner::Pets>(found.data),
                    Stored<practice::Stable::Mounts>(found.data));
  }
  std::string Mismatch(const practice::PetCorner::Pets& kept,
                       const practice::Stable::Mounts& raised) const {
    const auto told = [](const std::optional<Json>& state, int n, std::string_view field) {
      const Json* value = state->Find(fmt::format("{}_{}", n, field));
      return value != nullptr ? value->AsInt().value_or(-1) : -1;
    };
    for (int slot = 1; pets && slot <= std::ssize(kept.slots); ++slot) {
      const practice::PetCorner::Kept& pet = kept.slots.at(slot - 1);
      if (told(pets, slot, "PetId") != pet.species || told(pets, slot, "Level") != pet.level ||
          told(pets, slot, "Exp") != pet.experience) {
        return fmt::format("pet {} is {}, and it was told {}", slot, Json(pet).Dump(),
                           pets->Dump());
      }
    }
    for (int id = 1; mounts && id < std::ssize(raised.raised); ++id) {
      const practice::Stable::Raised& mount = raised.raised.at(id);
      if (told(mounts, id, "Level") != mount.level || told(mounts, id, "Exp") != mount.experience) {
        return fmt::format("mount {} is {}, and it was told {}", id, Json(mount).Dump(),
                           mounts->Dump());
      }
    }
    return {};
  }

  template <class Done>
  void Wait(Done done) {
    for (auto waited = 0ms; !done(); waited += 5ms) {
      if (waited > 60s) Fail("the practice backend does not answer");
      runtime.Step();
      std::this_thread::sleep_for(5ms);
    }
  }

  Runtime& runtime;
  net::SocketClient link;
  int number;
  practice::Invitation invitation;
  net::WebClient* web = nullptr;
  std::string cid;
  practice::Wallet wallet;
  std::optional<Json> bag;
  std::optional<Json> hall;  // of its guild, or none
  std::optional<Json> pets, mounts;
  std::set<std::string> letters;  // by id
  bool readMail = false;
  std::optional<std::string> waiting;  // the event of the unanswered request
  std::string last;
  std::string before;  // the wallet and bag before the request
  std::vector<std::string>& cids;
  std::vector<std::string>& gids;  // of all players' guilds, "0" for none
  Halls& halls;
  bool playing = false;
};

// The market's categories, each of which is searched for a player's own listings.
std::set<int> Categories() {
  std::set<int> categories;
  for (int kind = 1; kind <= chest; ++kind) {
    if (const auto category = practice::MarketCategoryOf(static_cast<items::Kind>(kind))) {
      categories.insert(*category);
    }
  }
  return categories;
}

int Pick(std::mt19937& random, int first, int last) {
  return std::uniform_int_distribution(first, last)(random);
}
std::optional<int> PickOf(std::mt19937& random, const std::vector<int>& slots) {
  if (slots.empty()) return std::nullopt;
  return slots.at(std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(random));
}

// A weapon on the anvil with stones beside it, under the keys of the named holders.
std::optional<Json> AtTheAnvil(Player& player, std::mt19937& random,
                               std::initializer_list<std::string_view> holders) {
  const auto sword = PickOf(random, player.SlotsOf(weapon));
  const auto stones = PickOf(random, player.SlotsOf(stone));
  if (!sword || !stones) return std::nullopt;
  Json data = Json::Object({{"ETypeClass", weapon},
                            {"EEquip", 0},
                            {"ESlot", *sword},
                            {"EIDx", player.Field(*sword, "EquipmenId")},
                            {"Elevel", player.Field(*sword, "level")},
                            {"FQty", Pick(random, 1, 3)}});
  for (const std::string_view n : holders) {
    data.Set(fmt::format("FTypeClass{}", n), stone)
        .Set(fmt::format("FSlot{}", n), *stones)
        .Set(fmt::format("FIDx{}", n), player.Field(*stones, "EquipmenId"))
        .Set(fmt::format("Flevel{}", n), player.Field(*stones, "CombineLvl"));
  }
  return data;
}

std::optional<Json> Opened(Player& player, std::mt19937& random, int kind) {
  const auto slot = PickOf(random, player.SlotsOf(kind));
  if (!slot) return std::nullopt;
  return Json::Object(
      {{"TypeClassx", kind}, {"EID", player.Field(*slot, "EquipmenId")}, {"SlotId", *slot}});
}

std::optional<Json> Meal(Player& player, std::mt19937& random, int food) {
  const auto slot = PickOf(random, player.SlotsOf(food));
  if (!slot) return std::nullopt;
  return Json::Object({{"PetID", Pick(random, 1, 3)},
                       {"FTypeClass", food},
                       {"FID", player.Field(*slot, "EquipmenId")},
                       {"FSlot", *slot},
                       {"FQty", Pick(random, 1, 2)},
                       {"Loaded", 1}});
}

Json Object(std::initializer_list<std::pair<const std::string, Json>> fields) {
  Json object = Json::Object();
  for (const auto& [key, value] : fields) object.Set(key, value);
  return object;
}

Payload Fixed(Json payload) {
  return [payload](Player&, std::mt19937&) { return payload; };
}
Payload Id(const char* key, int first, int last) {
  return [=](Player&, std::mt19937& random) { return Object({{key, Pick(random, first, last)}}); };
}
Payload Member(const char* key, std::initializer_list<std::pair<const std::string, Json>> more) {
  const Json extra = Object(more);
  return [=](Player& player, std::mt19937& random) {
    Json payload = extra;
    return payload.Set(key, player.Other(random));
  };
}

// The requests, each with what it asks. Many are refused: a guild's rank, a full bag, a request
// that names what is not there.
std::vector<Action> Actions() {
  return {
      {"BuyEquipment",
       [](Player&, std::mt19937& random) {
         // Weapons, stones, food and chests, mostly one of each.
         constexpr std::array pages{0, 7, 7, 8, 8, 9};
         return Object({{"InventoryType", pages.at(Pick(random, 0, pages.size() - 1))},
                        {"InventoryId", Pick(random, 1, 8)},
                        {"QuantityItem", Pick(random, 0, 1)}});
       }},
      {"BuyCoin", Id("productId", 0, 3)},
      {"Forge", [](Player& p, std::mt19937& r) { return AtTheAnvil(p, r, {"1", "2"}); }},
      {"Fusion", [](Player& p, std::mt19937& r) { return AtTheAnvil(p, r, {"1", "2", "3", "4"}); }},
      {"SynRoll", [](Player& p, std::mt19937& r) { return AtTheAnvil(p, r, {""}); }},
      {"EnergyUpgrade", [](Player& p, std::mt19937& r) { return AtTheAnvil(p, r, {""}); }},
      {"Element", [](Player& p, std::mt19937& r) { return AtTheAnvil(p, r, {""}); }},
      {"OpenKChest", [](Player& p, std::mt19937& r) { return Opened(p, r, chest); }},
      {"HatchEgg", [](Player& p, std::mt19937& r) { return Opened(p, r, egg); }},
      {"UpgradeBag", Fixed(Json::Object())},
      {"MountUnlock",
       [](Player&, std::mt19937& random) {
         return Object({{"MountId", Pick(random, 1, 4)}, {"Loaded", 0}});
       }},
      {"FeedMount", [](Player& p, std::mt19937& r) { return Meal(p, r, mountFood); }},
      {"FeedPet", [](Player& p, std::mt19937& r) { return Meal(p, r, petFood); }},
      {"PetSelected",
       [](Player&, std::mt19937& random) {
         return Object({{"PetId", Pick(random, 0, 3)}, {"SelectedId", 1}});
       }},
      {"PetDispose",
       [](Player& player, std::mt19937& random) {
         const int slot = Pick(random, 1, 3);
         return Object({{"PetSlotID", slot}, {"PetId", player.PetIn(slot)}, {"Loaded", 1}});
       }},
      {"MountSelected", Id("MountId", 1, 6)},
      {"ClaimReward", Id("rId", 1, 4)},
      {"ClaimLevelReward", Id("rId", 1, 4)},
      {"ClaimPurchaseReward", Id("rId", 1, 4)},
      {"ClaimSpendReward", Id("rId", 1, 4)},
      {"ClaimTask",
       [](Player&, std::mt19937& random) {
         return Object({{"listId", Pick(random, 0, 2)}, {"taskType", Pick(random, 0, 3)}});
       }},
      {"ClaimDaily", Id("listId", 0, 2)},
      {"LevelUpReward", Fixed(Json::Object())},
      {"CreateClan",
       [](Player& player, std::mt19937&) -> std::optional<Json> {
         // The last player founds none, so that it goes on applying to the others' guilds, and
         // is accepted, raised, lowered, kicked, handed the lead and leaves.
         if (player.Number() == players) return std::nullopt;
         return Object({{"NameGuild", fmt::format("Smiths {}", player.Cid())}});
       }},
      {"ApplyGuild",
       [](Player& player, std::mt19937& random) {
         const std::string other = player.GuildOf(player.Other(random));
         return Object({{"GuildId", other != "0" && Pick(random, 0, 3) != 0
                                        ? other
                                        : std::to_string(Pick(random, 1, 6))}});
       }},
      {"ApplyAccept", Member("cidg", {})},
      {"ApplyReject", Member("cidg", {})},
      {"PromoteMember", Member("CharId", {})},
      {"DemoteMember", Member("CharId", {})},
      {"KickMember", Member("CharId", {})},
      {"NewLeadernClan", Member("cid", {{"magicWord", "LEADERSHIP"}})},
      {"ResignClan", Fixed(Object({{"magicWord", "RESIGN"}}))},
      {"QuitClan", Fixed(Object({{"magicWord", "QUIT"}}))},
      {"Donate",
       [](Player&, std::mt19937& random) {
         return Object({{"gems", Pick(random, 1, 100)}, {"DataUps", 0}});
       }},
      {"UpgradeFacility", Id("UpgradeId", 0, 3)},
      {"UpdateFlagSetting",
       [](Player&, std::mt19937& random) {
         return Object({{"BgId", Pick(random, 0, 4)}, {"IconId", Pick(random, 0, 4)}});
       }},
      // Land wars and caravan raids, paid from the guild's wealth.
      {"AttackLand", Id("landId", 1, 10)},
      {"CreateAttack", Id("landId", 1, 10)},
      {"AddCannon",
       [](Player&, std::mt19937& random) {
         return Object({{"lobbyId", fmt::format("land{}", Pick(random, 1, 6))},
                        {"dtype", Pick(random, 0, 2)}});
       }},
      {"PostAsset",
       [](Player& player, std::mt19937& random) -> std::optional<Json> {
         const auto slot = PickOf(random, player.Tradable());
         if (!slot) return std::nullopt;
         return Object({{"SlotId", *slot}, {"Qty", 1}, {"Price", Pick(random, 10, 300)}});
       }},
      {"CancelAuction",
       [](Player& player, std::mt19937& random) -> std::optional<Json> {
         std::vector<std::string> own;
         for (const int category : Categories()) {
           const std::optional<Json> rows = player.Ask(
               "/market/category", {{"category", std::to_string(category)}, {"rPage", "1"}});
           if (!rows) continue;
           for (const Json& row : rows->Items()) {
             if (row.Text("Owner") == player.Cid()) own.push_back(row.Text("_id"));
           }
         }
         if (own.empty()) return std::nullopt;
         return Object({{"IdList", own.at(std::uniform_int_distribution<std::size_t>(
                                       0, own.size() - 1)(random))}});
       }},
      {"ClaimInbox",
       [](Player& player, std::mt19937&) -> std::optional<Json> {
         const std::optional<Json> rows = player.Ask("/mail/inbox", {{"cid", player.Cid()}});
         if (!rows || rows->Items().empty()) return std::nullopt;
         const Json& letter = rows->Items().front();
         return Object({{"IdList", letter.Text("_id")}, {"ActionType", letter.Int("ActionType")}});
       }},
  };
}

practice::Invitation StartBackend(std::optional<practice::ChildProcess>& backend,
                                  const std::string& folder) {
  backend.emplace(
      practice::Command{.program = "craterwind-practice", .arguments = {"--folder", folder}});
  for (auto waited = 0ms; waited < 60s; waited += 20ms) {
    if (const auto invitation = practice::Invitation::Read(folder)) return *invitation;
    std::this_thread::sleep_for(20ms);
  }
  Fail("the practice backend left no invitation");
}

// Between runs, as an operator would: riches to spend, levels to be rewarded for, tasks done and
// pets to keep, so that the requests are done as well as refused.
void Replenish(practice::SavedWorld& world, const std::vector<std::string>& cids) {
  for (const std::string& cid : cids) {
    Character* character = cid.empty() ? nullptr : world.FindCharacter(cid);
    if (character == nullptr) continue;
    practice::Wallet& wallet = character->wallet;
    wallet.coin = std::max(wallet.coin, 60'000);
    wallet.gem = std::max(wallet.gem, 3'000);
    wallet.Polygon = std::max(wallet.Polygon, 100);
    character->level = std::min(character->level + 2, 40);
    // The first tiers of the purchase and spending rewards.
    character->purchase = std::max(character->purchase, 1);
    character->spurchase = std::max(character->spurchase, 1'000);
    // Battles fought, won, and foes downed and hit in them, today and for good, for the tasks.
    auto& book = character->data.Get<practice::RewardBook>();
    for (std::vector<int>* counts : {&book.dailyDeeds, &book.deeds}) {
      // Today's count only once the book has begun a day, which would otherwise empty it.
      if (counts == &book.dailyDeeds && book.day < 0) continue;
      counts->resize(practice::deedCount);
      for (const practice::Deed deed : {practice::Deed::Fought, practice::Deed::Won,
                                        practice::Deed::Downed, practice::Deed::Hit}) {
        counts->at(static_cast<std::size_t>(deed)) += 2;
      }
    }
    // Pets in the first slots, to be fed, taken along and given away.
    auto& pets = character->data.Get<practice::PetCorner::Pets>();
    pets.slots.resize(practice::PetCorner::slotCount);
    for (int slot = 0; slot < 3; ++slot) {
      if (pets.slots.at(slot).species == 0) pets.slots.at(slot) = {.species = slot + 1};
    }
  }
}

// With every answer in, each guild is as the last hall that was heard of it.
void CheckGuilds(practice::SavedWorld& world, const Halls& halls) {
  const auto book = Stored<practice::GuildBook>(world.data);
  for (const auto& [gid, last] : halls) {
    const auto guild = std::ranges::find(book.guilds, gid, &practice::Guild::gid);
    if (guild == book.guilds.end()) continue;  // its last member has left
    for (const auto& [field, kept] : hallFields) {
      EXPECT_EQ((*guild).*kept, last.Int(field)) << "the " << field << " of guild " << gid;
    }
  }
}

// Whatever the kill cut short, a guild and its members agree: each member's guild is there, each
// guild has its one leader, and nobody applies to a guild that it is in.
void CheckMembership(practice::SavedWorld& world) {
  const auto book = Stored<practice::GuildBook>(world.data);
  std::map<std::string, int> leaders;
  for (const Character& character : world.characters) {
    if (!session::guild::IsGuild(character.guildId)) continue;
    const auto guild = std::ranges::find(book.guilds, character.guildId, &practice::Guild::gid);
    if (guild == book.guilds.end()) {
      ADD_FAILURE() << character.name << " is in guild " << character.guildId
                    << ", which is not there";
      continue;
    }
    if (character.guildPos == session::guild::leader) {
      ++leaders[guild->gid];
      EXPECT_EQ(guild->LeaderId, character.Cid()) << "the leader of " << guild->guildName;
    }
    EXPECT_EQ(std::ranges::count(guild->applicants, character.id), 0)
        << character.name << " applies to its own guild";
  }
  for (const practice::Guild& guild : book.guilds) {
    EXPECT_EQ(leaders[guild.gid], 1) << "the leaders of " << guild.guildName;
  }
}

int Answers(const std::vector<std::unique_ptr<Player>>& smiths) {
  int answers = 0;
  for (const auto& smith : smiths) answers += smith->answers;
  return answers;
}

TEST(KilledBackend, KeepsWhatTheSmithyShopStableRewardsAndGuildsAnswered) {
  const TempFolder folder;
  TestRuntime runtime(Role::Server);
  const std::shared_ptr<net::WebClient> web = net::MakeCurlClient();
  net::Install(runtime, net::MakeTcpNetwork(), web);
  const std::vector<Action> actions = Actions();

  std::vector<std::string> cids(players);
  std::vector<std::string> gids(players, "0");
  Halls halls;
  std::vector<std::unique_ptr<Player>> smiths;
  for (int number = 1; number <= players; ++number) {
    smiths.push_back(std::make_unique<Player>(runtime, number, cids, gids, halls));
  }
  const unsigned seed = [] {
    const char* asked = std::getenv("CRATERWIND_KILL_SEED");
    return asked != nullptr ? static_cast<unsigned>(std::atoll(asked)) : std::random_device{}();
  }();
  SCOPED_TRACE(fmt::format("CRATERWIND_KILL_SEED={}", seed));
  std::mt19937 random(seed);
  std::optional<practice::ChildProcess> backend;
  int quiet = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const practice::Invitation invitation = StartBackend(backend, folder.Path());
    for (auto& smith : smiths) smith->Enter(invitation, *web);
    const int wanted = Answers(smiths) + std::uniform_int_distribution(10, 60)(random);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (Answers(smiths) < wanted && std::chrono::steady_clock::now() < deadline) {
      for (auto& smith : smiths) smith->Act(random, actions);
      runtime.Step();
      std::this_thread::sleep_for(1ms);
    }
    const bool everyAnswerIn = Pick(random, 0, 1) == 0;
    if (everyAnswerIn) {
      // Every answer in, and the kill at once: nothing may wait for a later write.
      ++quiet;
      while (std::ranges::any_of(smiths, &Player::Waiting) &&
             std::chrono::steady_clock::now() < deadline + 10s) {
        for (auto& smith : smiths) smith->ReadMail();
        runtime.Step();
        std::this_thread::sleep_for(1ms);
      }
    } else {
      const auto until =
          std::chrono::steady_clock::now() + std::chrono::microseconds(Pick(random, 0, 20'000));
      while (std::chrono::steady_clock::now() < until) {
        for (auto& smith : smiths) smith->Act(random, actions);
        runtime.Step();
      }
    }
    ::kill(backend->Id(), SIGKILL);
    while (!backend->ExitCode()) std::this_thread::sleep_for(5ms);
    // What reached a player before the kill is an answer that it got.
    for (int frame = 0; frame < 20; ++frame) {
      runtime.Step();
      std::this_thread::sleep_for(5ms);
    }
    std::filesystem::remove(folder.Path("invitation"));
    {
      practice::SavedWorld world(folder.Path("world.db"), false, Logger());
      for (auto& smith : smiths) smith->Check(world);
      if (everyAnswerIn) CheckGuilds(world, halls);
      CheckMembership(world);
      Replenish(world, cids);
      for (auto& smith : smiths) smith->Told(world);
    }
  }
  std::map<std::string, int> sent;
  std::map<std::string, int> changed;
  int unansweredDone = 0;
  for (const auto& smith : smiths) {
    EXPECT_GT(smith->answers, 0);
    for (const auto& [event, count] : smith->sent) sent[event] += count;
    for (const auto& [event, count] : smith->changed) changed[event] += count;
    unansweredDone += smith->unansweredDone;
  }
  std::string counts;
  for (const auto& [event, count] : sent)
    counts += fmt::format("{} {}/{}, ", event, changed[event], count);
  std::printf(
      "%d kills, %d of them with every answer in; %d times an unanswered request had been done; "
      "requests that changed what their player heard, of those sent: %s\n",
      kills, quiet, unansweredDone, counts.c_str());
}

}  // namespace
}  // namespace craterwind::test
