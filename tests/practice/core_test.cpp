// The practice backend as a client that does not play by the rules would meet it, and its file.
#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "net/memory_network.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/file_lock.h"
#include "practice/launcher.h"
#include "practice/password_work.h"
#include "tests/support/test_runtime.h"

namespace craterwind::practice {
namespace {

using testing::HasSubstr;
using testing::Not;

struct Diary {
  static constexpr std::string_view section = "diary";
  std::vector<std::string> entries;
  CRATERWIND_KEYS(entries);
};

struct Rig : Tracked {
  explicit Rig(BackendOptions options = {}, common::HashCost cost = common::HashCost::Cheap) {
    options.hashCost = cost;
    options.auditWorld = true;
    net::Install(runtime, network, network);
    backend = Install(runtime, std::move(options));
  }

  net::HttpResponse Post(std::string_view path, const net::Form& form) {
    const auto transfer =
        network->Post(fmt::format("http://here:{}{}", backend->server.Port(), path), form);
    runtime.Run(0.1f);
    return *transfer->Response();
  }

  int Code(std::string_view path, const net::Form& form) {
    return net::Json::Parse(Post(path, form).body)->Int("code");
  }

  std::shared_ptr<net::MemoryNetwork> network = std::make_shared<net::MemoryNetwork>();
  test::TestRuntime runtime{Role::Server};
  Ref<Backend> backend;
};

class WorldFile : public testing::Test {
 protected:
  ~WorldFile() override { std::filesystem::remove_all(folder); }

