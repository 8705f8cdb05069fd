// The real craterwind-practice, killed at random moments while players buy, rename, post to the
// market, buy from each other, claim their mail, apply to guilds, found them, give to them, and
// make and drop friends over real sockets. After each kill the world holds every answer that a
// player heard and nothing that it was refused (at most the one request still unanswered may have
// happened), and no tradable piece has been lost or doubled.
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "net/curl/curl_client.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/items/bag.h"
#include "practice/launcher.h"
#include "practice/saved_world.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/social_world.h"
#include "session/mail_kind.h"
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
  return asked != nullptr ? std::max(1, std::atoi(asked)) : 6;
}();
constexpr int slots = 3;
constexpr int firstItem = 1;
constexpr int lastItem = 10;
constexpr int lastKind = 30;  // beyond every kind of item
// Some are taken by the townsfolk or by each other, so renames are refused too.
constexpr std::array names{"Heather", "Juniper", "Bramble", "Thistle", "Marigold", "Clover"};
// Each ends the request that it answers, so a refusal of two events has only one here: a refused
// gift closes its box ("ExitDonate") and then says why ("ErrorData").
constexpr std::array refusals{"ErrorData", "ErrorName", "FundsError",
                              "CoinError", "NoSLot",    "AuctionNotAvailble",
                              "NotValid",  "GuildDeny", "DuplicateGuild"};

// As the database holds it, without stocking it as a feature would.
template <class Section>
Section Stored(const practice::FeatureData& data) {
  Section section{};
  const Json all = data.ToJson();
  net::Fill(section, all.Find(Section::section));
  return section;
}

// What a player knows from its answers.
struct Known {
  int coins = 0;
  int gems = 0;
  std::array<int, slots> belt{};
  std::string name;
  bool inGuild = false;
  std::set<std::string> applied;  // to guilds
  std::set<int> friends;
  bool operator==(const Known&) const = default;
};

struct Request {
  enum class Kind {
    BattleItem,
    Rename,
    ReadBag,
    Post,
    Purchase,
    Claim,
    Apply,
    Found,
    Give,
    Befriend,
    Unfriend
  } kind = Kind::ReadBag;
  int slot = 1;  // of the belt, or of the bag for a post
  int item = firstItem;
  std::string name;
  std::string id;  // of a listing, a letter or a friend
  int coins = 0;   // what it costs or brings, but for a battle item
  int price = 0;   // what a post asks of a buyer

  // Known as it is once this has happened.
  // `heldPrice` is that of the battle item that the slot held, which goes back for it.
  Known After(Known known, int itemPrice, int heldPrice) const {
    switch (kind) {
      case Kind::BattleItem:
        if (known.belt.at(slot - 1) != item) {
          known.belt.at(slot - 1) = item;
          known.coins -= itemPrice - heldPrice;
        }
        break;
      case Kind::Rename:
        known.name = name;
        break;
      case Kind::Post:
      case Kind::Purchase:
        known.coins -= coins;
        break;
      case Kind::Claim:
        known.coins += coins;
        break;
      case Kind::Apply:
        known.applied.insert(id);
        break;
      case Kind::Found:
        // Sent again by a guild's founder, it is the founding's copy, answered as the founding was
        // and paid for once.
        if (known.inGuild) break;
        // A member is nobody's applicant.
        known.coins -= coins;
        known.inGuild = true;
        known.applied.clear();
        break;
      case Kind::Give:
        known.gems -= item;
        break;
      case Kind::Befriend:
        known.friends.insert(std::stoi(id));
        break;
      case Kind::Unfriend:
        known.friends.erase(std::stoi(id));
        break;
      case Kind::ReadBag:
        break;
    }
    return known;
  }
};

struct Tables {
  Tables() : assets(DataFolder("practice/tables")) {}
  int ItemPrice(int item) {
    return assets.Table<practice::ValueTable>("economy").Int("ItemPrice", item);
  }
  int PostingFee() { return assets.Table<practice::ValueTable>("market").Int("PostingFee"); }
  int GuildCost() { return assets.Table<practice::ValueTable>("economy").Int("GuildCost"); }
  Assets assets;
};

