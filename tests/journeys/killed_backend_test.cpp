// The real craterwind-practice, killed at random moments while players buy and rename over real
// sockets. After each kill the world holds every answer that a player heard, and nothing that it
// was refused; at most the one request that had no answer yet may have happened.
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "net/curl/curl_client.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/launcher.h"
#include "practice/saved_world.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

using namespace std::chrono_literals;
using practice::Character;
using Json = net::Json;

constexpr int players = 3;
constexpr int kills = 6;
constexpr int slots = 3;
constexpr int firstItem = 1;
constexpr int lastItem = 10;
// Some are taken by the townsfolk or by each other, so renames are refused too.
constexpr std::array names{"Heather", "Juniper", "Bramble", "Thistle", "Marigold", "Clover"};

// What a player knows from its answers.
struct Known {
  int coins = 0;
  std::array<int, slots> belt{};
  std::string name;
};

struct Request {
  enum class Kind { Buy, Rename } kind = Kind::Buy;
  int slot = 1;
  int item = firstItem;
  std::string name;

  // Known as it is once this has happened.
  Known After(Known known, int price) const {
    if (kind == Kind::Rename) {
      known.name = name;
    } else if (known.belt.at(slot - 1) != item) {
      known.belt.at(slot - 1) = item;
      known.coins -= price;
    }
    return known;
  }
};

class Player : public Tracked {
 public:
  Player(Runtime& runtime, int number, std::function<int(int)> price)
      : runtime(runtime), link(runtime), number(number), price(std::move(price)) {
    link.On("UpdateData", this, [this] { link.Emit("UpdateDataLog"); });
    link.On("CreateCharacter", this, [this] {
      link.Emit("CreateCharacter", Json::Object({{"cname", fmt::format("Shopper{}", this->number)},
                                                 {"cgender", practice::male}}));
    });
    link.On("signIn", this, [this](const Json& data) {
      if (cid.empty()) known = {.coins = data.Int("coin"), .name = data.Text("charname")};
      cid = data.Text("playerId");
      EXPECT_EQ(data.Int("coin"), known.coins) << "a player whose world was just checked";
      EXPECT_EQ(data.Text("charname"), known.name);
      heardCoins = known.coins;
      playing = true;
    });
    link.On("UpdateInfo", this, [this](const Json& data) { heardCoins = data.Int("coin"); });
    link.On("BItemChange", this, [this](const Json& data) {
      if (!Expecting()) return;
      const Known expected = waiting->After(known, this->price(waiting->item));
      EXPECT_EQ(data.Int("Slot"), waiting->slot);
      EXPECT_EQ(heardCoins, expected.coins) << "what a purchase costs";
      Answered(expected);
    });
    link.On("SuccessName", this, [this](const Json& data) {
      if (!Expecting()) return;
      EXPECT_EQ(data.Text("NewName"), waiting->name);
      Answered(waiting->After(known, 0));
    });
    for (const char* refusal : {"ErrorData", "ErrorName"}) {
      link.On(refusal, this, [this] { Answered(known); });
    }
  }

  // Signs in afresh as the same guest.
  void Enter(const practice::Invitation& invitation, net::WebClient& web) {
    playing = false;
    waiting.reset();
    const std::string email = fmt::format("shopper{}@guest.invalid", number);
    const auto transfer =
        web.Post(fmt::format("http://127.0.0.1:{}/google/login", invitation.port),
                 {{"rPassword", invitation.webPassword},
                  {"rToken", fmt::format("{}.shopper-{:0>32}", invitation.guestToken, number)},
                  {"rEmail", email}});
    Wait([&] { return transfer->Response() != nullptr; });
    const std::optional<Json> reply = Json::Parse(transfer->Response()->body);
    ASSERT_TRUE(reply && reply->Int("code") == 0) << transfer->Response()->body;
    link.Close();
    link.Connect(
        fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4&transport=websocket", invitation.port));
    Wait([&] { return link.Connected(); });
    link.Emit("signIn",
              Json::Object(
                  {{"tempIdentity", reply->Text("tempId")}, {"email", email}, {"dataVersion", 0}}));
  }

  // One request at a time, so that at most one is unanswered when the backend dies.
  void Act(std::mt19937& random) {
    if (!playing || waiting) return;
    Request request;
    if (std::uniform_int_distribution(0, 3)(random) == 0) {
      request.kind = Request::Kind::Rename;
      request.name =
          names.at(std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random));
      link.Emit("ChangeName", Json::Object({{"cname", request.name}}));
    } else {
      request.slot = std::uniform_int_distribution(1, slots)(random);
      request.item = std::uniform_int_distribution(firstItem, lastItem)(random);
      link.Emit("BuyBattleItem", Json::Object({{"id", request.item}, {"slot", request.slot}}));
    }
    waiting = request;
  }

