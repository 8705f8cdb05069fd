// The real craterwind-practice, killed at random moments while players post, buy and claim over
// real sockets. After each kill every tradable piece is in exactly one bag, listing or letter, and
// the coins add up to what the players began with less the market's fees.
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "net/curl/curl_client.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/launcher.h"
#include "practice/saved_world.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using namespace std::chrono_literals;
using Json = net::Json;
using items::Kind;

constexpr int traders = 3;
constexpr int kills = 6;
// Each listing is posted at this price, and both fees below hold for it alone, so the three
// numbers change together.
constexpr int price = 100;
// Of practice/tables/market.xml, at that price.
constexpr int postingFee = 50;
constexpr int saleFee = 10;
// The starter kit's tradable pieces: a hammer, a cape and a necklace, one of each.
constexpr std::pair<Kind, int> tradables[] = {
    {Kind::Weapon, 7}, {Kind::Cape, 4}, {Kind::Necklace, 12}};
// Act draws an index from 0 to 2 into these, so a category added or taken away needs that range
// changed too.
constexpr int categories[] = {1, 4, 5};

bool IsTradable(Kind kind, int id) {
  return std::ranges::find(tradables, std::pair{kind, id}) != std::end(tradables);
}

// A scripted player that outlives the backends it plays on: Enter signs it in to each new one, Act
// sends it one random request, and the link's handlers record the answers. CheckCensus then reads
// its cid, startCoins and counted.
class Trader : public Tracked {
 public:
  Trader(Runtime& runtime, net::WebClient& web, int number)
      : runtime(runtime), web(web), link(runtime), number(number) {
    link.On("UpdateData", this, [this] { link.Emit("UpdateDataLog"); });
    link.On("CreateCharacter", this, [this] {
      // A bare number would name the constructor's parameter here, which the lambda does not
      // capture.
      link.Emit("CreateCharacter", Json::Object({{"cname", fmt::format("Trader{}", this->number)},
                                                 {"cgender", practice::male}}));
    });
    link.On("signIn", this, [this](const Json& data) {
      // Only the first sign-in sets the baseline. After a later kill the purse has already paid
      // fees and moved coins in trades, so taking it again would hide a loss.
      if (cid.empty()) startCoins = data.Int("coin");
      cid = data.Text("playerId");
      playing = true;
    });
    link.On("UpdateInventory", this, [this](const Json& data) {
      bag = data;
      counted = true;
      waiting = false;
    });
    for (const char* answer : {"AuctionBuySuccess", "AuctionNotAvailble", "CoinError", "FundsError",
                               "NoSLot", "NotValid", "ErrorData"}) {
      // These answers end the request and leave the remembered bag as it is.
      link.On(answer, this, [this] { waiting = false; });
    }
    // The bag has changed, and is asked for again.
    link.On("MailDeleted", this, [this] {
      bag.reset();
      waiting = false;
    });
  }