class Player : public Tracked {
 public:
  Player(Runtime& runtime, int number, Tables& tables, std::vector<std::string>& cids)
      : runtime(runtime), link(runtime), number(number), tables(tables), cids(cids) {
    link.On("UpdateData", this, [this] { link.Emit("UpdateDataLog"); });
    link.On("CreateCharacter", this, [this] {
      link.Emit("CreateCharacter", Json::Object({{"cname", fmt::format("Shopper{}", this->number)},
                                                 {"cgender", practice::male}}));
    });
    link.On("signIn", this, [this](const Json& data) {
      if (cid.empty()) {
        known = {.coins = data.Int("coin"), .gems = data.Int("gem"), .name = data.Text("charname")};
      }
      cid = data.Text("playerId");
      this->cids.at(this->number - 1) = cid;
      EXPECT_EQ(data.Int("coin"), known.coins) << "a player whose world was just checked";
      EXPECT_EQ(data.Text("charname"), known.name);
      heardCoins = known.coins;
      playing = true;
    });
    link.On("UpdateInfo", this, [this](const Json& data) { heardCoins = data.Int("coin"); });
    link.On("BItemChange", this, [this](const Json& data) {
      if (!Expecting(Request::Kind::BattleItem)) return;
      EXPECT_EQ(data.Int("Slot"), waiting->slot);
      Answered(true);
    });
    link.On("SuccessName", this, [this](const Json& data) {
      if (!Expecting(Request::Kind::Rename)) return;
      EXPECT_EQ(data.Text("NewName"), waiting->name);
      Answered(false);
    });
    link.On("UpdateInventory", this, [this](const Json& data) {
      ReadBag(data);
      if (waiting && waiting->kind == Request::Kind::ReadBag) return Answered(false);
      if (data.Bool("isSuccesPost") && Expecting(Request::Kind::Post)) Answered(true);
    });
    // The wallet follows these answers, so it is checked at the next kill.
    link.On("AuctionBuySuccess", this, [this] {
      if (Expecting(Request::Kind::Purchase)) Answered(false);
    });
    link.On("MailDeleted", this, [this] {
      if (Expecting(Request::Kind::Claim)) Answered(false);
    });
    link.On("CreateGuild", this, [this] {
      if (Expecting(Request::Kind::Found)) Answered(true);
    });
    link.On("YesGuild", this, [this](const Json& data) {
      if (data.Int("ExitDonate") == 1 && Expecting(Request::Kind::Give)) Answered(false);
    });
    link.On("ApplyGuild", this, [this] {
      if (Expecting(Request::Kind::Apply)) Answered(false);
    });
    link.On("SuccessAdd", this, [this] {
      if (Expecting(Request::Kind::Befriend)) Answered(false);
    });
    link.On("SuccessDell", this, [this] {
      if (Expecting(Request::Kind::Unfriend)) Answered(false);
    });
    for (const char* refusal : refusals) {
      link.On(refusal, this, [this] {
        if (!waiting) return;
        waiting.reset();
        ++answers;
      });
    }
  }