  // The world after a kill must be what the player knows, or that and its unanswered request.
  void Check(practice::SavedWorld& world) {
    if (cid.empty()) return;
    const Character* found = world.FindCharacter(cid);
    if (found == nullptr) {
      ADD_FAILURE() << "the character that signed in is gone";
      return;
    }
    const Character& character = *found;
    const Json data = character.data.ToJson();
    const Json* belt = data.Find("battleItems");
    Known stored{.coins = character.wallet.coin, .name = character.name};
    if (belt != nullptr) {
      for (int slot = 0; const Json& item : belt->At("slots").Items()) {
        if (slot < slots) stored.belt.at(slot++) = *item.AsInt();
      }
    }
    const auto same = [](const Known& one, const Known& other) {
      return one.coins == other.coins && one.belt == other.belt && one.name == other.name;
    };
    const bool asKnown = same(stored, known);
    const bool withUnanswered =
        waiting && same(stored, waiting->After(known, price(waiting->item)));
    EXPECT_TRUE(asKnown || withUnanswered)
        << character.name << " has " << stored.coins << " coins, and was told " << known.coins;
    known = stored;
  }

  int answers = 0;

 private:
  bool Expecting() const {
    if (!waiting) ADD_FAILURE() << "an answer to no request";
    return waiting.has_value();
  }
  void Answered(const Known& now) {
    known = now;
    waiting.reset();
    ++answers;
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
  std::function<int(int)> price;
  std::string cid;
  Known known;
  std::optional<Request> waiting;
  int heardCoins = 0;
  bool playing = false;
};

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

TEST(KilledBackend, KeepsEveryAnswerThatItGaveAndNothingThatItRefused) {
  const TempFolder folder;
  Assets tables(DataFolder("practice/tables"));
  const auto& economy = tables.Table<practice::ValueTable>("economy");
  TestRuntime runtime(Role::Server);
  const std::shared_ptr<net::WebClient> web = net::MakeCurlClient();
  net::Install(runtime, net::MakeTcpNetwork(), web);

  std::vector<std::unique_ptr<Player>> shoppers;
  for (int number = 1; number <= players; ++number) {
    shoppers.push_back(std::make_unique<Player>(
        runtime, number, [&economy](int item) { return economy.Int("ItemPrice", item); }));
  }
  std::mt19937 random(std::random_device{}());
  std::optional<practice::ChildProcess> backend;
  for (int kill = 0; kill < kills; ++kill) {
    const practice::Invitation invitation = StartBackend(backend, folder.Path());
    for (auto& shopper : shoppers) shopper->Enter(invitation, *web);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(std::uniform_int_distribution(300, 1500)(random));
    while (std::chrono::steady_clock::now() < until) {
      for (auto& shopper : shoppers) shopper->Act(random);
      runtime.Step();
      std::this_thread::sleep_for(1ms);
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
  }
  for (const auto& shopper : shoppers) EXPECT_GT(shopper->answers, 0);

  // A run that ends in peace leaves the database alone in the folder.
  StartBackend(backend, folder.Path());
  backend.reset();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    files.push_back(entry.path().filename());
  }
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"backend.lock", "world.db"}));
}

}  // namespace
}  // namespace craterwind::test
