// The world's store: what a request changed is on disk before its answer leaves, a full disk
// refuses requests and loses nothing, and older or damaged files are dealt with at the start.
#include <filesystem>

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "engine/core/files.h"
#include "net/memory_network.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/items/items.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/rewards.h"
#include "practice/world_database.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::practice {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Diary {
  static constexpr std::string_view section = "diary";
  std::vector<std::string> entries;
  CRATERWIND_KEYS(entries);
};

struct Rig : Tracked {
  explicit Rig(BackendOptions options = {}) {
    options.hashCost = common::HashCost::Cheap;
    options.auditWorld = true;
    net::Install(runtime, network, network);
    backend = Install(runtime, std::move(options));
    runtime.Run(0.1f);
  }

  int Code(std::string_view path, const net::Form& form) {
    const auto transfer =
        network->Post(fmt::format("http://here:{}{}", backend->server.Port(), path), form);
    runtime.Run(0.1f);
    const net::HttpResponse* response = transfer->Response();
    if (response == nullptr) return unanswered;
    return response->status == 200 ? net::Json::Parse(response->body)->Int("code")
                                   : response->status;
  }

  static constexpr int unanswered = -1;
  std::shared_ptr<net::MemoryNetwork> network = std::make_shared<net::MemoryNetwork>();
  test::TestRuntime runtime{Role::Server};
  Ref<Backend> backend;
};

// A signed-in player on a socket of its own, and the events that it has heard.
// Without a character, it asks for one.
struct Visitor : Tracked {
  Visitor(Rig& rig, const std::string& name, bool hasCharacter = true)
      : rig(rig), link(rig.runtime) {
    Backend& backend = *rig.backend;
    const Account& account = backend.world.AddAccount(name + "@example.com");
    if (hasCharacter) {
      backend.Get<Characters>().CreateNewcomer(account, name, male).wallet.coin = startingCoins;
    }
    rig.runtime.Run(0.1f);
    for (const char* event : {"signIn", "BItemChange", "ErrorData", "ErrorName", "SuccessName",
                              "CreateCharacter", "NameNotAvailble"}) {
      link.On(event, this, [this, event](const net::Json&) { heard.emplace_back(event); });
    }
    link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
    rig.runtime.Run(0.2f);
    link.Emit("signIn",
              net::Json::Object({{"tempIdentity", backend.Get<Accounts>().OpenSession(account)},
                                 {"email", account.email},
                                 {"dataVersion", 0}}));
    rig.runtime.Run(0.1f);
    link.Emit("UpdateDataLog");
    rig.runtime.Run(0.2f);
  }

  // What it heard in answer.
  std::vector<std::string> Ask(std::string_view event, const net::Json& data = {}) {
    heard.clear();
    link.Emit(event, data);
    rig.runtime.Run(0.2f);
    return heard;
  }

  static constexpr int startingCoins = 1000;
  Rig& rig;
  net::SocketClient link;
  std::vector<std::string> heard;
};

net::Json Purchase(int item, int slot) { return net::Json::Object({{"id", item}, {"slot", slot}}); }

// A world at `path` as a kill leaves it: Ada's account, whose commit is still only in the log
// beside it.
void LeaveKilled(const test::TempFolder& folder, const std::string& path) {
  const std::string running = folder.Path("running.db");
  SavedWorld world(running, false, Logger());
  world.AddAccount("ada@example.com");
  ASSERT_TRUE(world.Commit());
  std::filesystem::copy_file(running, path);
  std::filesystem::copy_file(running + "-wal", path + "-wal");
}

TEST(Store, AFullDiskRefusesRequestsLosesNothingAndRecovers) {
  const test::TempFolder folder;
  test::FullDisk disk;
  const int price = [&] {
    Rig rig({.worldFile = folder.Path("world.db")});
    Visitor ada(rig, "Ada");
    EXPECT_THAT(ada.Ask("BuyBattleItem", Purchase(1, 1)), ElementsAre("BItemChange"));
    const int coins = rig.backend->world.FindCharacterNamed("Ada")->wallet.coin;

    disk.Fill();
    // Neither the answer nor the change survives, and the refusal is the feature's own.
    EXPECT_THAT(ada.Ask("BuyBattleItem", Purchase(2, 2)), ElementsAre("ErrorData"));
    EXPECT_THAT(ada.Ask("ChangeName", net::Json::Object({{"cname", "Adaline"}})),
                ElementsAre("ErrorData", "ErrorName"));
    EXPECT_EQ(
        rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", "bo@example.com"}}),
        1);
    EXPECT_EQ(rig.backend->world.FindAccount("bo@example.com"), nullptr);
    EXPECT_EQ(rig.backend->world.FindCharacterNamed("Adaline"), nullptr);
    EXPECT_EQ(rig.backend->world.FindCharacterNamed("Ada")->wallet.coin, coins);
    EXPECT_GT(disk.Refused(), 0);
    EXPECT_EQ(rig.runtime.Logged("cannot be saved"), 1);

    disk.Empty();
    EXPECT_THAT(ada.Ask("BuyBattleItem", Purchase(3, 3)), ElementsAre("BItemChange"));
    EXPECT_EQ(rig.runtime.Logged("can be saved again"), 1);
    return Visitor::startingCoins - rig.backend->world.FindCharacterNamed("Ada")->wallet.coin;
  }();

  Rig later({.worldFile = folder.Path("world.db")});
  const Character& ada = *later.backend->world.FindCharacterNamed("Ada");
  EXPECT_EQ(Visitor::startingCoins - ada.wallet.coin, price);
  EXPECT_EQ(later.backend->world.FindAccount("bo@example.com"), nullptr);
}

// A limit on the size of a file is a full disk too, not the end of the backend.
TEST(Store, AFileSizeLimitRefusesTheCommitThatPassesIt) {
  const test::TempFolder folder;
  test::TestRuntime runtime(Role::Server);
  SavedWorld world(folder.Path("world.db"), false, runtime.Log());
  rlimit unlimited{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  rlimit small = unlimited;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  world.data.Get<Diary>().entries.assign(1000, std::string(100, 'x'));
  const bool kept = world.Commit();
  if (!kept) world.Undo();
  world.data.Get<Diary>().entries.emplace_back("small");
  const bool keptSmall = world.Commit();
  setrlimit(RLIMIT_FSIZE, &unlimited);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(keptSmall);
  EXPECT_EQ(runtime.Logged("cannot be saved"), 1);
}

// A new password that could not be saved was never set: the sessions that it would have ended
// stay open, a mailed code stays good, and the same change works once there is room.
TEST(Store, APasswordThatCouldNotBeSavedEndsNoSession) {
  test::FullDisk disk;
  const test::TempFolder folder;
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "change");
    Rig rig({.worldFile = folder.Path(reset ? "reset.db" : "change.db")});
    Backend& backend = *rig.backend;
    std::string mailed;
    backend.Get<Accounts>().mailed.Connect(
        &rig, [&](const Account&, const std::string& code) { mailed = code; });
    const std::string email = "ada@example.com";
    ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
    backend.Get<Characters>().CreateNewcomer(*backend.world.FindAccount(email), "Ada", female);
    const auto logIn = [&] {
      const auto transfer =
          rig.network->Post(fmt::format("http://here:{}/account/login", backend.server.Port()),
                            {{"rUsername", email}, {"rPassword", "secret horse"}});
      rig.runtime.Run(0.1f);
      return net::Json::Parse(transfer->Response()->body)->Text("tempId");
    };
    // One who learnt the old password is in the town.
    const std::string thiefs = logIn();
    net::SocketClient thief(rig.runtime);
    std::vector<std::string> heard;
    for (const char* event : {"signIn", "InvalidSession"}) {
      thief.On(event, &rig, [&heard, event] { heard.emplace_back(event); });
    }
    thief.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
    rig.runtime.Run(0.2f);
    thief.Emit("signIn",
               net::Json::Object({{"tempIdentity", thiefs}, {"email", email}, {"dataVersion", 0}}));
    thief.Emit("UpdateDataLog");
    rig.runtime.Run(0.2f);
    ASSERT_THAT(heard, ElementsAre("signIn"));
    const std::string owners = logIn();
    if (reset) {
      ASSERT_EQ(rig.Code("/account/forgot", {{"fEmail", email}}), 0);
    }
    const auto setNew = [&] {
      return reset ? rig.Code("/account/recover", {{"rEmail", email},
                                                   {"rCode", mailed},
                                                   {"rNewPassword", "other horse"},
                                                   {"rConfirmPassword", "other horse"}})
                   : rig.Code("/account/changepass", {{"rPassword", "secret horse"},
                                                      {"rNewPassword", "other horse"},
                                                      {"rConfirmPassword", "other horse"},
                                                      {"rTempId", owners},
                                                      {"rEmail", email}});
    };

    disk.Fill();
    EXPECT_EQ(setNew(), 1);
    rig.runtime.Run(0.2f);
    disk.Empty();
    EXPECT_THAT(heard, ElementsAre("signIn"));
    EXPECT_EQ(backend.Players().size(), 1U);
    EXPECT_NE(backend.Get<Accounts>().Verify(email, owners), nullptr);

    EXPECT_EQ(setNew(), 0);
    rig.runtime.Run(0.2f);
    EXPECT_THAT(heard, ElementsAre("signIn", "InvalidSession"));
    EXPECT_TRUE(backend.Players().empty());
  }
}