  // Needed after each start, as the port and the password come from the new invitation. The web
  // login yields the tempId that signIn then sends over the link. A failed ASSERT leaves only this
  // method, with playing still false, so Act does nothing for this trader.
  void Enter(const practice::Invitation& invitation) {
    // A request cut off by the kill gets no answer, so waiting would otherwise hold the trader
    // back for good. The bag is forgotten as well, since the saved one may differ from the last
    // one heard of.
    playing = waiting = false;
    bag.reset();
    address = fmt::format("http://127.0.0.1:{}", invitation.port);
    webPassword = invitation.webPassword;
    const std::string email = fmt::format("trader{}@guest.invalid", number);
    // The same machine each time, so the same guest.
    const std::string token = fmt::format("{}.{:0>40}", invitation.guestToken, number);
    const Json reply = Ask("/google/login", {{"rToken", token}, {"rEmail", email}});
    ASSERT_EQ(reply.Int("code"), 0) << reply.Dump();
    link.Close();
    link.Connect(
        fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket", invitation.port));
    Wait([&] { return link.Connected(); });
    link.Emit("signIn",
              Json::Object(
                  {{"tempIdentity", reply.Text("tempId")}, {"email", email}, {"dataVersion", 0}}));
  }

  // One request at a time.
  void Act(std::mt19937& random) {
    if (!playing || waiting) return;
    waiting = true;
    // Nothing is traded before the bag has come, which lets CheckCensus pass over a trader that is
    // not yet counted.
    if (!bag) return link.Emit("UpdateInventory", Json::Object({{"IdSmithy", 10}}));
    // A branch that sends a request returns with waiting still set, for a handler to clear. One
    // that finds nothing to do falls out to the end, where waiting is cleared at once.
    switch (std::uniform_int_distribution(0, 2)(random)) {
      case 0:
        if (const int slot = TradableSlot()) {
          return link.Emit("PostAsset",
                           Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", price}}));
        }
        break;
      case 1: {
        const int category = categories[std::uniform_int_distribution(0, 2)(random)];
        const Json page =
            Ask("/market/category", {{"category", std::to_string(category)}, {"rPage", "1"}});
        for (const Json& listing : page.Items()) {
          // Takes the first listing of another trader. Two traders may pick the same one, so a
          // refusal is an ordinary answer.
          if (listing.Text("Owner") == cid) continue;
          return link.Emit("BuyAuction", Json::Object({{"IdList", listing.Text("_id")}}));
        }
        break;
      }
      default: {
        const Json inbox = Ask("/mail/inbox", {{"cid", cid}});
        if (!inbox.Items().empty()) {
          const Json& letter = inbox.Items().front();
          return link.Emit("ClaimInbox", Json::Object({{"IdList", letter.Text("_id")},
                                                       {"ActionType", letter.Int("ActionType")}}));
        }
      }
    }
    waiting = false;
  }

  std::string cid;
  int startCoins = 0;
  bool counted = false;  // its bag is stocked, so its pieces are in the world

 private:
  // Gives the first slot with a piece that may be posted, or 0 for none, as slots count from 1.
  // The bag must be there: it is read by flat keys such as "Slot3_Bound".
  int TradableSlot() const {
    for (int slot = 1; slot <= bag->Int("BagSlot"); ++slot) {
      const std::string prefix = fmt::format("Slot{}_", slot);
      if (bag->Int(prefix + "Bound") == items::tradable &&
          IsTradable(static_cast<Kind>(bag->Int(prefix + "TypeClass")),
                     bag->Int(prefix + "EquipmenId"))) {
        return slot;
      }
    }
    return 0;
  }
  // Blocks until the web answers, stepping the runtime meanwhile, so link handlers may run before
  // it returns. A body that is not JSON becomes an empty array, which callers read as an empty
  // list.
  Json Ask(std::string_view path, net::Form form) {
    form.insert(form.begin(), {"rPassword", webPassword});
    const auto transfer = web.Post(address + std::string(path), form);
    Wait([&] { return transfer->Response() != nullptr; });
    const std::optional<Json> reply = Json::Parse(transfer->Response()->body);
    return reply ? *reply : Json::Array();
  }
  template <class Done>
  void Wait(Done done) {
    // Only the sleeps are counted, so the limit is 12,000 turns of 5 ms, and longer by the clock
    // when the steps take time.
    for (auto waited = 0ms; !done(); waited += 5ms) {
      if (waited > 60s) Fail("the practice backend does not answer");
      runtime.Step();
      std::this_thread::sleep_for(5ms);
    }
  }

  Runtime& runtime;
  net::WebClient& web;
  net::SocketClient link;
  int number;
  std::string address, webPassword;
  std::optional<Json> bag;
  bool playing = false;
  bool waiting = false;
};

// Replaces the last process with one on the same folder, then looks for its invitation every 20
// ms. The old invitation must be gone by now, or its port and password would be taken for the new
// ones.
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

// Every tradable piece of the traders is in one place, and the coins are all accounted for.
void CheckCensus(practice::SavedWorld& world, const std::vector<std::unique_ptr<Trader>>& all) {
  std::map<std::pair<Kind, int>, int> pieces;
  const auto add = [&](const items::Item& item) {
    if (item.Occupied() && IsTradable(item.TypeClass, item.EquipmenId)) {
      pieces[{item.TypeClass, item.EquipmenId}] += item.Quantity;
    }
  };
  std::int64_t coins = 0;
  std::int64_t began = 0;
  int count = 0;
  for (const auto& trader : all) {
    // Its pieces and coins are left out of both sides of the sums.
    if (!trader->counted) continue;
    practice::Character* character = world.FindCharacter(trader->cid);
    ASSERT_NE(character, nullptr);
    ++count;
    began += trader->startCoins;
    coins += character->wallet.coin;
    const auto& bag = character->data.Get<practice::Bag>();
    for (const items::Item& item : bag.slots) add(item);
    for (const items::Item& item : bag.waiting) add(item);
    for (const practice::Letter& letter : character->data.Get<practice::Mailbox>().letters) {
      add(letter.enclosure.item);
      // Coins in an unclaimed letter have left one purse and not yet reached another, so they
      // count here.
      if (letter.enclosure.currency == practice::MailPrize::Coin) coins += letter.enclosure.amount;
    }
  }
  const auto& market = world.data.Get<practice::MarketStock>();
  for (const practice::Listing& listing : market.listings) add(listing.item);
  // Each counted trader brought one of each, so three traders make three hammers. A lost piece
  // gives fewer and a doubled one more; a kind found nowhere reads as 0.
  for (const auto& piece : tradables) EXPECT_EQ(pieces[piece], count) << piece.second;

  const std::int64_t made = market.listingsMade;
  // A listing that no longer stands counts as sold. With 5 made and 2 standing, 3 were sold, and
  // the coins must be 5 * 50 + 3 * 10 = 280 below the start.
  const std::int64_t sold = made - std::ssize(market.listings);
  EXPECT_EQ(coins, began - postingFee * made - saleFee * sold) << made << " posted";
}

TEST(KilledMarket, KeepsEveryPieceInOnePlaceAndEveryCoinAccountedFor) {
  const TempFolder folder;
  TestRuntime runtime(Role::Server);
  const std::shared_ptr<net::WebClient> web = net::MakeCurlClient();
  net::Install(runtime, net::MakeTcpNetwork(), web);
  // Declared after the runtime and the web client, which the traders hold by reference, so that
  // they are destroyed first.
  std::vector<std::unique_ptr<Trader>> all;
  for (int number = 1; number <= traders; ++number) {
    all.push_back(std::make_unique<Trader>(runtime, *web, number));
  }

  std::mt19937 random(std::random_device{}());
  std::optional<practice::ChildProcess> backend;
  int listings = 0;
  // The counter hides the system's kill inside the loop, hence the :: on that call. The folder is
  // kept from turn to turn, so each backend goes on from what the last one saved.
  for (int kill = 0; kill < kills; ++kill) {
    const practice::Invitation invitation = StartBackend(backend, folder.Path());
    for (auto& trader : all) trader->Enter(invitation);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(std::uniform_int_distribution(500, 2000)(random));
    while (std::chrono::steady_clock::now() < until) {
      for (auto& trader : all) trader->Act(random);
      runtime.Step();
      std::this_thread::sleep_for(1ms);
    }
    ::kill(backend->Id(), SIGKILL);
    while (!backend->ExitCode()) std::this_thread::sleep_for(5ms);
    // A process ended by SIGKILL cannot clear this away itself, and StartBackend would read it at
    // once.
    std::filesystem::remove(folder.Path("invitation"));

    // Opened only once the process has exited, and closed at the end of the turn, before the next
    // backend starts on the same folder.
    practice::SavedWorld world(folder.Path("world.db"), false, Logger());
    CheckCensus(world, all);
    listings = world.data.Get<practice::MarketStock>().listingsMade;
  }
  // With no listing made, the census would hold without having tested a trade.
  EXPECT_GT(listings, 0) << "nothing was ever posted";
}

}  // namespace
}  // namespace craterwind::test
