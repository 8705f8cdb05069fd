// The mailed codes over the wire, as a stranger or a player who sends again would use them: a code
// opens only its own account's door, once, and a restart neither revives nor loses it.
#include "practice/features/accounts.h"

#include <gmock/gmock.h>

#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;

constexpr std::string_view wrong = "That code is not right";
constexpr std::string_view spent = "That code is spent: ask for a new one";

class AccountCodes : public testing::TestWithParam<net::Transport> {
 protected:
  // Codes by address, in the order they were mailed.
  struct Mailbox {
    std::string reset, confirmation;
  };

  void Open() {
    rig.reset();
    rig =
        std::make_unique<WireRig>(BackendOptions{.worldFile = folder.Path("world.db")}, GetParam());
    rig->backend->Get<Accounts>().mailed.Connect(
        rig.get(), [this](const Account& account, const std::string& code) {
          Mailbox& box = mail[account.email];
          (asking == "/account/forgot" ? box.reset : box.confirmation) = code;
        });
  }

  std::unique_ptr<net::Transfer> Send(std::string_view path, const net::Form& form) {
    return rig->web->Post(fmt::format("http://127.0.0.1:{}{}", rig->backend->server.Port(), path),
                          form);
  }
  Json Answer(const std::unique_ptr<net::Transfer>& transfer) {
    rig->Run();
    if (!rig->RunUntil([&] { return transfer->Response() != nullptr; })) {
      ADD_FAILURE() << "unanswered";
      return Json::Object({});
    }
    return Json::Parse(transfer->Response()->body).value();
  }
  Json Ask(std::string_view path, const net::Form& form) {
    asking = path;
    return Answer(Send(path, form));
  }

  std::string LogIn(const std::string& email, const char* password) {
    const Json reply = Ask("/account/login", {{"rUsername", email}, {"rPassword", password}});
    return reply.Has("tempId") ? reply.Text("tempId") : "";
  }
  net::Form Reset(const std::string& email, const std::string& code, const char* password) {
    return {{"rEmail", email},
            {"rCode", code},
            {"rNewPassword", password},
            {"rConfirmPassword", password}};
  }
  std::string Confirm(const std::string& email, const std::string& code) {
    return Ask("/account/verifyemail",
               {{"rEmail", email}, {"rTempId", LogIn(email, "secret horse")}, {"rCode", code}})
        .Text("msg");
  }

  test::TempFolder folder;
  std::unique_ptr<WireRig> rig;
  std::map<std::string, Mailbox> mail;
  std::string asking;
  const std::string ada = "ada@example.com";
  const std::string bo = "bo@example.com";
};

TEST_P(AccountCodes, OpenOnlyTheirOwnDoorOnceAndOutlastARestart) {
  Open();
  for (const std::string& email : {ada, bo}) {
    ASSERT_EQ(
        Ask("/account/create", {{"rEmail", email}, {"rPassword", "secret horse"}}).Int("code"), 0);
    const std::string tempId = LogIn(email, "secret horse");
    ASSERT_EQ(Ask("/account/verifyrequest", {{"rEmail", email}, {"rTempId", tempId}}).Int("code"),
              0);
    ASSERT_EQ(Ask("/account/forgot", {{"fEmail", email}}).Int("code"), 0);
  }
  const Mailbox adas = mail[ada];
  const Mailbox bos = mail[bo];
  // A stranger who knows the address asks again: the code that Ada holds stays good.
  EXPECT_EQ(Ask("/account/forgot", {{"fEmail", ada}}).Int("code"), 0);
  EXPECT_EQ(mail[ada].reset, adas.reset);

  // Each is refused and changes nothing: Ada's password and address stay as they were.
  const struct {
    const char* what;
    std::string code;
  } strangers[] = {
      {"a guess", "0badc0de"}, {"Bo's code", bos.reset}, {"the other kind", adas.confirmation}};
  for (const auto& stranger : strangers) {
    EXPECT_EQ(Ask("/account/recover", Reset(ada, stranger.code, "thief horse")).Text("msg"), wrong)
        << stranger.what;
  }
  EXPECT_EQ(Confirm(ada, adas.reset), wrong);
  EXPECT_EQ(Confirm(ada, bos.confirmation), wrong);
  EXPECT_FALSE(rig->backend->world.FindAccount(ada)->isconfirm);
  EXPECT_FALSE(LogIn(ada, "secret horse").empty());

  // Sent twice at once: Ada's with one password are one reset, done; Bo's two with different
  // passwords set one, and the other finds its code spent.
  const auto adaFirst = Send("/account/recover", Reset(ada, adas.reset, "other horse"));
  const auto adaSecond = Send("/account/recover", Reset(ada, adas.reset, "other horse"));
  const auto boFirst = Send("/account/recover", Reset(bo, bos.reset, "other horse"));
  const auto boSecond = Send("/account/recover", Reset(bo, bos.reset, "thief horse"));
  EXPECT_EQ(Answer(adaFirst).Int("code"), 0);
  EXPECT_EQ(Answer(adaSecond).Int("code"), 0);
  const Json boAnswers[] = {Answer(boFirst), Answer(boSecond)};
  EXPECT_EQ(boAnswers[0].Int("code") + boAnswers[1].Int("code"), 1);
  const char* bosPassword = boAnswers[0].Int("code") == 0 ? "other horse" : "thief horse";

  // After its use, and again after a restart, a code sets no other password; the confirmation
  // mailed before the restart still works once.
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "before it");
    if (restarted) Open();
    EXPECT_EQ(Ask("/account/recover", Reset(ada, adas.reset, "thief horse")).Text("msg"), spent);
    EXPECT_EQ(Ask("/account/recover", Reset(ada, adas.reset, "other horse")).Int("code"), 0);
    EXPECT_TRUE(LogIn(ada, "thief horse").empty());
    EXPECT_FALSE(LogIn(bo, bosPassword).empty());
  }
  // The reset ended Ada's sessions, and her old password opens none.
  EXPECT_EQ(
      Ask("/account/verifyemail",
          {{"rEmail", ada}, {"rTempId", LogIn(ada, "secret horse")}, {"rCode", adas.confirmation}})
          .Text("msg"),
      "Please log in again");
  const std::string tempId = LogIn(ada, "other horse");
  const auto confirm = [&] {
    return Ask("/account/verifyemail",
               {{"rEmail", ada}, {"rTempId", tempId}, {"rCode", adas.confirmation}})
        .Int("code");
  };
  EXPECT_EQ(confirm(), 0);
  EXPECT_TRUE(rig->backend->world.FindAccount(ada)->isconfirm);
  // Sent again it finds the address confirmed.
  EXPECT_EQ(confirm(), 0);
}

OVER_BOTH_TRANSPORTS(AccountCodes);

}  // namespace
}  // namespace craterwind::practice