// The mailed code of an address is spent only with the confirmation that it brings.
TEST(Store, AConfirmationThatCouldNotBeSavedSpendsNoCode) {
  test::FullDisk disk;
  const test::TempFolder folder;
  Rig rig({.worldFile = folder.Path("world.db")});
  Backend& backend = *rig.backend;
  std::string mailed;
  backend.Get<Accounts>().mailed.Connect(
      &rig, [&](const Account&, const std::string& code) { mailed = code; });
  const std::string email = "ada@example.com";
  ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
  const net::Form session = {
      {"rEmail", email},
      {"rTempId", backend.Get<Accounts>().OpenSession(*backend.world.FindAccount(email))}};
  ASSERT_EQ(rig.Code("/account/verifyrequest", session), 0);
  net::Form confirmation = session;
  confirmation.emplace_back("rCode", mailed);

  disk.Fill();
  EXPECT_EQ(rig.Code("/account/verifyemail", confirmation), 1);
  EXPECT_FALSE(backend.world.FindAccount(email)->isconfirm);
  disk.Empty();
  EXPECT_EQ(rig.Code("/account/verifyemail", confirmation), 0);
  EXPECT_TRUE(backend.world.FindAccount(email)->isconfirm);
}

// A code is mailed once it is kept: one that the world put back would open nothing.
TEST(Store, ACodeThatCouldNotBeSavedIsNotMailed) {
  test::FullDisk disk;
  const test::TempFolder folder;
  Rig rig({.worldFile = folder.Path("world.db")});
  Backend& backend = *rig.backend;
  std::vector<std::string> mailed;
  backend.Get<Accounts>().mailed.Connect(
      &rig, [&](const Account&, const std::string& code) { mailed.push_back(code); });
  const std::string email = "ada@example.com";
  ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
  const net::Form session = {
      {"rEmail", email},
      {"rTempId", backend.Get<Accounts>().OpenSession(*backend.world.FindAccount(email))}};

  disk.Fill();
  EXPECT_EQ(rig.Code("/account/forgot", {{"fEmail", email}}), 1);
  EXPECT_EQ(rig.Code("/account/verifyrequest", session), 1);
  EXPECT_THAT(mailed, testing::IsEmpty());
  EXPECT_EQ(rig.runtime.Logged("your code is"), 0);
  disk.Empty();
  ASSERT_EQ(rig.Code("/account/forgot", {{"fEmail", email}}), 0);
  ASSERT_EQ(mailed.size(), 1U);
  EXPECT_EQ(rig.Code("/account/recover", {{"rEmail", email},
                                          {"rCode", mailed[0]},
                                          {"rNewPassword", "other horse"},
                                          {"rConfirmPassword", "other horse"}}),
            0);
}

TEST(Store, ACharacterThatCouldNotBeSavedIsNeitherKeptNorPlayed) {
  test::FullDisk disk;
  const test::TempFolder folder;
  Rig rig({.worldFile = folder.Path("world.db")});
  Visitor bo(rig, "Bodilia", false);
  ASSERT_THAT(bo.heard, ElementsAre("CreateCharacter"));
  const std::size_t population = rig.backend->world.characters.size();
  const net::Json creation = net::Json::Object({{"cname", "Bodilia"}, {"cgender", male}});

  disk.Fill();
  // The refusal gives the creation screen back to the player.
  EXPECT_THAT(bo.Ask("CreateCharacter", creation), ElementsAre("ErrorData", "NameNotAvailble"));
  EXPECT_EQ(rig.backend->world.characters.size(), population);
  EXPECT_TRUE(rig.backend->Players().empty());

  disk.Empty();
  EXPECT_THAT(bo.Ask("CreateCharacter", creation), ElementsAre("signIn"));
  EXPECT_EQ(rig.backend->Players().size(), 1U);
}

// Entering a character changes it, so a full disk refuses that too: the player must not be left
// waiting for a session reply that will never come, nor counted as playing.
TEST(Store, AnEntryThatCouldNotBeSavedSendsTheClientBackToTheTitle) {
  test::FullDisk disk;
  const test::TempFolder folder;
  // With a second character the entry is the choice among them.
  for (const bool choosing : {false, true}) {
    SCOPED_TRACE(choosing ? "chosen" : "only one");
    Rig rig({.worldFile = folder.Path(choosing ? "chosen.db" : "one.db"), .veterans = choosing});
    Backend& backend = *rig.backend;
    const Account& account = backend.world.AddAccount("bo@example.com");
    const int id = backend.Get<Characters>().CreateNewcomer(account, "Bodilia", male).id;
    if (choosing) backend.Get<Characters>().CreateVeteran(account);
    rig.runtime.Run(1.5f);

    net::SocketClient link(rig.runtime);
    std::vector<std::string> heard;
    for (const char* event : {"signIn", "ErrorData", "InvalidSession"}) {
      link.On(event, &rig, [&heard, event](const net::Json&) { heard.emplace_back(event); });
    }
    link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
    rig.runtime.Run(0.2f);
    link.Emit("signIn",
              net::Json::Object({{"tempIdentity", backend.Get<Accounts>().OpenSession(account)},
                                 {"email", account.email},
                                 {"dataVersion", 0}}));
    rig.runtime.Run(0.1f);
    disk.Fill();
    link.Emit("UpdateDataLog");
    rig.runtime.Run(0.2f);
    if (choosing) link.Emit("signInSelect", net::Json::Object({{"CharID", id}}));
    rig.runtime.Run(0.2f);
    EXPECT_THAT(heard, ElementsAre("ErrorData", "InvalidSession"));
    EXPECT_TRUE(backend.Players().empty());
    disk.Empty();
  }
}

// A handler that throws part-way has changed a character and a shared section, added a
// character and emitted an answer: all of it goes, and the player hears the refusal.
TEST(Store, ARequestWhoseHandlerFailsKeepsNothingOfWhatItChanged) {
  const test::TempFolder folder;
  const auto meddle = [](Backend& backend, Character& character) {
    character.wallet.coin += 500;
    character.data.Get<Diary>().entries.emplace_back("mine");
    backend.world.data.Get<Diary>().entries.emplace_back("ours");
    backend.world.characters.push_back({.id = 99999, .name = "Stray"});
    throw Error("half done");
  };
  const int coins = [&] {
    Rig rig({.worldFile = folder.Path("world.db")});
    Backend& backend = *rig.backend;
    backend.On("Meddle", &rig, [&](Player& player, const net::Json&) {
      player.Emit("Meddled");
      meddle(backend, player.character);
    });
    backend.RefuseUnsaved("Meddle", [](net::SocketPeer& peer) { peer.Emit("NameNotAvailble"); });
    backend.Route("/meddle", &rig, [&](const net::HttpRequest&) -> net::Json {
      meddle(backend, *backend.world.FindCharacterNamed("Ada"));
      return net::Json::Object({{"code", 0}});
    });
    backend.RefuseUnsavedPage("/meddle", [] { return net::Json::Object({{"code", 7}}); });
    Visitor ada(rig, "Ada");
    ada.link.On("Meddled", &ada, [&ada](const net::Json&) { ada.heard.emplace_back("Meddled"); });
    const std::size_t population = backend.world.characters.size();

    // As a timer's work that told nobody yet, which is not the failed request's to put back.
    Character& online = *backend.world.FindCharacterNamed("Ada");
    online.wallet.coin += 7;
    rig.runtime.ExpectFault("half done");
    EXPECT_THAT(ada.Ask("Meddle"), ElementsAre("ErrorData", "NameNotAvailble"));
    rig.runtime.ExpectFault("half done");
    EXPECT_EQ(rig.Code("/meddle", {{"rPassword", backend.options.secrets.webPassword}}), 7);

    EXPECT_EQ(online.wallet.coin, Visitor::startingCoins + 7);
    EXPECT_THAT(backend.world.characters, testing::SizeIs(population));
    EXPECT_THAT(backend.world.data.Get<Diary>().entries, IsEmpty());
    EXPECT_THAT(online.data.Get<Diary>().entries, IsEmpty());
    EXPECT_THAT(ada.Ask("BuyBattleItem", Purchase(1, 1)), ElementsAre("BItemChange"));
    EXPECT_LT(online.wallet.coin, Visitor::startingCoins + 7);
    return online.wallet.coin;
  }();
  Rig later({.worldFile = folder.Path("world.db")});
  SavedWorld& world = later.backend->world;
  EXPECT_EQ(world.FindCharacterNamed("Ada")->wallet.coin, coins);
  EXPECT_THAT(world.FindCharacterNamed("Ada")->data.Get<Diary>().entries, IsEmpty());
  EXPECT_THAT(world.data.Get<Diary>().entries, IsEmpty());
  EXPECT_EQ(world.FindCharacterNamed("Stray"), nullptr);
}