  // Signs in afresh as the same guest.
  void Enter(const practice::Invitation& chosen, net::WebClient& client) {
    invitation = chosen;
    web = &client;
    playing = false;
    waiting.reset();
    const std::string email = fmt::format("shopper{}@guest.invalid", number);
    const std::optional<Json> reply =
        Ask("/google/login",
            {{"rToken", fmt::format("{}.shopper-{:0>32}", invitation.guestToken, number)},
             {"rEmail", email}});
    ASSERT_TRUE(reply && reply->Int("code") == 0);
    link.Close();
    link.Connect(
        fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket", invitation.port));
    Wait([&] { return link.Connected(); });
    link.Emit("signIn",
              Json::Object(
                  {{"tempIdentity", reply->Text("tempId")}, {"email", email}, {"dataVersion", 0}}));
  }

  // Waits until it plays, and then for its bag, which a new character stocks on first use.
  void LookInBag() {
    Wait([&] { return playing; });
    Settle({.kind = Request::Kind::ReadBag});
  }

  // Adds the next player as a friend, or drops it if it is one, and waits for the answer: what
  // the random stream asks of friends may come to nothing in a short run.
  void TurnToTheNext() {
    const std::string& other = cids.at(number % players);
    if (other.empty() || other == cid) return;
    const bool drop = known.friends.contains(std::stoi(other));
    Settle({.kind = drop ? Request::Kind::Unfriend : Request::Kind::Befriend, .id = other});
  }

  // Applies to the seeded guild, which only a player without a guild of its own may do, and
  // waits for the answer: for the same reason.
  void ApplyToTheFirstGuild() { Settle({.kind = Request::Kind::Apply, .id = "1"}); }

  // Sends the request and waits for its answer; returns whether it was done, not refused.
  bool Settle(const Request& request) {
    const int before = done[request.kind];
    Send(request);
    Wait([&] { return !waiting; });
    return done[request.kind] > before;
  }

  // Of the opening round, which does each kind that a short run of chance might never do: buys
  // a battle item, renames, posts a tradable piece, and founds a guild and gives to it, which
  // takes most of a new character's coins.
  void OpenShop() {
    EXPECT_TRUE(Settle({.kind = Request::Kind::BattleItem, .slot = 1, .item = firstItem}));
    EXPECT_TRUE(Settle({.kind = Request::Kind::Rename, .name = "Larkspur"}));
    ASSERT_FALSE(tradable.empty()) << "a new character has no tradable piece";
    EXPECT_TRUE(Settle({.kind = Request::Kind::Post,
                        .slot = tradable.front(),
                        .coins = tables.PostingFee(),
                        .price = 10}));
    EXPECT_TRUE(Settle({.kind = Request::Kind::Found, .coins = tables.GuildCost()}))
        << known.coins << " coins";
    EXPECT_TRUE(Settle({.kind = Request::Kind::Give, .item = 1})) << known.gems << " gems";
  }
  // Buys what the seller posted.
  void BuyFrom(const Player& seller, std::mt19937& random) {
    Request request;
    ASSERT_TRUE(PickListing(random, request, seller.cid)) << "the opening's listing";
    EXPECT_TRUE(Settle(request));
  }
  // Claims the payment for a sale.
  void ClaimPayment() {
    Request request;
    ASSERT_TRUE(PickLetter(request, session::MailPrize::Coin)) << "a seller's payment";
    EXPECT_TRUE(Settle(request));
  }

  // One request at a time, so that at most one is unanswered when the backend dies.
  void Act(std::mt19937& random) {
    if (!playing || waiting) return;
    Request request;
    switch (std::uniform_int_distribution(0, 14)(random)) {
      case 0:
        request.kind = Request::Kind::Rename;
        request.name =
            names.at(std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random));
        break;
      case 1:
      case 2:
        if (!PickPost(random, request)) return Send({.kind = Request::Kind::ReadBag});
        request.price = std::uniform_int_distribution(10, 300)(random);
        break;
      case 3:
      case 4:
        if (!PickListing(random, request)) return;
        break;
      case 5:
      case 6:
        if (!PickLetter(request)) return;
        break;
      case 7:
        // Once in a guild, a player is refused another. The last player founds none, so that it
        // goes on applying.
        if (number == players) return;
        request = {.kind = Request::Kind::Found, .coins = tables.GuildCost()};
        break;
      case 8:
        // Refused until the player has a guild.
        request = {.kind = Request::Kind::Give,
                   .item = std::uniform_int_distribution(1, 9)(random)};
        break;
      case 9:
        // Some guilds are not there, and a member may not apply.
        request = {.kind = Request::Kind::Apply,
                   .id = std::to_string(std::uniform_int_distribution(1, 5)(random))};
        break;
      case 10:
      case 11: {
        // Mostly a stranger is added and a friend dropped; one in five asks the other way round
        // and is refused. Chosen at a toss, a drop so seldom met a friend that a short run could
        // end without one.
        const std::string other = cids.at(std::uniform_int_distribution(0, players - 1)(random));
        if (other.empty() || other == cid) return;
        const bool wrongWay = std::uniform_int_distribution(0, 4)(random) == 0;
        const bool drop = known.friends.contains(std::stoi(other)) != wrongWay;
        request = {.kind = drop ? Request::Kind::Unfriend : Request::Kind::Befriend, .id = other};
        break;
      }
      default:
        request.kind = Request::Kind::BattleItem;
        request.slot = std::uniform_int_distribution(1, slots)(random);
        request.item = std::uniform_int_distribution(firstItem, lastItem)(random);
    }
    Send(request);
  }