  const std::string folder = testing::TempDir() + "craterwind-" + common::SecureToken(4);
  const std::string path = folder + "/world.db";
};

TEST_F(WorldFile, KeepsAccountsCharactersAndFeatureDataButNoPassword) {
  const net::Form form = {{"rUsername", "ada@example.com"},
                          {"rPassword", "secret horse"},
                          {"rEmail", "Ada@Example.com"}};
  std::size_t population = 0;
  {
    Rig first({.worldFile = path});
    ASSERT_EQ(first.Code("/account/create", form), 0);
    Character& juniper = *first.backend->world.FindCharacterNamed("Juniper");
    juniper.GainExperience(LevelMaxExp(juniper.level) + LevelMaxExp(juniper.level + 1) + 5);
    juniper.data.Get<Diary>().entries.emplace_back("a \"quote\"\nand a line");
    population = first.backend->world.characters.size();
    first.runtime.Run(1);
  }
  EXPECT_THAT(*ReadFile(path), testing::AllOf(HasSubstr("quote"), Not(HasSubstr("horse"))));
  // A run that saves without ever looking at the diary must not lose it.
  Rig({.worldFile = path}).backend->world.AddAccount("bo@example.com");

  Rig later({.worldFile = path});
  EXPECT_EQ(later.Code("/account/login", form), 0);
  EXPECT_EQ(later.backend->world.characters.size(), population);
  Character& juniper = *later.backend->world.FindCharacterNamed("Juniper");
  EXPECT_EQ(juniper.level, 9);
  EXPECT_EQ(juniper.experience, 5);
  EXPECT_THAT(juniper.data.Get<Diary>().entries, testing::ElementsAre("a \"quote\"\nand a line"));
}

// The mail that told a code is not taken back by a restart: the code works after it, and a reset
// whose answer the restart cut off, sent again, is answered as done. Neither is kept in the clear,
// nor by a digest that whoever reads the file could work out for every code; the key of the one
// kept is not in the file either.
TEST_F(WorldFile, KeepsMailedCodesAndTheResetTheyMadeAcrossARestart) {
  const std::string email = "ada@example.com";
  std::vector<std::string> mailed;
  const auto listen = [&mailed](Rig& rig) {
    rig.backend->Get<Accounts>().mailed.Connect(
        &rig, [&mailed](const Account&, const std::string& code) { mailed.push_back(code); });
  };
  const auto logIn = [&email](Rig& rig, const char* password) {
    return net::Json::Parse(
               rig.Post("/account/login", {{"rUsername", email}, {"rPassword", password}}).body)
        ->Text("tempId");
  };
  const auto reset = [&](Rig& rig, const char* password) {
    return net::Json::Parse(rig.Post("/account/recover", {{"rEmail", email},
                                                          {"rCode", mailed[1]},
                                                          {"rNewPassword", password},
                                                          {"rConfirmPassword", password}})
                                .body)
        .value();
  };
  {
    Rig first({.worldFile = path});
    listen(first);
    ASSERT_EQ(first.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
    const std::string tempId = logIn(first, "secret horse");
    ASSERT_EQ(first.Code("/account/verifyrequest", {{"rEmail", email}, {"rTempId", tempId}}), 0);
    ASSERT_EQ(first.Code("/account/forgot", {{"fEmail", email}}), 0);
  }
  ASSERT_EQ(mailed.size(), 2U);
  for (const std::string& code : mailed) {
    EXPECT_THAT(*ReadFile(path),
                testing::AllOf(Not(HasSubstr(code)), Not(HasSubstr(common::TokenDigest(code)))));
  }
  const std::string key(Trim(ReadFile(folder + "/mail.key").value_or("")));
  ASSERT_EQ(key.size(), 64U);
  EXPECT_THAT(*ReadFile(path), Not(HasSubstr(key)));
  {
    Rig second({.worldFile = path});
    ASSERT_EQ(reset(second, "other horse").Int("code"), 0);
  }

  Rig third({.worldFile = path});
  EXPECT_EQ(reset(third, "other horse").Int("code"), 0);
  EXPECT_EQ(reset(third, "thief horse").Text("msg"), "That code is spent: ask for a new one");
  const std::string tempId = logIn(third, "other horse");
  EXPECT_EQ(third.Code("/account/verifyemail",
                       {{"rEmail", email}, {"rTempId", tempId}, {"rCode", mailed[0]}}),
            0);
  EXPECT_TRUE(third.backend->world.FindAccount(email)->isconfirm);
}

// A code that waits under a key that is gone, or as the unkeyed digest that an earlier build kept,
// cannot be checked: it is refused as expired, however right, and a new one works.
TEST_F(WorldFile, ACodeThatCanNoLongerBeCheckedHasExpired) {
  const std::string email = "ada@example.com";
  const std::string expired = "That code has expired: ask for a new one";
  for (const bool keyLost : {true, false}) {
    SCOPED_TRACE(keyLost ? "the key is lost" : "an earlier build's digests");
    std::filesystem::remove_all(folder);
    std::vector<std::string> mailed;
    std::string tempId;
    const auto open = [&] {
      auto rig = std::make_unique<Rig>(BackendOptions{.worldFile = path});
      rig->backend->Get<Accounts>().mailed.Connect(
          rig.get(),
          [&mailed](const Account&, const std::string& code) { mailed.push_back(code); });
      tempId = net::Json::Parse(rig->Post("/account/login",
                                          {{"rUsername", email}, {"rPassword", "secret horse"}})
                                    .body)
                   ->Text("tempId");
      return rig;
    };
    const auto reset = [&](Rig& rig, const std::string& code) {
      return net::Json::Parse(rig.Post("/account/recover", {{"rEmail", email},
                                                            {"rCode", code},
                                                            {"rNewPassword", "other horse"},
                                                            {"rConfirmPassword", "other horse"}})
                                  .body)
          ->Text("msg");
    };
    const auto confirm = [&](Rig& rig, const std::string& code) {
      return net::Json::Parse(rig.Post("/account/verifyemail",
                                       {{"rEmail", email}, {"rTempId", tempId}, {"rCode", code}})
                                  .body)
          ->Text("msg");
    };
    {
      Rig first({.worldFile = path});
      ASSERT_EQ(first.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}),
                0);
    }
    {
      auto first = open();
      ASSERT_EQ(first->Code("/account/verifyrequest", {{"rEmail", email}, {"rTempId", tempId}}), 0);
      ASSERT_EQ(first->Code("/account/forgot", {{"fEmail", email}}), 0);
      ASSERT_EQ(mailed.size(), 2U);
      if (!keyLost) {
        Account& account = *first->backend->world.FindAccount(email);
        account.verificationCode = {.digest = common::TokenDigest(mailed[0])};
        account.recoveryCode = {.digest = common::TokenDigest(mailed[1])};
        first->runtime.Run(1);
      }
    }
    if (keyLost) std::filesystem::remove(folder + "/mail.key");

    auto second = open();
    EXPECT_EQ(reset(*second, mailed[1]), expired);
    EXPECT_EQ(confirm(*second, mailed[0]), expired);
    EXPECT_FALSE(second->backend->world.FindAccount(email)->isconfirm);
    ASSERT_EQ(second->Code("/account/forgot", {{"fEmail", email}}), 0);
    EXPECT_EQ(reset(*second, mailed.back()), "");
  }
}

TEST_F(WorldFile, IsSetAsideRatherThanOverwrittenWhenDamagedOrUnwanted) {
  Rig({.worldFile = path}).backend->world.AddAccount("ada@example.com");
  EXPECT_TRUE(Rig({.worldFile = path, .fresh = true}).backend->world.accounts.empty());

  std::string damaged = *ReadFile(path);
  damaged.replace(0, 16, "not a database!");
  ReplaceFile(path, damaged);
  EXPECT_EQ(Rig({.worldFile = path}).runtime.Logged("damaged"), 1);
  // The two worlds set aside, the new one, and the mail key beside them.
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder)), 4);
}

TEST_F(WorldFile, HasOneKeeperAtATime) {
  std::optional<FileLock> first(path);
  EXPECT_TRUE(first->Held());
  EXPECT_FALSE(FileLock(path).Held());
  first.reset();
  EXPECT_TRUE(FileLock(path).Held());
}