// A page that answers on a later frame, as one that hashes a password does: work of it that fails
// part-way, that ends without an answer or that never runs keeps nothing, and its client hears the
// page's refusal rather than waiting.
TEST(Store, APageAnsweredLaterKeepsNothingOfWorkThatFailsAndIsAnsweredAllTheSame) {
  const test::TempFolder folder;
  struct Case {
    std::string_view how;
    int code;
  };
  const std::vector<Case> cases = {
      {"answers", 0}, {"throws", 7}, {"is silent", 7}, {"is dropped", 7}};
  {
    Rig rig({.worldFile = folder.Path("world.db")});
    Backend& backend = *rig.backend;
    Visitor ada(rig, "Ada");
    Character& online = *backend.world.FindCharacterNamed("Ada");
    std::string how;
    std::function<void()> work;  // handed off, and done on the next frame
    backend.server.RouteLater("/later", &rig,
                              [&](const net::HttpRequest& request, const net::LaterAnswer& answer) {
                                how = request.Field("how");
                                work = answer.Later<>(std::function<void()>([&, answer] {
                                  online.wallet.coin += 500;
                                  online.data.Get<Diary>().entries.push_back(how);
                                  backend.world.data.Get<Diary>().entries.push_back(how);
                                  if (how == "throws") throw Error("half done");
                                  if (how == "answers")
                                    answer({.body = net::Json::Object({{"code", 0}}).Dump()});
                                }));
                              });
    backend.RefuseUnsavedPage("/later", [] { return net::Json::Object({{"code", 7}}); });
    rig.runtime.Every(Phase::Tick, &rig, [&] {
      if (!work) return;
      if (how == "is dropped") {
        work = nullptr;
      } else {
        std::exchange(work, nullptr)();
      }
    });

    for (const Case& one : cases) {
      SCOPED_TRACE(one.how);
      const int coins = online.wallet.coin;
      // As a timer's work that told nobody yet, which is not the page's to put back.
      online.wallet.coin += 7;
      if (one.how == "throws") rig.runtime.ExpectFault("half done");
      EXPECT_EQ(rig.Code("/later", {{"how", std::string(one.how)}}), one.code);
      EXPECT_EQ(online.wallet.coin, coins + 7 + (one.code == 0 ? 500 : 0));
    }
    EXPECT_THAT(online.data.Get<Diary>().entries, ElementsAre("answers"));
    EXPECT_THAT(backend.world.data.Get<Diary>().entries, ElementsAre("answers"));
  }
  Rig later({.worldFile = folder.Path("world.db")});
  SavedWorld& world = later.backend->world;
  EXPECT_EQ(world.FindCharacterNamed("Ada")->wallet.coin, Visitor::startingCoins + 4 * 7 + 500);
  EXPECT_THAT(world.FindCharacterNamed("Ada")->data.Get<Diary>().entries, ElementsAre("answers"));
  EXPECT_THAT(world.data.Get<Diary>().entries, ElementsAre("answers"));
}

// What a battle server reported before it registered is replayed inside its registration, each
// report as a request of its own: one that fails puts back only what it changed.
TEST(Store, AReplayedReportThatFailsPutsBackOnlyItsOwnChanges) {
  const test::TempFolder folder;
  const auto hosting = std::make_shared<StandInHosting>();
  {
    Rig rig({.worldFile = folder.Path("world.db"), .hosting = hosting});
    Backend& backend = *rig.backend;
    auto& servers = backend.Get<BattleServers>();
    servers.OnReport("Note", &rig, [&](BattleServer&, const net::Json& data) {
      backend.world.data.Get<Diary>().entries.push_back(data.Text("entry"));
      if (data.Text("entry") == "bad") throw Error("half done");
    });
    const Ref<BattleServer> server = servers.Acquire();
    net::SocketClient link(rig.runtime);
    link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
    rig.runtime.Run(0.2f);
    for (const char* entry : {"first", "bad", "last"}) {
      link.Emit("Note", net::Json::Object({{"entry", entry}}));
    }
    rig.runtime.Run(0.1f);
    EXPECT_THAT(backend.world.data.Get<Diary>().entries, IsEmpty());

    rig.runtime.ExpectFault("half done");
    const Launch& launch = hosting->launches.at(0);
    link.Emit("GetDataServer", net::Json::Object({{"pid", launch.processId},
                                                  {"keycode", launch.registrationPassword},
                                                  {"insidePass", 2345678}}));
    rig.runtime.Run(0.2f);
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->Registered());
    EXPECT_THAT(backend.world.data.Get<Diary>().entries, ElementsAre("first", "last"));
  }
  Rig later({.worldFile = folder.Path("world.db"), .hosting = hosting});
  EXPECT_THAT(later.backend->world.data.Get<Diary>().entries, ElementsAre("first", "last"));
}

// A server's early reports are short. Any other connection could send megabytes while a server
// registers, and none of that is held for it.
TEST(Store, OnlyShortReportsAreHeldForAConnectionThatHasYetToRegister) {
  const auto hosting = std::make_shared<StandInHosting>();
  Rig rig({.hosting = hosting});
  Backend& backend = *rig.backend;
  auto& servers = backend.Get<BattleServers>();
  std::vector<std::size_t> notes;
  servers.OnReport("Note", &rig, [&](BattleServer&, const net::Json& data) {
    notes.push_back(data.Text("entry").size());
  });
  servers.Acquire();
  net::SocketClient link(rig.runtime);
  link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
  rig.runtime.Run(0.2f);
  for (const std::size_t size : {std::size_t{5}, std::size_t{1} << 20, std::size_t{7}}) {
    link.Emit("Note", net::Json::Object({{"entry", std::string(size, 'x')}}));
  }
  rig.runtime.Run(0.1f);

  const Launch& launch = hosting->launches.at(0);
  link.Emit("GetDataServer", net::Json::Object({{"pid", launch.processId},
                                                {"keycode", launch.registrationPassword},
                                                {"insidePass", 2345678}}));
  rig.runtime.Run(0.2f);
  EXPECT_THAT(notes, ElementsAre(5, 7));
}

// A server that did not register in time is lost, and the next takes its number and port; one that
// registers late under the lost one's id is a stranger all the same, not the new server, whose
// battle would be lost with the stray's link.
TEST(BattleServers, ALateRegistrationIsNotTakenForTheServerInItsPlace) {
  const auto hosting = std::make_shared<StandInHosting>();
  Rig rig({.port = 48790, .hosting = hosting});
  auto& servers = rig.backend->Get<BattleServers>();
  Ref<BattleServer> lost = servers.Acquire();
  rig.runtime.Run(16);
  ASSERT_FALSE(lost);
  const Ref<BattleServer> next = servers.Acquire();
  ASSERT_EQ(hosting->launches.size(), 2U);
  const Launch& late = hosting->launches.at(0);
  const Launch& own = hosting->launches.at(1);
  EXPECT_EQ(own.port, late.port);

  const auto registers = [&](const Launch& launch) {
    auto link = std::make_unique<net::SocketClient>(rig.runtime);
    link->Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", rig.backend->server.Port()));
    rig.runtime.Run(0.2f);
    link->Emit("GetDataServer", net::Json::Object({{"pid", launch.processId},
                                                   {"keycode", launch.registrationPassword},
                                                   {"insidePass", 2345678}}));
    rig.runtime.Run(0.2f);
    return link;
  };
  const auto stray = registers(late);
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->Registered());
  EXPECT_FALSE(stray->Connected());
  const auto link = registers(own);
  EXPECT_TRUE(next->Registered());
}