  // The world after a kill must be what the player knows, or that and its unanswered request.
  void Check(practice::SavedWorld& world) {
    if (cid.empty()) return;
    Character* found = world.FindCharacter(cid);
    if (found == nullptr) {
      ADD_FAILURE() << "the character that signed in is gone";
      return;
    }
    const auto friends = Stored<practice::FriendList>(found->data).ids;
    Known stored{.coins = found->wallet.coin,
                 .gems = found->wallet.gem,
                 .name = found->name,
                 .inGuild = found->guildId != "0",
                 .friends = {friends.begin(), friends.end()}};
    EXPECT_EQ(stored.friends.size(), friends.size()) << "a friend twice over";
    for (const practice::Guild& guild : Stored<practice::GuildBook>(world.data).guilds) {
      if (std::ranges::find(guild.applicants, found->id) != guild.applicants.end()) {
        stored.applied.insert(guild.gid);
      }
    }
    if (stored.inGuild) {
      // What a player has given is counted both in its wallet and in the guild's shares.
      const auto book = Stored<practice::GuildBook>(world.data);
      const auto guild = std::ranges::find(book.guilds, found->guildId, &practice::Guild::gid);
      if (guild == book.guilds.end()) {
        ADD_FAILURE() << found->name << " is in a guild that is not there";
      } else {
        const auto share = std::ranges::find(guild->shares, found->id, &practice::Share::id);
        EXPECT_EQ(share == guild->shares.end() ? 0 : share->wealth, found->wallet.ContriPoints);
        EXPECT_EQ(guild->wealthpoints, found->wallet.ContriPoints) << "a guild of one";
      }
    }
    const Json data = found->data.ToJson();
    if (const Json* belt = data.Find("battleItems")) {
      for (int slot = 0; const Json& item : belt->At("slots").Items()) {
        if (slot < slots) stored.belt.at(slot++) = *item.AsInt();
      }
    }
    const bool withUnanswered =
        waiting && stored == waiting->After(known, tables.ItemPrice(waiting->item), HeldPrice());
    EXPECT_TRUE(stored == known || withUnanswered)
        << found->name << " has " << stored.coins << " coins, and was told " << known.coins;
    known = stored;
    tradable.clear();
  }

  int answers = 0;
  // Requests that were answered but not refused, by kind.
  std::map<Request::Kind, int> done;

 private:
  bool Expecting(Request::Kind kind) const {
    if (!waiting || waiting->kind != kind) {
      ADD_FAILURE() << "an answer of kind " << static_cast<int>(kind) << " to "
                    << (waiting ? static_cast<int>(waiting->kind) : -1);
    }
    return waiting && waiting->kind == kind;
  }
  // What the battle item in the waiting request's slot cost, as far as the player knows.
  int HeldPrice() {
    if (waiting->kind != Request::Kind::BattleItem) return 0;
    return tables.ItemPrice(known.belt.at(waiting->slot - 1));
  }
  // The wallet's news has come before the answer.
  void Answered(bool withWallet) {
    const Known now = waiting->After(known, tables.ItemPrice(waiting->item), HeldPrice());
    if (withWallet) {
      EXPECT_EQ(heardCoins, now.coins) << "what a request costs";
    }
    known = now;
    ++done[waiting->kind];
    waiting.reset();
    ++answers;
  }