// A client that cannot keep its guest's secret is offered the same one at each start.
TEST_F(WorldFile, TheLauncherOffersEachProfileOneGuestSecretForGood) {
  const std::string client = folder + "/client";
  ReplaceFile(client,
              "#!/bin/sh\nfor word; do profile=$word; done\n"
              "printf %s \"$CRATERWIND_GUEST_SECRET\" >\"$(dirname \"$0\")/$profile.offered\"\n");
  std::filesystem::permissions(client, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const auto launch = [&] {
    return std::make_unique<LaunchedClient>(folder, Invitation{}, std::vector<std::string>{},
                                            "player", client);
  };
  const auto offered = [&](std::unique_ptr<LaunchedClient> launched, std::string_view profile) {
    while (!launched->ExitCode()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ReadFile(fmt::format("{}/{}.offered", folder, profile)).value_or("");
  };
  auto first = launch();
  auto second = launch();
  const std::string firstSecret = offered(std::move(first), "player1");
  const std::string secondSecret = offered(std::move(second), "player2");
  EXPECT_EQ(firstSecret.size(), 64);
  EXPECT_NE(firstSecret, secondSecret);
  EXPECT_EQ(offered(launch(), "player1"), firstSecret);
}

TEST(PracticeCore, WebRequestsNeedTheirSecrets) {
  Rig rig;
  const Secrets& secrets = rig.backend->options.secrets;
  rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", "ada@example.com"}});
  EXPECT_EQ(rig.Post("/data.php?Password=guess", {}).status, 403);
  EXPECT_EQ(rig.Post("/google/login", {{"rPassword", "guess"}}).status, 403);

  for (const auto& [token, email] :
       {std::pair<std::string, std::string>{"guess", "p@guest.invalid"},
        {secrets.guestToken, "ada@example.com"}}) {
    EXPECT_EQ(rig.Code("/google/login",
                       {{"rPassword", secrets.webPassword}, {"rToken", token}, {"rEmail", email}}),
              1);
  }
  // Such an address would be kept as it came, and read back repaired after a restart.
  EXPECT_EQ(rig.Post("/account/create", {{"rPassword", "secret horse"}, {"rEmail", "b\xFF@x.org"}})
                .status,
            400);
  EXPECT_EQ(rig.backend->world.accounts.size(), 1U);
  // No log-in and no mailed code yet: an empty field must not match the absent secret.
  for (const char* path : {"/account/drequest", "/account/recover"}) {
    EXPECT_EQ(rig.Code(path, {{"rEmail", "ada@example.com"},
                              {"rNewPassword", "stolen horse"},
                              {"rConfirmPassword", "stolen horse"}}),
              1);
  }
}

TEST(PracticeCore, NobodyPlaysAnotherAccountsCharacter) {
  Rig rig;
  Backend& backend = *rig.backend;
  const Account& account = backend.world.AddAccount("ada@example.com");
  // Another's character, or none: either is refused, and the client hears so.
  for (const net::Json& choice :
       {net::Json::Object({{"CharID", backend.world.characters[0].id}}), net::Json::Object()}) {
    net::SocketClient link(rig.runtime);
    std::vector<std::string> heard;
    for (const char* event : {"UpdateData", "UpdateInfo", "signIn", "InvalidSession"}) {
      link.On(event, &rig, [&heard, event] { heard.emplace_back(event); });
    }
    link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
    rig.runtime.Run(0.2f);

    const std::string tempId = backend.Get<Accounts>().OpenSession(account);
    link.Emit("signIn", net::Json::Object({{"tempIdentity", tempId},
                                           {"email", account.email},
                                           {"dataVersion", "garbled"}}));
    link.Emit("UpdateMoney");
    link.Emit("signInSelect", choice);
    rig.runtime.Run(0.2f);
    EXPECT_THAT(heard, testing::ElementsAre("UpdateData", "InvalidSession")) << choice.Dump();
    EXPECT_TRUE(backend.Players().empty());
  }
}

TEST(PracticeCore, WrongPasswordsHoldUpOnlyTheirOwnAccountForAMinute) {
  Rig rig;
  const std::string right = "secret horse";
  for (const char* email : {"ada@example.com", "bo@example.com"}) {
    ASSERT_EQ(rig.Code("/account/create", {{"rPassword", right}, {"rEmail", email}}), 0);
  }
  const auto logIn = [&](const char* email, const std::string& password) {
    return rig.Code("/account/login", {{"rUsername", email}, {"rPassword", password}});
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(logIn("ada@example.com", "wrong horse"), 1);
  // Said once however many tries wait, so that a flood of guesses cannot fill the log.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(logIn("ada@example.com", "wrong horse"), 1);
  EXPECT_EQ(logIn("ada@example.com", right), 1);
  EXPECT_EQ(logIn("bo@example.com", right), 0);
  EXPECT_EQ(rig.runtime.Logged("Too many wrong passwords for ada@example.com"), 1);

  rig.runtime.Run(61);
  EXPECT_EQ(logIn("ada@example.com", right), 0);
  // A right password wipes out no failure but its own try.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(logIn("ada@example.com", "wrong horse"), 1);
  EXPECT_EQ(logIn("ada@example.com", right), 0);
  EXPECT_EQ(logIn("ada@example.com", "wrong horse"), 1);
  EXPECT_EQ(logIn("ada@example.com", right), 1);
  EXPECT_EQ(rig.runtime.Logged("Too many wrong passwords for ada@example.com"), 2);
}

// One who has forgotten a password has often just tried a few: a new one set with the mailed code
// lets its owner in at once rather than a minute later.
TEST(PracticeCore, ANewPasswordFromAMailedCodeEndsTheHoldUp) {
  Rig rig;
  std::string mailed;
  rig.backend->Get<Accounts>().mailed.Connect(
      &rig, [&](const Account&, const std::string& code) { mailed = code; });
  const std::string email = "ada@example.com";
  ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rig.Code("/account/login", {{"rUsername", email}, {"rPassword", "wrong horse"}}), 1);
  }
  ASSERT_EQ(rig.Code("/account/forgot", {{"fEmail", email}}), 0);
  ASSERT_EQ(rig.Code("/account/recover", {{"rEmail", email},
                                          {"rCode", mailed},
                                          {"rNewPassword", "other horse"},
                                          {"rConfirmPassword", "other horse"}}),
            0);
  EXPECT_EQ(rig.Code("/account/login", {{"rUsername", email}, {"rPassword", "other horse"}}), 0);
}

// A reset whose answer never reached its player is sent again with the same code: it is told that
// its password is set, as the first was. The spent code sets no other password.
TEST(PracticeCore, AResetSentAgainIsAnsweredAsTheFirst) {
  Rig rig;
  std::string mailed;
  rig.backend->Get<Accounts>().mailed.Connect(
      &rig, [&](const Account&, const std::string& code) { mailed = code; });
  const std::string email = "ada@example.com";
  ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
  ASSERT_EQ(rig.Code("/account/forgot", {{"fEmail", email}}), 0);
  const auto reset = [&](const char* password) {
    return net::Json::Parse(rig.Post("/account/recover", {{"rEmail", email},
                                                          {"rCode", mailed},
                                                          {"rNewPassword", password},
                                                          {"rConfirmPassword", password}})
                                .body)
        .value();
  };
  ASSERT_EQ(reset("other horse").Int("code"), 0);
  EXPECT_EQ(reset("other horse").Int("code"), 0);
  const net::Json another = reset("thief horse");
  EXPECT_EQ(another.Int("code"), 1);
  EXPECT_EQ(another.Text("msg"), "That code is spent: ask for a new one");
  EXPECT_EQ(rig.Code("/account/login", {{"rUsername", email}, {"rPassword", "thief horse"}}), 1);
  EXPECT_EQ(rig.Code("/account/login", {{"rUsername", email}, {"rPassword", "other horse"}}), 0);
}

// So is a change of password from the session that made it: told that the old password is wrong,
// its player would keep the old one in the desktop's secret service, and the next start would be
// refused with it.
TEST(PracticeCore, AChangeOfPasswordSentAgainIsAnsweredAsTheFirst) {
  Rig rig;
  const std::string email = "ada@example.com";
  ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
  const std::string tempId =
      net::Json::Parse(
          rig.Post("/account/login", {{"rUsername", email}, {"rPassword", "secret horse"}}).body)
          ->Text("tempId");
  const auto change = [&](const char* password) {
    return rig.Code("/account/changepass", {{"rPassword", "secret horse"},
                                            {"rNewPassword", password},
                                            {"rConfirmPassword", password},
                                            {"rTempId", tempId},
                                            {"rEmail", email}});
  };
  ASSERT_EQ(change("other horse"), 0);
  EXPECT_EQ(change("other horse"), 0);
  EXPECT_EQ(change("thief horse"), 2);
  EXPECT_EQ(rig.Code("/account/login", {{"rUsername", email}, {"rPassword", "thief horse"}}), 1);
  EXPECT_EQ(rig.Code("/account/login", {{"rUsername", email}, {"rPassword", "other horse"}}), 0);
}

// So is a confirmation of the address: its copy finds it confirmed, and is not told to ask for a
// new code. A code mailed after it is typed as any other.
TEST(PracticeCore, AConfirmationSentAgainIsAnsweredAsTheFirst) {
  Rig rig;
  std::string mailed;
  Backend& backend = *rig.backend;
  backend.Get<Accounts>().mailed.Connect(
      &rig, [&](const Account&, const std::string& code) { mailed = code; });
  const Account& account = backend.world.AddAccount("ada@example.com");
  const net::Form session = {{"rEmail", account.email},
                             {"rTempId", backend.Get<Accounts>().OpenSession(account)}};
  const auto confirm = [&](const std::string& code) {
    net::Form form = session;
    form.emplace_back("rCode", code);
    return net::Json::Parse(rig.Post("/account/verifyemail", form).body).value();
  };
  ASSERT_EQ(rig.Code("/account/verifyrequest", session), 0);
  const std::string first = mailed;
  EXPECT_EQ(confirm(first).Int("code"), 0);
  EXPECT_EQ(confirm(first).Int("code"), 0);
  EXPECT_TRUE(account.isconfirm);

  ASSERT_EQ(rig.Code("/account/verifyrequest", session), 0);
  EXPECT_EQ(confirm(first).Text("msg"), "That code is not right");
  EXPECT_EQ(confirm(mailed).Int("code"), 0);
}

// One who learnt the old password must not stay in once the owner sets a new one: a change keeps
// only the changer's session, a reset by mailed code none.
// A second sign-in of one account takes over: the first socket hears why it is let go, and the
// character is played from one place.
TEST(PracticeCore, ASecondSignInLetsTheFirstGo) {
  Rig rig;
  Backend& backend = *rig.backend;
  const Account& account = backend.world.AddAccount("ada@example.com");
  backend.Get<Characters>().CreateNewcomer(account, "Ada", female);
  std::array<std::vector<std::string>, 2> heard;
  std::vector<std::unique_ptr<net::SocketClient>> links;
  for (std::vector<std::string>& own : heard) {
    net::SocketClient& link = *links.emplace_back(std::make_unique<net::SocketClient>(rig.runtime));
    for (const char* event : {"signIn", "InvalidSession", "DoubleLog"}) {
      link.On(event, &rig, [&own, event] { own.emplace_back(event); });
    }
    link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
    rig.runtime.Run(0.2f);
    link.Emit("signIn",
              net::Json::Object({{"tempIdentity", backend.Get<Accounts>().OpenSession(account)},
                                 {"email", account.email},
                                 {"dataVersion", 0}}));
    link.Emit("UpdateDataLog");
    rig.runtime.Run(0.2f);
  }
  EXPECT_THAT(heard[0], testing::ElementsAre("signIn", "DoubleLog"));
  EXPECT_THAT(heard[1], testing::ElementsAre("signIn"));
  EXPECT_EQ(backend.Players().size(), 1U);
}

TEST(PracticeCore, ANewPasswordEndsTheSessionsOpenedBefore) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "change");
    Rig rig;
    Backend& backend = *rig.backend;
    std::string mailed;
    backend.Get<Accounts>().mailed.Connect(
        &rig, [&](const Account&, const std::string& code) { mailed = code; });
    const std::string email = "ada@example.com";
    ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
    const Account& account = *backend.world.FindAccount(email);
    backend.Get<Characters>().CreateNewcomer(account, "Ada", female);
    const auto logIn = [&] {
      return net::Json::Parse(
                 rig.Post("/account/login", {{"rUsername", email}, {"rPassword", "secret horse"}})
                     .body)
          ->Text("tempId");
    };
    const auto enter = [&](net::SocketClient& link, std::vector<std::string>& heard,
                           const std::string& tempId) {
      for (const char* event : {"signIn", "InvalidSession", "DoubleLog"}) {
        link.On(event, &rig, [&heard, event] { heard.emplace_back(event); });
      }
      link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
      rig.runtime.Run(0.2f);
      link.Emit("signIn", net::Json::Object(
                              {{"tempIdentity", tempId}, {"email", email}, {"dataVersion", 0}}));
      link.Emit("UpdateDataLog");
      rig.runtime.Run(0.2f);
    };

    // The thief is in the town; the owner logs in after it and changes or resets the password.
    const std::string thiefs = logIn();
    net::SocketClient thief(rig.runtime);
    std::vector<std::string> thiefHeard;
    enter(thief, thiefHeard, thiefs);
    ASSERT_THAT(thiefHeard, testing::ElementsAre("signIn"));
    const std::string owners = logIn();
    const net::Form session = {{"rTempId", owners}, {"rEmail", email}};
    if (reset) {
      ASSERT_EQ(rig.Code("/account/forgot", {{"fEmail", email}}), 0);
      ASSERT_EQ(rig.Code("/account/recover", {{"rEmail", email},
                                              {"rCode", mailed},
                                              {"rNewPassword", "other horse"},
                                              {"rConfirmPassword", "other horse"}}),
                0);
    } else {
      ASSERT_EQ(rig.Code("/account/changepass", {{"rPassword", "secret horse"},
                                                 {"rNewPassword", "other horse"},
                                                 {"rConfirmPassword", "other horse"},
                                                 {"rTempId", owners},
                                                 {"rEmail", email}}),
                0);
    }
    rig.runtime.Run(0.2f);
    EXPECT_THAT(thiefHeard, testing::ElementsAre("signIn", "InvalidSession"));
    EXPECT_TRUE(backend.Players().empty());

    // Coming back with the old identity does not let it in again.
    net::SocketClient again(rig.runtime);
    std::vector<std::string> againHeard;
    enter(again, againHeard, thiefs);
    EXPECT_THAT(againHeard, testing::ElementsAre("InvalidSession"));
    EXPECT_EQ(rig.Code("/account/verifyrequest", session), reset ? 1 : 0);

    if (!reset) {
      // The changer goes on into the town, and a second change ends nothing of its own.
      net::SocketClient owner(rig.runtime);
      std::vector<std::string> ownerHeard;
      enter(owner, ownerHeard, owners);
      ASSERT_EQ(rig.Code("/account/changepass", {{"rPassword", "other horse"},
                                                 {"rNewPassword", "third horse"},
                                                 {"rConfirmPassword", "third horse"},
                                                 {"rTempId", owners},
                                                 {"rEmail", email}}),
                0);
      rig.runtime.Run(0.2f);
      EXPECT_THAT(ownerHeard, testing::ElementsAre("signIn"));
      EXPECT_EQ(backend.Players().size(), 1U);
    }
  }
}