// With a port given, the servers keep to the nine beside it: a tenth battle at once is refused,
// and once one ends the next takes its port.
TEST(BattleServers, ATenthBattleAtOnceIsRefusedWithinTheBlockOfPorts) {
  const auto hosting = std::make_shared<StandInHosting>();
  Rig rig({.port = 48790, .hosting = hosting});
  auto& wars = rig.backend->Get<Wars>();
  std::vector<Ref<Battle>> running;
  for (int war = 0; war < 9; ++war) running.emplace_back(wars.Declare({.mode = GameMode::LandWar}));
  std::vector<int> ports;
  for (const Launch& launch : hosting->launches) ports.push_back(launch.port);
  EXPECT_THAT(ports, ElementsAre(48791, 48792, 48793, 48794, 48795, 48796, 48797, 48798, 48799));
  EXPECT_THAT([&] { wars.Declare({.mode = GameMode::LandWar}); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("48791 to 48799")));
  EXPECT_EQ(hosting->launches.size(), 9U);

  rig.backend->Get<Battles>().Abort(*running.at(3), "it is over");
  rig.runtime.Run(0.1f);
  const Battle& next = wars.Declare({.mode = GameMode::LandWar});
  EXPECT_EQ(next.server->Address(), "127.0.0.1:48794");
}

// Ports of the block that another program holds are passed over for the next of the block: any
// free port may lie in the block of another's backend. With none of the block left, the battle is
// refused.
TEST(BattleServers, APortTakenInTheBlockIsPassedOverForTheNext) {
  const auto hosting = std::make_shared<StandInHosting>();
  Rig rig({.port = 48790, .hosting = hosting});
  const auto held1 = rig.network->Listen({.port = 48791});
  const auto held3 = rig.network->Listen({.port = 48793});
  auto& wars = rig.backend->Get<Wars>();
  std::vector<Ref<Battle>> running;
  for (int war = 0; war < 7; ++war) running.emplace_back(wars.Declare({.mode = GameMode::LandWar}));
  std::vector<int> ports;
  for (const Launch& launch : hosting->launches) ports.push_back(launch.port);
  EXPECT_THAT(ports, ElementsAre(48792, 48794, 48795, 48796, 48797, 48798, 48799));
  EXPECT_THAT([&] { wars.Declare({.mode = GameMode::LandWar}); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("all taken")));
}

// A new world's seeds that cannot be stored would go again with the first commit that fails, from
// under the townsfolk who walk the town: such a start is refused, and one with room or with an
// older world goes ahead.
TEST(Store, ANewWorldThatCannotBeStoredDoesNotStart) {
  const test::TempFolder folder;
  test::FullDisk disk;
  {
    const SavedWorld made(folder.Path("world.db"), false, Logger());
  }
  disk.Fill();
  {
    test::TestRuntime runtime(Role::Server);
    const auto network = std::make_shared<net::MemoryNetwork>();
    net::Install(runtime, network, network);
    EXPECT_THROW(Install(runtime, {.worldFile = folder.Path("world.db"),
                                   .hashCost = common::HashCost::Cheap}),
                 Error);
    EXPECT_EQ(runtime.Logged("cannot be saved"), 1);
  }
  disk.Empty();
  std::size_t population = 0;
  {
    Rig rig({.worldFile = folder.Path("world.db")});
    population = rig.backend->world.characters.size();
    EXPECT_GT(population, 0U);
    rig.runtime.Run(2);
  }
  disk.Fill();
  Rig again({.worldFile = folder.Path("world.db")});
  EXPECT_EQ(again.backend->world.characters.size(), population);
  again.runtime.Run(2);
}

TEST(Store, FindersSeeChangesBeforeAndAfterTheCommitAndAfterARestart) {
  const test::TempFolder folder;
  const auto check = [](SavedWorld& world, std::string_view now, std::string_view before) {
    const Character* found = world.FindCharacterNamed(now);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(world.FindCharacterNamed(before), nullptr);
    EXPECT_EQ(world.FindCharacter(found->Cid()), found);
    EXPECT_EQ(world.LookAtCharacter(found->Cid()), found);
    EXPECT_EQ(world.LookAtCharacter("8"), nullptr);
    const Account* account = world.FindAccount(" BO@Example.com ");
    ASSERT_NE(account, nullptr);
    EXPECT_THAT(world.CharactersOf(*account), ElementsAre(found));
  };
  {
    SavedWorld world(folder.Path("world.db"), false, Logger());
    const int id = world.AddAccount("bo@example.com").id;
    world.characters.push_back({.id = 7, .accountId = id, .name = "Bo"});
    check(world, "bo", "nobody");
    ASSERT_TRUE(world.Commit());
    world.FindCharacterNamed("BO")->name = "Bodil";
    check(world, "bodil", "bo");
    ASSERT_TRUE(world.Commit());
    check(world, "BODIL", "bo");
  }
  SavedWorld again(folder.Path("world.db"), false, Logger());
  check(again, "bodil", "bo");
}