  void ReadBag(const Json& inventory) {
    tradable.clear();
    for (int slot = 1; slot <= inventory.Int("BagSlot"); ++slot) {
      const auto field = [&](std::string_view name) {
        return inventory.Int(fmt::format("Slot{}_{}", slot, name));
      };
      const auto kind = static_cast<items::Kind>(field("TypeClass"));
      if (field("Empty") == 0 && field("Bound") == items::tradable && field("Equip") != 1 &&
          practice::MarketCategoryOf(kind)) {
        tradable.push_back(slot);
      }
    }
  }
  // The event that asks for the request, which is then awaited.
  void Send(const Request& request) {
    using Kind = Request::Kind;
    switch (request.kind) {
      case Kind::BattleItem:
        link.Emit("BuyBattleItem", Json::Object({{"id", request.item}, {"slot", request.slot}}));
        break;
      case Kind::Rename:
        link.Emit("ChangeName", Json::Object({{"cname", request.name}}));
        break;
      case Kind::ReadBag:
        link.Emit("UpdateInventory", Json::Object({{"IdSmithy", 0}}));
        break;
      case Kind::Post:
        link.Emit("PostAsset",
                  Json::Object({{"SlotId", request.slot}, {"Qty", 1}, {"Price", request.price}}));
        break;
      case Kind::Purchase:
        link.Emit("BuyAuction", Json::Object({{"IdList", request.id}}));
        break;
      case Kind::Claim:
        link.Emit("ClaimInbox",
                  Json::Object({{"IdList", request.id}, {"ActionType", request.slot}}));
        break;
      case Kind::Apply:
        link.Emit("ApplyGuild", Json::Object({{"GuildId", request.id}}));
        break;
      case Kind::Found:
        link.Emit("CreateClan", Json::Object({{"NameGuild", fmt::format("Shoppers {}", number)}}));
        break;
      case Kind::Give:
        link.Emit("Donate", Json::Object({{"gems", request.item}}));
        break;
      case Kind::Befriend:
      case Kind::Unfriend:
        link.Emit(request.kind == Kind::Unfriend ? "DellFriend" : "AddFriend",
                  Json::Object({{"charId", request.id}}));
        break;
    }
    waiting = request;
  }
  bool PickPost(std::mt19937& random, Request& request) {
    if (tradable.empty()) return false;
    request.kind = Request::Kind::Post;
    request.slot =
        tradable.at(std::uniform_int_distribution<std::size_t>(0, tradable.size() - 1)(random));
    request.coins = tables.PostingFee();
    return true;
  }
  // Of any other player, or only of `owner`.
  bool PickListing(std::mt19937& random, Request& request, std::string_view owner = {}) {
    std::set<int> categories;
    for (int kind = 1; kind <= lastKind; ++kind) {
      if (const auto category = practice::MarketCategoryOf(static_cast<items::Kind>(kind))) {
        categories.insert(*category);
      }
    }
    std::vector<Json> offers;
    for (const int category : categories) {
      const std::optional<Json> rows =
          Ask("/market/category", {{"category", std::to_string(category)}, {"rPage", "1"}});
      if (!rows) continue;
      for (const Json& row : rows->Items()) {
        if (row.Text("Owner") != cid && (owner.empty() || row.Text("Owner") == owner)) {
          offers.push_back(row);
        }
      }
    }
    if (offers.empty()) return false;
    const Json& offer =
        offers.at(std::uniform_int_distribution<std::size_t>(0, offers.size() - 1)(random));
    request = {
        .kind = Request::Kind::Purchase, .id = offer.Text("_id"), .coins = offer.Int("Price")};
    return true;
  }
  // The first letter, or the first that brings that prize.
  bool PickLetter(Request& request, std::optional<session::MailPrize> prize = std::nullopt) {
    const std::optional<Json> rows = Ask("/mail/inbox", {{"cid", cid}});
    if (!rows) return false;
    const auto& letters = rows->Items();
    const auto chosen = std::ranges::find_if(letters, [&](const Json& letter) {
      return !prize || letter.Int("PrizeType") == static_cast<int>(*prize);
    });
    if (chosen == letters.end()) return false;
    const Json& letter = *chosen;
    const bool coins = letter.Int("PrizeType") == static_cast<int>(session::MailPrize::Coin);
    request = {.kind = Request::Kind::Claim,
               .slot = letter.Int("ActionType"),
               .id = letter.Text("_id"),
               .coins = coins ? letter.Int("Prize") : 0};
    return true;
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
  Tables& tables;
  practice::Invitation invitation;
  net::WebClient* web = nullptr;
  std::string cid;
  Known known;
  std::optional<Request> waiting;
  std::vector<std::string>& cids;  // of all players, as they signed in
  std::vector<int> tradable;       // slots of the bag as last heard
  int heardCoins = 0;
  bool playing = false;
};

// Of every tradable piece, wherever it is: bags, the market and letters.
int TradablePieces(const practice::SavedWorld& world) {
  int pieces = 0;
  const auto count = [&](const items::Item& item) {
    if (item.Occupied() && item.Bound == items::tradable) pieces += item.Quantity;
  };
  for (const Character& character : world.characters) {
    const auto bag = Stored<practice::Bag>(character.data);
    for (const auto& group : {bag.slots, bag.worn.pieces, bag.waiting}) {
      for (const items::Item& item : group) count(item);
    }
    for (const practice::Letter& letter : Stored<practice::Mailbox>(character.data).letters) {
      count(letter.enclosure.item);
    }
  }
  for (const practice::Listing& listing : Stored<practice::MarketStock>(world.data).listings) {
    count(listing.item);
  }
  return pieces;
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

// A backend asked to end at once after it told the world that it listens ends in order all the
// same: with its invitation withdrawn and its journal folded into the database.
TEST(KilledBackend, EndsInOrderOnASigtermAsSoonAsItListens) {
  for (int run = 0; run < 8; ++run) {
    const TempFolder folder;
    practice::ChildProcess backend(practice::Command{.program = "craterwind-practice",
                                                     .arguments = {"--folder", folder.Path()}});
    for (auto waited = 0us; !practice::Invitation::Read(folder.Path()); waited += 200us) {
      ASSERT_LT(waited, 60s) << "the practice backend left no invitation";
      std::this_thread::sleep_for(200us);
    }
    ::kill(backend.Id(), SIGTERM);
    for (auto waited = 0ms; !backend.ExitCode() && waited < 60s; waited += 5ms) {
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(backend.ExitCode(), std::optional(0)) << "run " << run;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/invitation")) << "run " << run;
  }
}

int Answers(const std::vector<std::unique_ptr<Player>>& shoppers) {
  int answers = 0;
  for (const auto& shopper : shoppers) answers += shopper->answers;
  return answers;
}

TEST(KilledBackend, KeepsEveryAnswerThatItGaveAndNothingThatItRefused) {
  const TempFolder folder;
  Tables tables;
  TestRuntime runtime(Role::Server);
  const std::shared_ptr<net::WebClient> web = net::MakeCurlClient();
  net::Install(runtime, net::MakeTcpNetwork(), web);

  std::vector<std::string> cids(players);
  std::vector<std::unique_ptr<Player>> shoppers;
  for (int number = 1; number <= players; ++number) {
    shoppers.push_back(std::make_unique<Player>(runtime, number, tables, cids));
  }
  std::mt19937 random(std::random_device{}());
  std::optional<practice::ChildProcess> backend;
  std::optional<int> pieces;
  for (int kill = 0; kill < kills; ++kill) {
    const practice::Invitation invitation = StartBackend(backend, folder.Path());
    for (auto& shopper : shoppers) shopper->Enter(invitation, *web);
    for (auto& shopper : shoppers) shopper->LookInBag();
    for (auto& shopper : shoppers) shopper->TurnToTheNext();
    shoppers.back()->ApplyToTheFirstGuild();
    if (kill == 0) {
      // Chance decides what the rounds after this ask, and a short run on a busy machine could
      // leave a kind undone (a gift needs a guild founded first): one of each, in order.
      shoppers.front()->OpenShop();
      shoppers.at(1)->BuyFrom(*shoppers.front(), random);
      shoppers.front()->ClaimPayment();
    }
    // So many answers, however busy the machine, and then a moment more, so that the kill may
    // fall anywhere in a request.
    const int wanted = Answers(shoppers) + std::uniform_int_distribution(8, 40)(random);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (Answers(shoppers) < wanted && std::chrono::steady_clock::now() < deadline) {
      for (auto& shopper : shoppers) shopper->Act(random);
      runtime.Step();
      std::this_thread::sleep_for(1ms);
    }
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(std::uniform_int_distribution(0, 20'000)(random));
    while (std::chrono::steady_clock::now() < until) {
      for (auto& shopper : shoppers) shopper->Act(random);
      runtime.Step();
    }
    ::kill(backend->Id(), SIGKILL);
    while (!backend->ExitCode()) std::this_thread::sleep_for(5ms);
    // What reached a player before the kill is an answer that it got.
    for (int frame = 0; frame < 20; ++frame) {
      runtime.Step();
      std::this_thread::sleep_for(5ms);
    }
    std::filesystem::remove(folder.Path("invitation"));

    practice::SavedWorld world(folder.Path("world.db"), false, Logger());
    for (auto& shopper : shoppers) shopper->Check(world);
    const int now = TradablePieces(world);
    EXPECT_EQ(now, pieces.value_or(now)) << "tradable pieces after kill " << kill;
    pieces = now;
  }
  EXPECT_GT(pieces.value_or(0), 0);
  std::map<Request::Kind, int> done;
  for (const auto& shopper : shoppers) {
    EXPECT_GT(shopper->answers, 0);
    for (const auto& [kind, count] : shopper->done) done[kind] += count;
  }
  for (const auto kind :
       {Request::Kind::BattleItem, Request::Kind::Rename, Request::Kind::Post,
        Request::Kind::Purchase, Request::Kind::Claim, Request::Kind::Apply, Request::Kind::Found,
        Request::Kind::Give, Request::Kind::Befriend, Request::Kind::Unfriend}) {
    EXPECT_GT(done[kind], 0) << "requests of kind " << static_cast<int>(kind);
  }

  // A run that ends in peace leaves the database alone in the folder, with its mail key. Its end
  // is waited for as long as a busy machine takes: one cut short by the kill that follows the grace
  // of a handle's end would leave its files behind.
  StartBackend(backend, folder.Path());
  ::kill(backend->Id(), SIGTERM);
  for (auto waited = 0ms; !backend->ExitCode() && waited < 60s; waited += 5ms) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(backend->ExitCode(), std::optional(0));
  backend.reset();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    files.push_back(entry.path().filename());
  }
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"backend.lock", "mail.key", "world.db"}));
}

}  // namespace
}  // namespace craterwind::test