// A second ask, as a stranger who knows the address may send at will, must not void the code that
// its owner was just mailed; once the minute is past, an owner whose mail went astray gets a new
// one.
TEST(PracticeCore, AnAskForACodeDoesNotVoidTheOneJustMailed) {
  Rig rig;
  std::vector<std::string> mailed;
  rig.backend->Get<Accounts>().mailed.Connect(
      &rig, [&mailed](const Account&, const std::string& code) { mailed.push_back(code); });
  const std::string email = "ada@example.com";
  ASSERT_EQ(rig.Code("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}), 0);
  const std::string tempId =
      net::Json::Parse(
          rig.Post("/account/login", {{"rUsername", email}, {"rPassword", "secret horse"}}).body)
          ->Text("tempId");
  const auto form = [&](const std::string& code) -> net::Form {
    return {{"fEmail", email},
            {"rEmail", email},
            {"rTempId", tempId},
            {"rCode", code},
            {"rNewPassword", "other horse"},
            {"rConfirmPassword", "other horse"}};
  };
  for (const auto& [ask, redeem] : {std::pair{"/account/verifyrequest", "/account/verifyemail"},
                                    {"/account/forgot", "/account/recover"}}) {
    SCOPED_TRACE(ask);
    mailed.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.Code(ask, form({})), 0);
    ASSERT_EQ(mailed.size(), 1U);
    EXPECT_EQ(rig.Code(redeem, form(mailed[0])), 0);
    // Nothing waits once it is spent.
    ASSERT_EQ(rig.Code(ask, form({})), 0);
    rig.runtime.Run(61);
    ASSERT_EQ(rig.Code(ask, form({})), 0);
    ASSERT_EQ(mailed.size(), 3U);
    EXPECT_EQ(rig.Code(redeem, form(mailed[1])), 1);
    EXPECT_EQ(rig.Code(redeem, form(mailed[2])), 0);
  }
}

TEST(PracticeCore, AMailedCodeCanNeitherBeGuessedNorSpentTwice) {
  // At the real cost, so that a hash is still being worked out when the next request comes.
  Rig rig({}, common::HashCost::Normal);
  std::string mailed;
  rig.backend->Get<Accounts>().mailed.Connect(
      &rig, [&](const Account&, const std::string& code) { mailed = code; });
  const std::string email = "ada@example.com";
  std::string tempId;
  const auto post = [&](std::string_view path, const net::Form& form) {
    return rig.network->Post(fmt::format("http://here:{}{}", rig.backend->server.Port(), path),
                             form);
  };
  const auto answer = [&](const std::unique_ptr<net::Transfer>& transfer) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (transfer->Response() == nullptr && std::chrono::steady_clock::now() < giveUp) {
      rig.runtime.Run(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return net::Json::Parse(transfer->Response()->body).value();
  };
  const auto send = [&](std::string_view path, const std::string& code = {},
                        const std::string& confirmation = "other horse") {
    return post(path, {{"fEmail", email},
                       {"rTempId", tempId},
                       {"rEmail", email},
                       {"rCode", code},
                       {"rNewPassword", "other horse"},
                       {"rConfirmPassword", confirmation}});
  };
  ASSERT_EQ(answer(post("/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}}))
                .Int("code"),
            0);
  tempId = answer(post("/account/login", {{"rUsername", email}, {"rPassword", "secret horse"}}))
               .Text("tempId");

  for (const auto& [ask, redeem] : {std::pair{"/account/forgot", "/account/recover"},
                                    {"/account/verifyrequest", "/account/verifyemail"}}) {
    ASSERT_EQ(answer(send(ask)).Int("code"), 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(answer(send(redeem, "guess")).Text("msg"), "That code is not right") << redeem;
    }
    // The player is told what to do next.
    const std::string spent = "That code is spent: ask for a new one";
    EXPECT_EQ(answer(send(redeem, "guess")).Text("msg"), spent) << redeem;
    EXPECT_EQ(answer(send(redeem, mailed)).Text("msg"), spent) << redeem;
  }

  ASSERT_EQ(answer(send("/account/forgot")).Int("code"), 0);
  EXPECT_EQ(answer(send("/account/recover", mailed, "other house")).Text("msg"),
            "The passwords differ");
  // Two players with one code: the second to land finds it spent by the first.
  const auto first = send("/account/recover", mailed);
  const auto second = post("/account/recover", {{"rEmail", email},
                                                {"rCode", mailed},
                                                {"rNewPassword", "thief horse"},
                                                {"rConfirmPassword", "thief horse"}});
  EXPECT_EQ(answer(first).Int("code") + answer(second).Int("code"), 1);
}

// Hashes at the real cost, two at once beside the frame loop, so that requests overtake each other.
struct Hashing : Rig {
  Hashing() : Rig({}, common::HashCost::Normal) {
    backend->Get<Accounts>().mailed.Connect(
        this, [this](const Account&, const std::string& code) { mailed = code; });
  }

  std::unique_ptr<net::Transfer> Send(std::string_view path, const net::Form& form) {
    return network->Post(fmt::format("http://here:{}{}", backend->server.Port(), path), form);
  }
  net::Json Answer(const std::unique_ptr<net::Transfer>& transfer) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (transfer->Response() == nullptr && std::chrono::steady_clock::now() < giveUp) {
      runtime.Run(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return net::Json::Parse(transfer->Response()->body).value();
  }
  std::unique_ptr<net::Transfer> LogIn(const char* password) {
    return Send("/account/login", {{"rUsername", email}, {"rPassword", password}});
  }
  std::unique_ptr<net::Transfer> Reset() {
    return Send("/account/recover", {{"rEmail", email},
                                     {"rCode", mailed},
                                     {"rNewPassword", "other horse"},
                                     {"rConfirmPassword", "other horse"}});
  }
  std::unique_ptr<net::Transfer> Change(const std::string& tempId) {
    return Send("/account/changepass", {{"rPassword", "secret horse"},
                                        {"rNewPassword", "thief horse"},
                                        {"rConfirmPassword", "thief horse"},
                                        {"rTempId", tempId},
                                        {"rEmail", email}});
  }
  // Waits without a frame, so that nothing is delivered, until that many hashes are worked out.
  void AwaitWorked(int count) {
    const PasswordWork& work = backend->Get<Accounts>().Passwords();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (work.Ready() < count && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(work.Ready(), count);
  }
  // Which of the two passwords lets in now, once any hold-up of the thief's tries is past.
  void ExpectOwnersPasswordAlone() {
    runtime.Run(61);
    EXPECT_EQ(Answer(LogIn("thief horse")).Int("code"), 1);
    EXPECT_EQ(Answer(LogIn("other horse")).Int("code"), 0);
  }

  const std::string email = "ada@example.com";
  std::string mailed;
};

// The old password sent while a reset from a mailed code is being hashed is checked against the old
// hash: neither a log-in nor a change with it may outlast the reset. The third and fourth requests
// wait for a free hash, and so are checked only after the reset has landed.
TEST(PracticeCore, TheOldPasswordSentDuringAResetDoesNotOutlastIt) {
  Hashing rig;
  const net::Form account = {{"rPassword", "secret horse"}, {"rEmail", rig.email}};
  ASSERT_EQ(rig.Answer(rig.Send("/account/create", account)).Int("code"), 0);
  const std::string thiefs = rig.Answer(rig.LogIn("secret horse")).Text("tempId");
  ASSERT_EQ(rig.Answer(rig.Send("/account/forgot", {{"fEmail", rig.email}})).Int("code"), 0);

  const auto reset = rig.Reset();
  const auto first = rig.LogIn("secret horse");
  const auto second = rig.LogIn("secret horse");
  const auto change = rig.Change(thiefs);
  EXPECT_EQ(rig.Answer(reset).Int("code"), 0);
  EXPECT_EQ(rig.Answer(second).Int("code"), 1);
  EXPECT_EQ(rig.Answer(change).Int("code"), 2);
  // The first may have been let in before the reset landed, and sent out by it.
  std::vector<std::string> sessions = {thiefs};
  if (const net::Json one = rig.Answer(first); one.Has("tempId")) {
    sessions.push_back(one.Text("tempId"));
  }
  for (const std::string& tempId : sessions) {
    const net::Form session = {{"rTempId", tempId}, {"rEmail", rig.email}};
    EXPECT_EQ(rig.Answer(rig.Send("/account/verifyrequest", session)).Int("code"), 1);
  }
  rig.ExpectOwnersPasswordAlone();
}

// A change sent just before its player logged out lands, and leaves the session ended.
TEST(PracticeCore, AChangeOfPasswordDoesNotUndoTheLogOutThatFollowedIt) {
  Hashing rig;
  const net::Form account = {{"rPassword", "secret horse"}, {"rEmail", rig.email}};
  ASSERT_EQ(rig.Answer(rig.Send("/account/create", account)).Int("code"), 0);
  rig.backend->Get<Characters>().CreateNewcomer(*rig.backend->world.FindAccount(rig.email), "Ada",
                                                female);
  const std::string tempId = rig.Answer(rig.LogIn("secret horse")).Text("tempId");
  net::SocketClient link(rig.runtime);
  std::vector<std::string> heard;
  link.On("signIn", &rig, [&heard] { heard.emplace_back("signIn"); });
  link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", rig.backend->server.Port()));
  rig.runtime.Run(0.2f);
  link.Emit("signIn", net::Json::Object(
                          {{"tempIdentity", tempId}, {"email", rig.email}, {"dataVersion", 0}}));
  link.Emit("UpdateDataLog");
  rig.runtime.Run(0.2f);
  ASSERT_THAT(heard, testing::ElementsAre("signIn"));

  const auto change = rig.Change(tempId);
  rig.runtime.Run(0.1f);
  link.Emit("disconnect");
  EXPECT_EQ(rig.Answer(change).Int("code"), 0);
  const net::Form session = {{"rTempId", tempId}, {"rEmail", rig.email}};
  EXPECT_EQ(rig.Answer(rig.Send("/account/verifyrequest", session)).Int("code"), 1);
  EXPECT_EQ(rig.Answer(rig.LogIn("thief horse")).Int("code"), 0);
}

// A change checked before the reset landed is hashed after it: it no longer replaces the password
// that allowed it, and lands not.
TEST(PracticeCore, AChangeThatAResetOvertakesDoesNotUndoIt) {
  Hashing rig;
  const net::Form account = {{"rPassword", "secret horse"}, {"rEmail", rig.email}};
  ASSERT_EQ(rig.Answer(rig.Send("/account/create", account)).Int("code"), 0);
  const std::string thiefs = rig.Answer(rig.LogIn("secret horse")).Text("tempId");
  ASSERT_EQ(rig.Answer(rig.Send("/account/forgot", {{"fEmail", rig.email}})).Int("code"), 0);

  // The change's check is done, but only the next frame takes its result and hashes the new
  // password, behind the reset and another log-in that take both hashes.
  const auto change = rig.Change(thiefs);
  rig.runtime.Run(0.1f);
  rig.AwaitWorked(1);
  const auto other = rig.LogIn("wrong horse");
  const auto reset = rig.Reset();
  EXPECT_EQ(rig.Answer(reset).Int("code"), 0);
  // The change's hash starts once the log-in's is done, while the reset's may still run; but the
  // threads may hold the reset back until the change's is done too, and then the change lands
  // first and the reset after it, over it.
  EXPECT_THAT(rig.Answer(change).Int("code"), testing::AnyOf(2, 0));
  EXPECT_EQ(rig.Answer(other).Int("code"), 1);
  rig.ExpectOwnersPasswordAlone();
}

// A copy sent while its first is still hashed is checked as the first was, and lands after it: it
// is answered as done too, rather than told that the old password is wrong or the code spent,
// since the password that it brings is the one set.
TEST(PracticeCore, AChangeOrResetSentTwiceAtOnceIsAnsweredAsDoneTwice) {
  Hashing rig;
  const net::Form account = {{"rPassword", "secret horse"}, {"rEmail", rig.email}};
  ASSERT_EQ(rig.Answer(rig.Send("/account/create", account)).Int("code"), 0);
  const std::string tempId = rig.Answer(rig.LogIn("secret horse")).Text("tempId");

  const auto change = rig.Change(tempId);
  const auto changeCopy = rig.Change(tempId);
  EXPECT_EQ(rig.Answer(change).Int("code"), 0);
  EXPECT_EQ(rig.Answer(changeCopy).Int("code"), 0);
  EXPECT_EQ(rig.Answer(rig.LogIn("thief horse")).Int("code"), 0);

  ASSERT_EQ(rig.Answer(rig.Send("/account/forgot", {{"fEmail", rig.email}})).Int("code"), 0);
  const auto reset = rig.Reset();
  const auto resetCopy = rig.Reset();
  EXPECT_EQ(rig.Answer(reset).Int("code"), 0);
  EXPECT_EQ(rig.Answer(resetCopy).Int("code"), 0);
  rig.ExpectOwnersPasswordAlone();
}

// A password that could not be checked for the hashes waiting before it may well be right: the
// player hears that the server is busy, not that the password is wrong, and the try counts not.
TEST(PracticeCore, APasswordLeftUncheckedForAFloodIsNotCalledWrong) {
  Hashing rig;
  const net::Form account = {{"rPassword", "secret horse"}, {"rEmail", rig.email}};
  ASSERT_EQ(rig.Answer(rig.Send("/account/create", account)).Int("code"), 0);
  const std::string tempId = rig.Answer(rig.LogIn("secret horse")).Text("tempId");

  std::vector<std::unique_ptr<net::Transfer>> flood;
  for (int i = 0; i < PasswordWork::mostWaiting; ++i) {
    flood.push_back(rig.Send(
        "/account/create",
        {{"rPassword", "secret horse"}, {"rEmail", fmt::format("flood{}@example.com", i)}}));
  }
  const auto change = rig.Change(tempId);
  const auto logIn = rig.LogIn("secret horse");
  for (const auto& refused : {&change, &logIn}) {
    const net::Json reply = rig.Answer(*refused);
    EXPECT_EQ(reply.Int("code"), 1);
    EXPECT_EQ(reply.Text("msg"), "The server is busy: try again");
  }
  for (const auto& created : flood) EXPECT_EQ(rig.Answer(created).Int("code"), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.Answer(rig.LogIn("wrong horse")).Int("code"), 1);
  EXPECT_EQ(rig.Answer(rig.LogIn("secret horse")).Int("code"), 0);
}

// At the real cost, off the frame loop: the frame only hands the work out and takes the results.
TEST(PracticePasswords, AreWorkedOutBesideTheFrameAndAFloodIsCutShort) {
  test::TestRuntime runtime{Role::Server};
  PasswordWork work(runtime, common::HashCost::Normal);
  const std::string hash = common::HashPassword("secret horse");
  const std::thread::id frameThread = std::this_thread::get_id();
  int right = 0, wrong = 0;
  int queued = 0;
  for (int i = 0; i < PasswordWork::mostWaiting + 4; ++i) {
    queued += work.Verify(hash, i == 0 ? "secret horse" : "wrong horse",
                          [&](bool matches) {
                            EXPECT_EQ(std::this_thread::get_id(), frameThread);
                            ++(matches ? right : wrong);
                          })
                  ? 1
                  : 0;
  }
  EXPECT_EQ(queued, PasswordWork::mostWaiting);
  EXPECT_EQ(right + wrong, 0);
  while (right + wrong < queued) runtime.Run(0.1f);
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(work.Verify(hash, "secret horse", [](bool) {}));
}

TEST(PracticeCore, AWalletNeitherGoesIntoDebtNorOverflows) {
  Character character{.wallet = {.gem = 10}};
  EXPECT_FALSE(character.Pay(&Wallet::gem, 11));
  EXPECT_FALSE(character.Pay(&Wallet::gem, -1));
  EXPECT_TRUE(character.Pay(&Wallet::gem, 4));
  EXPECT_EQ(character.spurchase, 4);
  character.Earn(&Wallet::gem, std::numeric_limits<int>::max());
  EXPECT_GT(character.wallet.gem, 6);
}

}  // namespace
}  // namespace craterwind::practice