// A search for part of a name finds the names as they are now, stored, renamed or new, oldest
// first, in any letter case of any script; a rename that could not be stored is not found.
TEST(Store, ASearchForPartOfANameFindsNamesAsTheyAreNow) {
  const test::TempFolder folder;
  test::FullDisk disk;
  const auto search = [](const SavedWorld& world, std::string_view part, std::size_t most = 30) {
    std::vector<std::string> names;
    for (const Character* found : world.FindCharactersNaming(part, most)) {
      names.push_back(found->name);
    }
    return names;
  };
  const auto check = [&](const SavedWorld& world) {
    EXPECT_THAT(search(world, "AD"), ElementsAre("Ada Lane", "Zed Adler", "Adam", "Adele"));
    EXPECT_THAT(search(world, "ad", 2), ElementsAre("Ada Lane", "Zed Adler"));
    EXPECT_THAT(search(world, "e"), ElementsAre("Ada Lane", "Zed Adler", "Adele"));
    EXPECT_THAT(search(world, "ada lane"), ElementsAre("Ada Lane"));
    EXPECT_THAT(search(world, "жук"), ElementsAre("Ёлка Жукова"));
    EXPECT_THAT(search(world, "ё"), ElementsAre("Ёлка Жукова"));
    for (const std::string& missing :
         {std::string("cyr"), std::string("%"), std::string("a_a"), std::string("adax"),
          std::string("lane ada"), std::string(10'000, 'a'), std::string()}) {
      EXPECT_THAT(search(world, missing), IsEmpty()) << missing.substr(0, 10);
    }
  };
  {
    SavedWorld world(folder.Path("world.db"), false, Logger());
    const int id = world.AddAccount("ada@example.com").id;
    for (const char* name : {"Ada Lane", "Bo", "Cyrus", "Adam", "Ёлка Жукова"}) {
      world.characters.push_back(
          {.id = static_cast<int>(world.characters.size()) + 1, .accountId = id, .name = name});
    }
    ASSERT_TRUE(world.Commit());
    world.FindCharacterNamed("cyrus")->name = "Zed Adler";
    world.characters.push_back({.id = 6, .accountId = id, .name = "Adele"});
    check(world);
    ASSERT_TRUE(world.Commit());
    check(world);
    world.FindCharacterNamed("adele")->name = "Brynja";
    disk.Fill();
    ASSERT_FALSE(world.Commit());
    world.Undo();
    disk.Empty();
    EXPECT_THAT(search(world, "bryn"), IsEmpty());
    check(world);
  }
  const SavedWorld again(folder.Path("world.db"), false, Logger());
  check(again);
}

// A guild's members are found as they are now, the oldest first: a join, a leave and a rename are
// seen before and after the commit, a commit that the disk refused leaves the members as they
// were once it is undone, and a restart finds them as stored.
TEST(Store, AGuildsMembersAreFoundAsTheyAreNow) {
  const test::TempFolder folder;
  test::FullDisk disk;
  const auto members = [](const SavedWorld& world, std::string_view gid = "5") {
    std::vector<std::string> names;
    for (const Character* found : world.FindMembersOf(gid)) names.push_back(found->name);
    return names;
  };
  {
    SavedWorld world(folder.Path("world.db"), false, Logger());
    const int id = world.AddAccount("ada@example.com").id;
    for (const auto& [name, gid] : {std::pair("Ada", "5"), {"Bo", "5"}, {"Cy", "0"}}) {
      world.characters.push_back({.id = static_cast<int>(world.characters.size()) + 1,
                                  .accountId = id,
                                  .name = name,
                                  .guildId = gid});
    }
    EXPECT_THAT(members(world), ElementsAre("Ada", "Bo"));
    ASSERT_TRUE(world.Commit());
    EXPECT_THAT(members(world), ElementsAre("Ada", "Bo"));
    for (const std::string_view guildless : {"0", "", "6"}) {
      EXPECT_THAT(members(world, guildless), IsEmpty()) << guildless;
    }

    world.FindCharacterNamed("bo")->guildId = "0";
    world.FindCharacterNamed("cy")->guildId = "5";
    world.FindCharacterNamed("ada")->name = "Adela";
    world.characters.push_back({.id = 4, .accountId = id, .name = "Dee", .guildId = "5"});
    EXPECT_THAT(members(world), ElementsAre("Adela", "Cy", "Dee"));
    ASSERT_TRUE(world.Commit());
    EXPECT_THAT(members(world), ElementsAre("Adela", "Cy", "Dee"));

    disk.Fill();
    world.FindCharacterNamed("cy")->guildId = "6";
    ASSERT_FALSE(world.Commit());
    EXPECT_THAT(members(world), ElementsAre("Adela", "Dee"));
    EXPECT_THAT(members(world, "6"), ElementsAre("Cy"));
    world.Undo();
    disk.Empty();
    EXPECT_THAT(members(world), ElementsAre("Adela", "Cy", "Dee"));
    EXPECT_THAT(members(world, "6"), IsEmpty());
  }
  const SavedWorld again(folder.Path("world.db"), false, Logger());
  EXPECT_THAT(members(again), ElementsAre("Adela", "Cy", "Dee"));
  EXPECT_THAT(members(again, "6"), IsEmpty());
}

struct Tally {
  static constexpr std::string_view section = "tally";
  int wins = 0;
  CRATERWIND_KEYS(wins);
};

// The rankings that the world keeps give what ranking every character now would give: by score,
// then level, then age, among ties, scores of 0 and below 0 too, whatever was changed since the
// last commit, a commit that the disk refused and was undone, a request put back and a restart.
TEST(Store, ARankingIsWhatRankingEveryCharacterNowGives) {
  const test::TempFolder folder;
  test::FullDisk disk;
  const SavedWorld::Score wins = [](const Character& one) { return one.data.Peek<Tally>().wins; };
  const auto names = [](const std::vector<const Character*>& characters) {
    std::vector<std::string> shown;
    for (const Character* character : characters) {
      shown.push_back(fmt::format("{} {}", character->name, character->guildId));
    }
    return shown;
  };
  const auto check = [&](const SavedWorld& world, std::optional<std::size_t> ranking) {
    std::vector<const Character*> all;
    for (const Character& character : world.characters) all.push_back(&character);
    std::ranges::stable_sort(all, [&](const Character* a, const Character* b) {
      const auto score = [&](const Character* one) { return ranking ? wins(*one) : 0; };
      return std::tuple(score(a), a->level) > std::tuple(score(b), b->level);
    });
    for (const std::size_t most : {1, 3, 5, 30}) {
      const std::vector<const Character*> slow(all.begin(),
                                               all.begin() + std::min(most, all.size()));
      EXPECT_EQ(names(world.Best(ranking, most)), names(slow))
          << (ranking ? "by wins" : "by level") << ", the first " << most;
    }
  };
  const auto change = [](SavedWorld& world, std::string_view name, int level, int tally) {
    Character& character = *world.FindCharacterNamed(name);
    character.level = level;
    character.data.Get<Tally>().wins = tally;
  };
  {
    SavedWorld world(folder.Path("world.db"), false, Logger());
    const std::size_t byWins = world.AddRanking(wins);
    const int id = world.AddAccount("ada@example.com").id;
    // Ties of wins and of levels, and most of no wins at all.
    const std::tuple<const char*, int, int> made[] = {{"Ada", 3, 2}, {"Bo", 5, 0},  {"Cy", 3, 2},
                                                      {"Dee", 5, 0}, {"Eli", 1, 7}, {"Fay", 9, -1},
                                                      {"Gus", 3, 0}, {"Hal", 5, 2}, {"Ivy", 2, 0}};
    for (const auto& [name, level, tally] : made) {
      Character& character = world.characters.emplace_back(
          Character{.id = static_cast<int>(world.characters.size()) + 1,
                    .accountId = id,
                    .name = name,
                    .level = level});
      character.data.Get<Tally>().wins = tally;
    }
    check(world, byWins);
    ASSERT_TRUE(world.Commit());
    check(world, byWins);
    check(world, std::nullopt);

    change(world, "ada", 5, 2);
    change(world, "bo", 5, 7);
    change(world, "hal", 5, 0);
    world.FindCharacterNamed("cy")->name = "Cyan";
    world.FindCharacterNamed("dee")->guildId = "4";
    world.characters.push_back({.id = 10, .accountId = id, .name = "Jo", .level = 9});
    check(world, byWins);
    check(world, std::nullopt);
    ASSERT_TRUE(world.Commit());
    check(world, byWins);
    check(world, std::nullopt);

    disk.Fill();
    change(world, "gus", 9, 3);
    change(world, "eli", 1, 0);
    ASSERT_FALSE(world.Commit());
    check(world, byWins);
    world.Undo();
    disk.Empty();
    check(world, byWins);
    check(world, std::nullopt);
    EXPECT_EQ(world.FindCharacterNamed("gus")->level, 3);

    change(world, "ivy", 9, 9);
    world.Discard();
    check(world, byWins);
    check(world, std::nullopt);
  }
  SavedWorld again(folder.Path("world.db"), false, Logger());
  // A ranking added after some were changed files them as they were stored.
  change(again, "fay", 1, 4);
  const std::size_t byWins = again.AddRanking(wins);
  check(again, byWins);
  again.Discard();
  check(again, byWins);
  check(again, std::nullopt);
}

// A record holds more than a message from outside may, as the market or the mail of a large world
// does, and is read back whole, not taken for damage that would set the whole world aside.
TEST(Store, ARecordLargerThanAnyMessageIsReadBack) {
  const test::TempFolder folder;
  const std::vector<std::vector<std::string>> diaries = {
      {std::string(net::Json::maxBytes, 'x')}, std::vector<std::string>(net::Json::maxValues, "x")};
  for (std::size_t i = 0; i < diaries.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "long" : "many");
    const std::string path = folder.Path(fmt::format("{}.db", i));
    {
      SavedWorld world(path, false, Logger());
      world.data.Get<Diary>().entries = diaries[i];
      ASSERT_TRUE(world.Commit());
      // What a refused commit puts back is read from the stored record too.
      world.data.Get<Diary>().entries.emplace_back("unsaved");
      world.Discard();
      EXPECT_EQ(world.data.Get<Diary>().entries.size(), diaries[i].size());
    }
    SavedWorld again(path, false, Logger());
    EXPECT_TRUE(again.data.Get<Diary>().entries == diaries[i]);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  }
}

// It holds password hashes: a world made before, or copied in, open to others is closed to them.
TEST(Store, OnlyItsOwnerMayReadTheDatabaseAndItsLog) {
  namespace fs = std::filesystem;
  const test::TempFolder folder;
  const std::string path = folder.Path("world.db");
  LeaveKilled(folder, path);
  for (const std::string& file : {path, path + "-wal"}) {
    fs::permissions(file, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  }
  const SavedWorld again(path, false, Logger());
  EXPECT_EQ(again.accounts.size(), 1U);
  for (const std::string& file : {path, path + "-wal"}) {
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
}

// A world that is set aside keeps its password hashes: one that came open to others is closed to
// them, whether it was taken in, found damaged or put aside by a fresh start.
TEST(Store, OnlyItsOwnerMayReadAWorldSetAside) {
  namespace fs = std::filesystem;
  const std::string oldWorld =
      R"({"accounts":[{"id":1,"email":"ada@example.com","passwordHash":"x"}]})"
      "\n";
  struct Case {
    const char* name;
    const char* file;
    std::string content;
    bool fresh;
    const char* aside;
  };
  const Case cases[] = {
      {"taken in", "world.jsonl", oldWorld, false, "world.jsonl.imported"},
      {"damaged", "world.jsonl", "not a world", false, "world.jsonl.damaged"},
      {"fresh", "world.db", "", true, "world.db.damaged"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    const test::TempFolder folder;
    if (one.content.empty()) {
      SavedWorld(folder.Path(one.file), false, Logger()).AddAccount("ada@example.com");
    } else {
      ReplaceFile(folder.Path(one.file), one.content);
    }
    fs::permissions(folder.Path(one.file), fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::add);
    const SavedWorld world(folder.Path("world.db"), one.fresh, Logger());
    ASSERT_TRUE(fs::exists(folder.Path(one.aside)));
    EXPECT_EQ(fs::status(folder.Path(one.aside)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

// The log that a kill left goes aside with its world: left behind, it would be played into the new
// one.
TEST(Store, ALogLeftByAKillGoesAsideWithItsWorld) {
  const test::TempFolder folder;
  const std::string path = folder.Path("world.db");
  LeaveKilled(folder, path);
  {
    const SavedWorld fresh(path, true, Logger());
    EXPECT_THAT(fresh.accounts, IsEmpty());
  }
  WorldDatabase aside(path + ".damaged");
  std::vector<std::string> kept;
  aside.ReadAccounts([&](const StoredRow& row) { kept.push_back(row.record); });
  EXPECT_THAT(kept, ElementsAre(testing::HasSubstr("ada@example.com")));
}

TEST(Store, TakesInAnOlderWorldOnceAndClearsItsDrafts) {
  const test::TempFolder folder;
  ReplaceFile(
      folder.Path("world.jsonl"),
      R"({"accounts":[{"id":1,"email":"ada@example.com"}],"data":{"diary":{"entries":["x"]}}})"
      "\n"
      R"({"id":1001,"accountId":1,"name":"Ada","level":7,"data":{"diary":{"entries":["y"]}}})"
      "\n");
  ReplaceFile(folder.Path("world.jsonl.Ab12Cd"), "half a save");
  for (int start = 0; start < 2; ++start) {
    SavedWorld world(folder.Path("world.db"), false, Logger());
    ASSERT_NE(world.FindAccount("ada@example.com"), nullptr);
    Character& ada = *world.FindCharacterNamed("Ada");
    EXPECT_EQ(ada.level, 7);
    EXPECT_THAT(ada.data.Get<Diary>().entries, ElementsAre("y"));
    EXPECT_THAT(world.data.Get<Diary>().entries, ElementsAre("x"));
    EXPECT_EQ(world.characters.size(), 1U);
    EXPECT_FALSE(world.IsNew(ada)) << "taken in, so stored";
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    files.push_back(entry.path().filename());
  }
  std::ranges::sort(files);
  EXPECT_THAT(files, ElementsAre("world.db", "world.jsonl.imported"));
}

// New ids follow the last one, so an older world out of their order would give a newcomer the id
// of an account that it holds, and the next commit would write over that account's row.
TEST(Store, AnOlderWorldOutOfOrderLosesNoAccountAndOneWithAnIdTwiceIsSetAside) {
  const test::TempFolder folder;
  ReplaceFile(
      folder.Path("world.jsonl"),
      R"({"accounts":[{"id":2,"email":"bo@example.com"},{"id":1,"email":"ada@example.com"}]})"
      "\n"
      R"({"id":1002,"accountId":2,"name":"Bo"})"
      "\n"
      R"({"id":1001,"accountId":1,"name":"Ada"})"
      "\n");
  {
    SavedWorld world(folder.Path("world.db"), false, Logger());
    EXPECT_EQ(world.AddAccount("cy@example.com").id, 3);
    ASSERT_TRUE(world.Commit());
  }
  SavedWorld world(folder.Path("world.db"), false, Logger());
  for (const char* email : {"ada@example.com", "bo@example.com", "cy@example.com"}) {
    EXPECT_NE(world.FindAccount(email), nullptr) << email;
  }
  EXPECT_NE(world.FindCharacterNamed("Bo"), nullptr);

  for (
      const std::string& twice :
      {std::string(
           R"({"accounts":[{"id":1,"email":"ada@example.com"},{"id":1,"email":"bo@example.com"}]})"),
       std::string(R"({"accounts":[]})"
                   "\n"
                   R"({"id":1001,"accountId":1,"name":"Ada"})"
                   "\n"
                   R"({"id":1001,"accountId":1,"name":"Bo"})")}) {
    const test::TempFolder other;
    ReplaceFile(other.Path("world.jsonl"), twice);
    const SavedWorld set(other.Path("world.db"), false, Logger());
    EXPECT_THAT(set.accounts, IsEmpty());
    EXPECT_THAT(set.characters, IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(other.Path("world.jsonl.damaged")));
  }
}

TEST(Store, AnUnreadableOlderWorldOrDatabaseIsSetAside) {
  const std::pair<const char*, std::string> cases[] = {
      {"world.jsonl", std::string(4096, 'x')},
      {"world.db", std::string(4096, 'x')},
      // A character without its id.
      {"world.jsonl", R"({"accounts":[{"id":1,"email":"ada@example.com"}]})"
                      "\n"
                      R"({"accountId":1,"name":"Ada"})"
                      "\n"},
  };
  for (const auto& [file, content] : cases) {
    const test::TempFolder folder;
    ReplaceFile(folder.Path(file), content);
    test::TestRuntime runtime(Role::Server);
    {
      const SavedWorld world(folder.Path("world.db"), false, runtime.Log());
      EXPECT_THAT(world.accounts, IsEmpty());
    }
    EXPECT_EQ(runtime.Logged("the damaged one is now"), 1) << file;
    EXPECT_TRUE(std::filesystem::exists(folder.Path(file) + ".damaged")) << file;
  }
}

// A table dropped from a stored world, or a file with the tables but no version, is damage: the
// file is set aside as it is, and a new world starts and can be written.
TEST(Store, AWorldThatLacksATableOrItsVersionIsSetAsideWhole) {
  for (const char* damage : {"DROP TABLE accounts", "DROP TABLE characters", "DROP TABLE shared",
                             "PRAGMA user_version = 0"}) {
    const test::TempFolder folder;
    const std::string path = folder.Path("world.db");
    {
      WorldDatabase database(path);
      database.Write({.accounts = {{1, {}, R"({"id":1,"email":"ada@example.com"})"}},
                      .characters = {{1001, {}, R"({"id":1001,"accountId":1,"name":"Ada"})"}},
                      .sections = {{0, "diary", R"({"entries":["kept"]})"}}});
    }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, damage, nullptr, nullptr, nullptr), SQLITE_OK) << damage;
    sqlite3_close(handle);
    const std::optional<std::string> damaged = ReadFile(path);

    test::TestRuntime runtime(Role::Server);
    {
      SavedWorld world(path, false, runtime.Log());
      EXPECT_EQ(runtime.Logged("the damaged one is now"), 1) << damage;
      EXPECT_THAT(world.accounts, IsEmpty()) << damage;
      world.AddAccount("bo@example.com");
      EXPECT_TRUE(world.Commit()) << damage;
    }
    EXPECT_TRUE(ReadFile(path + ".damaged") == damaged) << damage;
    const SavedWorld again(path, false, runtime.Log());
    ASSERT_EQ(again.accounts.size(), 1U) << damage;
    EXPECT_EQ(again.accounts.front().email, "bo@example.com");
  }
}

// A world that a later build made is refused with its version named, and left byte for byte as
// it was, so that the later build still finds it.
TEST(Store, AWorldOfALaterVersionIsRefusedAndLeftAsItWas) {
  const test::TempFolder folder;
  const std::string path = folder.Path("world.db");
  {
    WorldDatabase database(path);
    database.Write({.accounts = {{1, {}, R"({"id":1,"email":"ada@example.com"})"}}});
  }
  ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
  // As the later build left it: its schema's number, and a journal of its own choosing.
  std::string later = *ReadFile(path);
  constexpr std::size_t writeFormat = 18, readFormat = 19, userVersion = 63;
  later[writeFormat] = later[readFormat] = 1;
  later[userVersion] = 2;
  ReplaceFile(path, later);

  try {
    const SavedWorld world(path, false, Logger());
    ADD_FAILURE() << "a later world was opened";
  } catch (const StoreError& refused) {
    EXPECT_THAT(refused.what(), testing::HasSubstr("of a later version (2)"));
  }
  EXPECT_TRUE(ReadFile(path) == later) << "the later world was written to";
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

// The accounts read well and a character does not, whether its record or a page of its table is
// damaged: nothing of what was read before lasts, so no finder leads into the world that was set
// aside.
TEST(Store, ADatabaseDamagedPartWayIsSetAsideWhole) {
  for (const bool inAPage : {false, true}) {
    SCOPED_TRACE(inAPage ? "a page" : "a record");
    const test::TempFolder folder;
    WorldChanges rows{.accounts = {{1, {}, R"({"id":1,"email":"ada@example.com"})"}},
                      .characters = {{1001, {}, "half a record"}}};
    if (inAPage) {
      // Two a page, so that the table has many pages, of which the last goes.
      rows.characters.clear();
      for (int id = 1001; id <= 1100; ++id) {
        rows.characters.push_back(
            {id,
             {},
             fmt::format(R"({{"id":{},"accountId":1,"name":"N{}","note":"{}"}})", id, id,
                         std::string(1500, 'x'))});
      }
    }
    WorldDatabase(folder.Path("world.db")).Write(rows);
    if (inAPage) {
      constexpr std::size_t pageBytes = 4096;
      std::string file = *ReadFile(folder.Path("world.db"));
      ASSERT_GT(file.size(), 20 * pageBytes);
      file.replace(file.size() - pageBytes, pageBytes, pageBytes, '\0');
      ReplaceFile(folder.Path("world.db"), file);
    }
    test::TestRuntime runtime(Role::Server);
    {
      SavedWorld world(folder.Path("world.db"), false, runtime.Log());
      EXPECT_EQ(runtime.Logged("the damaged one is now"), 1);
      EXPECT_EQ(world.FindAccount("ada@example.com"), nullptr);
      EXPECT_EQ(world.FindCharacter("1001"), nullptr);

      const int id = world.AddAccount("ada@example.com").id;
      world.characters.push_back({.id = 1001, .accountId = id, .name = "Ada"});
      ASSERT_TRUE(world.Commit());
      EXPECT_EQ(world.FindAccount("ada@example.com"), &world.accounts.front());
      EXPECT_EQ(world.FindCharacterNamed("ada"), &world.characters.front());
      EXPECT_THAT(world.CharactersOf(world.accounts.front()),
                  ElementsAre(&world.characters.front()));
    }
    const SavedWorld again(folder.Path("world.db"), false, runtime.Log());
    EXPECT_EQ(again.characters.size(), 1U);
  }
}

// A statement of a commit that fails after others went through, as one that a trigger refuses,
// leaves none of them, and the next commit goes through.
TEST(Store, AWriteThatFailsPartWayLeavesNothingAndTheNextGoesThrough) {
  const test::TempFolder folder;
  const std::string path = folder.Path("world.db");
  {
    WorldDatabase database(path);
    database.Write({.accounts = {{1, {}, R"({"id":1,"email":"ada@example.com"})"}}});
  }
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle,
                         "CREATE TRIGGER refuse BEFORE INSERT ON characters WHEN NEW.id = 13 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);

  WorldDatabase database(path);
  EXPECT_THROW(database.Write({.accounts = {{2, {}, R"({"id":2,"email":"bo@example.com"})"}},
                               .characters = {{13, {}, R"({"id":13})"}}}),
               StoreError);
  database.Write({.accounts = {{3, {}, R"({"id":3,"email":"cy@example.com"})"}}});
  std::vector<int> ids;
  database.ReadAccounts([&](const StoredRow& row) { ids.push_back(row.id); });
  EXPECT_THAT(ids, ElementsAre(1, 3));
}

// A character's feature data that is not an object, as a hand's edit may leave it, is read as none,
// so that the first feature to keep something there can store it.
TEST(Store, FeatureDataThatIsNoObjectIsReadAsNone) {
  const test::TempFolder folder;
  const std::string path = folder.Path("world.db");
  WorldDatabase(path).Write(
      {.accounts = {{1, {}, R"({"id":1,"email":"ada@example.com"})"}},
       .characters = {{1001, {}, R"({"id":1001,"accountId":1,"name":"Ada","data":5})"}}});
  {
    SavedWorld world(path, false, Logger());
    Character& ada = *world.FindCharacterNamed("Ada");
    EXPECT_THAT(ada.data.Get<Diary>().entries, IsEmpty());
    ada.data.Get<Diary>().entries.emplace_back("kept");
    EXPECT_TRUE(world.Commit());
  }
  SavedWorld again(path, false, Logger());
  EXPECT_THAT(again.FindCharacterNamed("Ada")->data.Get<Diary>().entries, ElementsAre("kept"));
}

// A record under another row's id would be taken in, then written again under its own beside the
// row that it came from, so that the next start found the entity twice.
TEST(Store, ARecordUnderAnotherIdIsDamage) {
  const std::vector<WorldChanges> damaged = {
      {.accounts = {{1, {}, R"({"id":2,"email":"ada@example.com"})"}}},
      {.characters = {{1001, {}, R"({"id":1002,"accountId":1,"name":"Ada"})"}}},
      {.characters = {{1001, {}, R"({"id":"x","accountId":1,"name":"Ada"})"}}},
  };
  for (const WorldChanges& rows : damaged) {
    const test::TempFolder folder;
    {
      WorldDatabase database(folder.Path("world.db"));
      database.Write(rows);
    }
    test::TestRuntime runtime(Role::Server);
    const SavedWorld world(folder.Path("world.db"), false, runtime.Log());
    EXPECT_EQ(runtime.Logged("is stored with the id"), 1);
    EXPECT_THAT(world.accounts, IsEmpty());
    EXPECT_THAT(world.characters, IsEmpty());
  }
}

// A stored value of a type that this build cannot take, as a hand may write one, would be read as
// its default and written back so with the record's next change. The world is refused whole, and
// left as it was, with the row and key named; a value that reads as it stands is taken.
TEST(Store, AStoredValueThatCannotBeReadRefusesTheWorldUnwritten) {
  struct Case {
    WorldChanges rows;
    std::string_view named;  // empty when it is read
  };
  const Case cases[] = {
      {{.accounts = {{1, {}, R"({"id":1,"email":"ada@example.com","isconfirm":1})"}}},
       R"(account 1: its "isconfirm")"},
      {{.characters = {{1001, {}, R"({"id":1001,"accountId":1,"wallet":{"coin":1500.5}})"}}},
       R"(character 1001: its "wallet.coin")"},
      {{.characters = {{1001, {}, R"({"id":1001,"accountId":1,"level":3000000000})"}}},
       R"(character 1001: its "level")"},
      {{.characters = {{1001, {}, R"({"id":1001,"accountId":1,"look":7})"}}},
       R"(character 1001: its "look")"},
      // Numbers as text, keys that this build does not know, and keys that it misses are read.
      {{.characters = {{1001, {}, R"({"id":1001,"accountId":"1","level":"12","kept":[1]})"}}}, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.named);
    const test::TempFolder folder;
    const std::string path = folder.Path("world.db");
    {
      WorldDatabase database(path);
      database.Write(row.rows);
    }
    const std::optional<std::string> before = ReadFile(path);
    try {
      const SavedWorld world(path, false, Logger());
      EXPECT_EQ(row.named, "") << "read";
    } catch (const StoreError& refused) {
      EXPECT_THAT(refused.what(), testing::HasSubstr(row.named));
      EXPECT_NE(row.named, "") << refused.what();
    }
    EXPECT_TRUE(ReadFile(path) == before) << "the world was written to";
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  }
}

// An older world is taken in by writing what was read of it: a value there that this build cannot
// take would be gone from the new world, and its old file set aside as taken in. It refuses the
// world as one in the new file does, and the old file stays where and as it was.
TEST(Store, AnOlderWorldHoldingAValueThatCannotBeReadIsRefusedUntakenIn) {
  namespace fs = std::filesystem;
  constexpr std::string_view head = R"({"accounts":[{"id":1,"email":"ada@example.com"}]})";
  const struct {
    std::string text;
    std::string_view named;
  } cases[] = {
      {R"({"accounts":[{"id":1,"email":"ada@example.com","isconfirm":"yes"}]})", R"("isconfirm")"},
      {std::string(head) + "\n" + R"({"id":1001,"accountId":1,"level":"high"})",
       R"(character 1001: its "level")"},
      {std::string(head) + "\n" + R"({"id":1001,"accountId":1,"data":{"friends":{"ids":"2"}}})",
       R"("data.friends.ids")"},
      {R"({"accounts":[],"data":{"guilds":{"seeded":"yes"}}})", R"("guilds.seeded")"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.named);
    const test::TempFolder folder;
    ReplaceFile(folder.Path("world.jsonl"), row.text);
    try {
      const SavedWorld world(folder.Path("world.db"), false, Logger());
      ADD_FAILURE() << "taken in";
    } catch (const StoreError& refused) {
      EXPECT_THAT(refused.what(), testing::HasSubstr(row.named));
    }
    EXPECT_EQ(ReadFile(folder.Path("world.jsonl")), row.text);
    EXPECT_FALSE(fs::exists(folder.Path("world.jsonl.imported")));
    EXPECT_FALSE(fs::exists(folder.Path("world.jsonl.damaged")));
  }
}

// A feature's section is read only when the feature gets it, so a value there that this build
// cannot take was read as its default and written back so with the section's next change: the bag,
// the mail or the market it held was gone. It refuses the world as the record's own values do.
TEST(Store, AStoredSectionThatCannotBeReadRefusesTheWorldUnwritten) {
  const auto character = [](std::string_view data) {
    return WorldChanges{
        .characters = {{1001, {}, fmt::format(R"({{"id":1001,"data":{}}})", data)}}};
  };
  const auto shared = [](std::string_view name, std::string_view record) {
    return WorldChanges{.sections = {{0, std::string(name), std::string(record)}}};
  };
  struct Case {
    WorldChanges rows;
    std::string_view named;  // empty when it is read
  };
  const Case cases[] = {
      {character(R"({"bag":{"slots":[{"TypeClass":1,"EquipmenId":4,"Quantity":2.5}]}})"),
       R"(character 1001: its "data.bag.slots.0.Quantity" holds 2.5)"},
      {character(R"({"mail":{"letters":[{"id":"1","sent":"soon"}]}})"),
       R"(character 1001: its "data.mail.letters.0.sent")"},
      {character(R"({"friends":{"ids":"1002"}})"), R"(character 1001: its "data.friends.ids")"},
      {character(R"({"deeds":7})"), R"(character 1001: its "data.deeds" holds 7)"},
      {shared("market", R"({"listings":[{"id":"1","price":1e12}]})"),
       R"(the world: its "market.listings.0.price")"},
      {shared("guilds", R"({"guilds":[],"seeded":"yes"})"), R"(the world: its "guilds.seeded")"},
      // What reads as it stands, a section that this build does not know, and a key that a section
      // does not know are taken as they are.
      {character(R"({"bag":{"slots":[{"Quantity":"3"}],"more":1},"later":{"x":[1]}})"), ""},
      {shared("guilds", R"({"lastGid":"4"})"), ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.named);
    const test::TempFolder folder;
    const std::string path = folder.Path("world.db");
    {
      WorldDatabase database(path);
      database.Write(row.rows);
    }
    const std::optional<std::string> before = ReadFile(path);
    try {
      const SavedWorld world(path, false, Logger());
      EXPECT_EQ(row.named, "") << "read";
    } catch (const StoreError& refused) {
      EXPECT_THAT(refused.what(), testing::HasSubstr(row.named));
      EXPECT_NE(row.named, "") << refused.what();
    }
    EXPECT_TRUE(ReadFile(path) == before) << "the world was written to";
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
  }
}

TEST(Store, ReadingASectionThatWasNeverSavedChangesNothing) {
  FeatureData data(net::Json::Object({{"other", 1}}));
  const std::string before = data.ToJson().Dump();
  EXPECT_THAT(data.Get<Diary>().entries, IsEmpty());
  EXPECT_EQ(data.ToJson().Dump(), before);
  EXPECT_THAT(data.TakeGot(), IsEmpty());
  data.Get<Diary>().entries.emplace_back("kept");
  EXPECT_EQ(data.TakeGot().size(), 1U);
  EXPECT_NE(data.ToJson().Dump(), before);
}

TEST(Store, TheAuditNamesAChangeThatNoRequestReached) {
  Rig rig;
  rig.runtime.Run(1);  // the townsfolk are stored now, and so no longer new
  Character& kept = rig.backend->world.characters.front();
  kept.wallet.coin += 5;
  rig.runtime.ExpectFault("no request reached it");
  rig.runtime.Run(10);

  // It is saved all the same, so it is named once; and what a request reaches is no fault.
  rig.runtime.Run(10);
  rig.backend->world.FindCharacter(kept.Cid())->data.Get<Diary>().entries.emplace_back("seen");
  rig.runtime.Run(10);
}

// What the backend does on its own clock, as the turn of a day or a listing's return, tells no
// requester: when it cannot be saved, it is neither told nor forgotten, but told once the disk has
// room again. Requests that come meanwhile are refused, as their commit would hold that work too.
class TimedWork : public testing::TestWithParam<net::Transport> {
 protected:
  TimedWork() { ada.Listen("MRewardReset"); }
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig{{.worldFile = folder.Path("world.db"), .auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
};
OVER_BOTH_TRANSPORTS(TimedWork);

TEST_P(TimedWork, ThatCannotBeSavedIsToldOnceItIs) {
  Items& items = rig.backend->Get<Items>();
  items::Item sword = items.Make(items::Kind::Weapon, 5, 1);
  sword.Bound = items::tradable;
  const int slot = items.BagOf(ada.character).Add(sword);
  ada.Emit("PostAsset", net::Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 500}}));
  ada.Emit("GetRewardInfo");
  rig.Run();
  ASSERT_EQ(rig.backend->Get<Market>().Listings().size(), 1U);
  const int today = rig.backend->Get<Rewards>().Today();
  ada.Heard();

  disk.Fill();
  rig.Skip(std::chrono::days(7));
  rig.Run(2);
  EXPECT_THAT(ada.Heard(), IsEmpty());
  ada.Emit("ClaimReward", net::Json::Object({{"rId", 1}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.character.data.Peek<RewardBook>().signedOn, -1);
  EXPECT_ANY_THROW(rig.Ask("/mail/inbox", {{"cid", ada.character.Cid()}}));  // status 503

  disk.Empty();
  rig.Run(2);
  EXPECT_THAT(ada.Heard(), ElementsAre("UpdatePosted", "MRewardReset"));
  EXPECT_EQ(ada.character.data.Peek<RewardBook>().day, today + 7);
  EXPECT_THAT(rig.backend->Get<Market>().Listings(), IsEmpty());
  EXPECT_EQ(rig.Ask("/mail/inbox", {{"cid", ada.character.Cid()}}).Items().size(), 1U);
  ada.Emit("ClaimReward", net::Json::Object({{"rId", 1}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ClaimSuccess"));
}
// A room list is asked again every few seconds while its lobby is open, and the lobby counts the
// lists it is owed: one that a full disk refuses is still answered by a list, if an empty one, or
// the next opening of the lobby would set aside the list that its player waits for.
TEST_P(TimedWork, ARefusedRoomListIsStillAnsweredByAList) {
  for (const char* list : {"updateArenaList", "updateDungeonsList"}) ada.Listen(list);
  disk.Fill();
  rig.Skip(std::chrono::days(7));
  rig.Run(2);
  ada.Emit("updateArenaList", net::Json::Object({{"arenaModID", 1}}));
  ada.Emit("updateDungeonsList", net::Json::Object({{"arenaModID", 1}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(),
              ElementsAre("ErrorData", "updateArenaList", "ErrorData", "updateDungeonsList"));
  EXPECT_EQ(ada.Last("updateArenaList").At("pref").Int("roomcount"), 0);
  EXPECT_EQ(ada.Last("updateDungeonsList").Keys().size(), 1U);
}

// Requests of two players that write one character in one frame: each commit writes the record
// whole as the world holds it, so neither puts back what the other wrote, on disk as in memory.
class OneCharacter : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(OneCharacter);

TEST_P(OneCharacter, RequestsOfTwoPlayersInOneFrameKeepBoth) {
  const test::TempFolder folder;
  const auto whole = [](const Character& character) {
    return net::Json(character).Set("data", character.data.ToJson()).Dump();
  };
  std::string seller;
  std::string buyer;
  {
    WireRig rig({.worldFile = folder.Path("world.db"), .auditWorld = true}, GetParam());
    WirePlayer ada(rig, "Adaline");
    WirePlayer bo(rig, "Bobbin");
    Items& items = rig.backend->Get<Items>();
    items::Item sword = items.Make(items::Kind::Weapon, 5, 1);
    sword.Bound = items::tradable;
    const int slot = items.BagOf(ada.character).Add(sword);
    bo.character.wallet.coin = 5'000;
    ada.Emit("PostAsset", net::Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 500}}));
    rig.Run();
    const std::string listing = rig.backend->Get<Market>().Listings().at(0).id;

    // The proceeds go into the seller's mailbox while she spends at the shop.
    bo.Emit("BuyAuction", net::Json::Object({{"IdList", listing}}));
    ada.Emit("BuyBattleItem", Purchase(1, 1));
    rig.Run();
    const Letter proceeds = rig.backend->Get<Mail>().LettersOf(ada.character).at(0);
    const int coins = ada.character.wallet.coin;
    // She claims them while the buyer spends too.
    ada.Emit("ClaimInbox", net::Json::Object({{"IdList", proceeds.id},
                                              {"ActionType", static_cast<int>(proceeds.kind)}}));
    bo.Emit("BuyBattleItem", Purchase(2, 1));
    rig.Run();
    EXPECT_THAT(rig.backend->Get<Mail>().LettersOf(ada.character), IsEmpty());
    EXPECT_GT(ada.character.wallet.coin, coins);
    seller = whole(ada.character);
    buyer = whole(bo.character);
  }
  SavedWorld stored(folder.Path("world.db"), false, Logger());
  EXPECT_EQ(whole(*stored.FindCharacterNamed("Adaline")), seller);
  EXPECT_EQ(whole(*stored.FindCharacterNamed("Bobbin")), buyer);
}
}  // namespace
}  // namespace craterwind::practice
