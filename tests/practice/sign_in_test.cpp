// The way in as a client that does not play by the rules would take it: making a character,
// naming it, and the codes that would come by mail.
#include <filesystem>
#include <set>

#include <gmock/gmock.h>

#include "engine/core/text.h"
#include "practice/features/accounts.h"
#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;

// An account without a character, signed in on a socket of its own and asked to make one.
struct Newcomer : Tracked {
  Newcomer(WireRig& rig, const std::string& name) : rig(rig), link(rig.runtime) {
    const Account& account = rig.backend->world.AddAccount(name + "@example.com");
    Enter(account.email, rig.backend->Get<Accounts>().OpenSession(account));
  }
  // The window of one who logged in as that address and was given that identity.
  Newcomer(WireRig& rig, const std::string& email, const std::string& tempId)
      : rig(rig), link(rig.runtime) {
    Enter(email, tempId);
  }

  void Enter(const std::string& email, const std::string& tempId) {
    for (const char* event : {"CreateCharacter", "ChooseCharacter", "NameNotAvailble", "signIn",
                              "InvalidSession", "DoubleLog"}) {
      link.On(event, this, [this, event](const Json&) { heard.emplace_back(event); });
    }
    link.Connect(fmt::format("ws://127.0.0.1:{}/socket.io/?EIO=4", rig.backend->server.Port()));
    rig.RunUntil([&] { return link.Connected(); });
    link.Emit("signIn",
              Json::Object({{"tempIdentity", tempId}, {"email", email}, {"dataVersion", 0}}));
    rig.Run(0.2f);
    link.Emit("UpdateDataLog");
    rig.RunUntil([&] { return !heard.empty(); });
  }

  std::vector<std::string> Ask(const Json& creation) {
    heard.clear();
    link.Emit("CreateCharacter", creation);
    rig.RunUntil([&] { return !heard.empty(); });
    return heard;
  }

  WireRig& rig;
  net::SocketClient link;
  std::vector<std::string> heard;
};

// An account web request, which carries no shared password; the reply's body.
Json AskAccounts(WireRig& rig, std::string_view path, const net::Form& form) {
  const auto transfer =
      rig.web->Post(fmt::format("http://127.0.0.1:{}{}", rig.backend->server.Port(), path), form);
  if (!rig.RunUntil([&] { return transfer->Response() != nullptr; })) {
    ADD_FAILURE() << path << " went unanswered";
    return Json::Object();
  }
  return Json::Parse(transfer->Response()->body).value_or(Json::Object());
}

class SignInTest : public testing::TestWithParam<net::Transport> {
 protected:
  WireRig rig{{.auditWorld = true}, GetParam()};
};

OVER_BOTH_TRANSPORTS(SignInTest);

// Names that are empty, too long, taken, or that would show as something else than they are.
const std::vector<std::string> unlawfulNames = {
    "",
    "Fifteen letters",
    "Adaline",
    "ADALINE",
    "ЁЛКА ЖУКОВА",  // another's, in the other case of another script
    "ΖΩΗ ΝΙΚΟΣ",    // whose final sigma has no capital of its own
    "  Ada  ",
    "Ada\tLovelace",
    "Ada\xC2\x85Lace",  // a control of the second range
    "\xE2\x80\xAE"
    "enilada",                                           // turns the text after it around
    "Ada\xE2\x80\x8B\xE2\x80\x8Bline",                   // spaces of no width
    "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0",  // blanks that no trim takes
    "Ada\"line",
    "Ada  Lane",  // two blanks read as one
    // A joiner of marks and a variation selector draw as nothing, blank braille cells and Hangul
    // fillers as blanks.
    "Ada\xCD\x8Fline",
    "Ada\xEF\xB8\x8Fline",
    "\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80",
    "\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4",
    // So do the format marks of music and the ignorable characters below the specials.
    "Adaline\xF0\x9D\x85\xB3",
    "Adaline\xEF\xBF\xB0",
    // Marks with nothing to sit on: accents, and a vowel sign of a script written with them.
    "\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81",
    "\xE0\xA4\xBF"
    "Adaline",
};

TEST_P(SignInTest, ACharacterIsMadeOnlyWithAFreeReadableNameAndAGender) {
  WirePlayer ada(rig, "Adaline");
  WirePlayer yolka(rig, "Ёлка Жукова");
  WirePlayer zoe(rig, "Ζωη Νικος");
  Newcomer bo(rig, "bo");
  ASSERT_THAT(bo.heard, ElementsAre("CreateCharacter"));
  const std::size_t population = rig.backend->world.characters.size();

  std::vector<Json> creations;
  for (const std::string& name : unlawfulNames) {
    creations.push_back(Json::Object({{"cname", name}, {"cgender", male}}));
  }
  for (const int gender : {0, 3, -1}) {
    creations.push_back(Json::Object({{"cname", "Bodilia"}, {"cgender", gender}}));
  }
  creations.push_back(Json::Object({{"cname", "Bodilia"}, {"cgender", "female"}}));
  creations.push_back(Json::Object({{"cname", "Bodilia"}, {"cgender", 1.5}}));
  creations.push_back(Json::Object({{"cgender", female}}));
  creations.push_back(Json::Object({{"cname", "Bodilia"}}));
  for (const Json& creation : creations) {
    EXPECT_THAT(bo.Ask(creation), ElementsAre("NameNotAvailble")) << creation.Dump();
  }
  EXPECT_EQ(rig.backend->world.characters.size(), population);

  const Json creation = Json::Object({{"cname", "Bodilia"}, {"cgender", female}});
  EXPECT_THAT(bo.Ask(creation), ElementsAre("signIn"));
  EXPECT_EQ(rig.backend->world.FindCharacterNamed("Bodilia")->look.gender, female);

  // A screen that gave up waiting sends its creation again: it hears the same answer, and the
  // account still has the one character.
  EXPECT_THAT(bo.Ask(creation), ElementsAre("signIn"));
  EXPECT_THAT(bo.Ask(Json::Object({{"cname", "Bodilia"}, {"cgender", male}})),
              ElementsAre("NameNotAvailble"));
  EXPECT_THAT(bo.Ask(Json::Object({{"cname", "Bodil Ann"}, {"cgender", female}})),
              ElementsAre("NameNotAvailble"));
  EXPECT_EQ(rig.backend->world.characters.size(), population + 1);
}

TEST_P(SignInTest, ACreationSentTwiceAtOnceMakesOneCharacterAndIsAnsweredTwice) {
  Newcomer bo(rig, "bo");
  const std::size_t population = rig.backend->world.characters.size();
  bo.heard.clear();
  const Json creation = Json::Object({{"cname", "Bodilia"}, {"cgender", female}});
  bo.link.Emit("CreateCharacter", creation);
  bo.link.Emit("CreateCharacter", creation);
  rig.RunUntil([&] { return bo.heard.size() >= 2; });
  EXPECT_THAT(bo.heard, ElementsAre("signIn", "signIn"));
  EXPECT_EQ(rig.backend->world.characters.size(), population + 1);
}

// As a creation, a choice sent again is answered with the character that the first one took.
TEST_P(SignInTest, AChoiceSentAgainIsAnsweredAsTheFirst) {
  rig.backend->options.veterans = true;
  Newcomer bo(rig, "bo");
  EXPECT_THAT(bo.Ask(Json::Object({{"cname", "Bodilia"}, {"cgender", female}})),
              ElementsAre("ChooseCharacter"));
  const int made = rig.backend->world.FindCharacterNamed("Bodilia")->id;
  for (const int choice : {made, made, made + 1}) {
    bo.heard.clear();
    bo.link.Emit("signInSelect", Json::Object({{"CharID", choice}}));
    rig.RunUntil([&] { return !bo.heard.empty(); });
    EXPECT_THAT(bo.heard, ElementsAre("signIn")) << choice;
  }
  ASSERT_EQ(rig.backend->Players().size(), 1U);
  EXPECT_EQ(rig.backend->Players().front()->character.id, made);
}

TEST_P(SignInTest, ARenameTakesOnlyAFreeReadableName) {
  WirePlayer ada(rig, "Adaline");
  WirePlayer yolka(rig, "Ёлка Жукова");
  WirePlayer zoe(rig, "Ζωη Νικος");
  WirePlayer bo(rig, "Bodilia");
  bo.Listen("ErrorName");
  bo.Listen("SuccessName");
  for (const std::string& name : unlawfulNames) {
    bo.Emit("ChangeName", Json::Object({{"cname", name}}));
    rig.Run();
    EXPECT_THAT(bo.Heard(), ElementsAre("ErrorName")) << name;
  }
  bo.Emit("ChangeName", Json::Object());
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("ErrorName"));
  EXPECT_EQ(bo.character.name, "Bodilia");

  // Accents written as marks after their letters.
  bo.Emit("ChangeName", Json::Object({{"cname", "Bode\xCC\x81lia"}}));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("SuccessName"));
  bo.Emit("ChangeName", Json::Object({{"cname", "Bodil Ann"}}));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("SuccessName"));
  // Its own name in another case is nobody else's.
  bo.Emit("ChangeName", Json::Object({{"cname", "BODIL ANN"}}));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("SuccessName"));
  EXPECT_EQ(rig.backend->world.FindCharacterNamed("bodil ann"), &bo.character);
  EXPECT_EQ(bo.character.name, "BODIL ANN");
}

// Logging out ends the session on the backend, so that a copy of its identity opens nothing after
// the player has gone; a link that merely broke keeps it, as its client signs in again with it.
TEST_P(SignInTest, ALogOutEndsItsSessionAndNothingElseDoes) {
  const std::string email = "ada@example.com";
  const net::Form password = {{"rUsername", email}, {"rPassword", "secret horse"}};
  ASSERT_EQ(AskAccounts(rig, "/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}})
                .Int("code"),
            0);
  const auto logIn = [&] { return AskAccounts(rig, "/account/login", password).Text("tempId"); };
  const auto stillOpens = [&](const std::string& tempId) {
    return AskAccounts(rig, "/account/verifyrequest", {{"rTempId", tempId}, {"rEmail", email}})
               .Int("code") == 0;
  };

  const std::string first = logIn();
  {
    Newcomer broken(rig, email, first);
    ASSERT_THAT(broken.heard, ElementsAre("CreateCharacter"));
    broken.link.Close();
    rig.Run(0.2f);
  }
  Newcomer back(rig, email, first);
  EXPECT_THAT(back.heard, ElementsAre("CreateCharacter")) << "a broken link ended its session";

  // A stranger's connection that never signed in, and a window whose session a newer log-in has
  // replaced, log out: the newer session stays.
  Newcomer stranger(rig, email, "guess");
  ASSERT_THAT(stranger.heard, ElementsAre("InvalidSession"));
  const std::string second = logIn();
  back.link.Emit("disconnect");
  rig.Run(0.2f);
  EXPECT_TRUE(stillOpens(second));
  Newcomer newer(rig, email, second);
  EXPECT_THAT(newer.heard, ElementsAre("CreateCharacter"));

  // Its own log-out ends it, for the socket and for the account pages alike.
  newer.link.Emit("disconnect");
  rig.Run(0.2f);
  EXPECT_FALSE(stillOpens(second));
  Newcomer copied(rig, email, second);
  EXPECT_THAT(copied.heard, ElementsAre("InvalidSession"));
  EXPECT_TRUE(rig.backend->Players().empty());
}

// Before any link, as at the server choice, the log-out ends its session by a page; one that names
// another identity than the latest ends nothing.
TEST_P(SignInTest, ALogOutWithoutALinkEndsItsSessionByItsPage) {
  const std::string email = "ada@example.com";
  ASSERT_EQ(AskAccounts(rig, "/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}})
                .Int("code"),
            0);
  const std::string tempId =
      AskAccounts(rig, "/account/login", {{"rUsername", email}, {"rPassword", "secret horse"}})
          .Text("tempId");
  const auto logOut = [&](const std::string& shown) {
    return AskAccounts(rig, "/account/logout", {{"rTempId", shown}, {"rEmail", email}}).Int("code");
  };
  EXPECT_NE(logOut("guess"), 0);
  EXPECT_NE(logOut(""), 0);
  EXPECT_NE(rig.backend->Get<Accounts>().Verify(email, tempId), nullptr);
  EXPECT_EQ(logOut(tempId), 0);
  EXPECT_EQ(rig.backend->Get<Accounts>().Verify(email, tempId), nullptr);
  Newcomer copied(rig, email, tempId);
  EXPECT_THAT(copied.heard, ElementsAre("InvalidSession"));
}

// An address is printed on the backend's console and shown on the account panel: one that carries
// a control would move the console's cursor, recolour it or clear it, and hide what it printed.
TEST_P(SignInTest, AnAddressWithAControlInItMakesNoAccount) {
  for (const std::string email :
       {"ada\x1B[2J@example.com", "ada@exa\x07mple.com", "ada@example.com\x7F",
        "ada\xC2\x9B"
        "31m@example.com",
        "ada\x08\x08\x08@example.com", "ada@example.com\v"}) {
    const Json reply =
        AskAccounts(rig, "/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}});
    EXPECT_EQ(reply.Int("code"), 1) << email;
    EXPECT_EQ(reply.Text("msg"), "Enter an address like you@example.com") << email;
  }
  EXPECT_TRUE(rig.backend->world.accounts.empty());
  EXPECT_EQ(AskAccounts(rig, "/account/create",
                        {{"rPassword", "secret horse"}, {"rEmail", "Ådå@exämple.com"}})
                .Int("code"),
            0);
}

// The sign-up field takes 100 characters; counted in bytes, an address of accented letters was
// refused as no address at all well before the field was full.
TEST_P(SignInTest, AnAddressIsAsLongAsItsFieldLetsAPlayerType) {
  const std::string domain = "@exämple.com";
  const auto address = [&](int letters) {
    std::string name;
    for (int each = 0; each < letters; ++each) name += "é";
    return name + domain;
  };
  const int fits = 100 - Utf16Length(domain);
  for (const auto& [email, code] : {std::pair{address(fits), 0}, {address(fits + 1), 1}}) {
    const Json reply =
        AskAccounts(rig, "/account/create", {{"rPassword", "secret horse"}, {"rEmail", email}});
    EXPECT_EQ(reply.Int("code"), code) << Utf16Length(email);
  }
  EXPECT_EQ(rig.backend->world.accounts.size(), 1U);
}

// An address at its field's limit, signed up twice at once and then killed with the answer out:
// one account, both answered as made, and the backend started again on what the kill left lets it
// log in, and answers the sign-up sent again as made too. Another password is told that the address
// is taken.
TEST_P(SignInTest, AnAnsweredSignUpOutlivesAKill) {
  const test::TempFolder folder;
  const std::string file = folder.Path("world.db");
  const std::string domain = "@exämple.com";
  std::string email;
  while (Utf16Length(email) < 100 - Utf16Length(domain)) email += "ö";
  email += domain;
  const net::Form form{{"rPassword", "secret horse"}, {"rEmail", email}};
  std::string killed = folder.Path("killed.db");
  {
    WireRig first{{.worldFile = file, .auditWorld = true}, GetParam()};
    const std::string url =
        fmt::format("http://127.0.0.1:{}/account/create", first.backend->server.Port());
    const auto one = first.web->Post(url, form);
    const auto two = first.web->Post(url, form);
    ASSERT_TRUE(first.RunUntil([&] { return one->Response() && two->Response(); }));
    std::multiset<int> codes;
    for (const auto* transfer : {one.get(), two.get()}) {
      codes.insert(Json::Parse(transfer->Response()->body).value_or(Json::Object()).Int("code"));
    }
    EXPECT_EQ(codes, (std::multiset<int>{0, 0})) << "the copy answered as the first";
    // As a kill leaves the files: nothing written after the answers.
    for (const char* suffix : {"", "-wal"}) {
      if (std::filesystem::exists(file + suffix)) {
        std::filesystem::copy_file(file + suffix, killed + suffix);
      }
    }
  }
  WireRig again{{.worldFile = killed, .auditWorld = true}, GetParam()};
  EXPECT_EQ(again.backend->world.accounts.size(), 1U);
  const Json welcome =
      AskAccounts(again, "/account/login", {{"rUsername", email}, {"rPassword", "secret horse"}});
  EXPECT_EQ(welcome.Int("code"), 0) << welcome.Dump();
  EXPECT_EQ(AskAccounts(again, "/account/create", form).Int("code"), 0);
  EXPECT_EQ(AskAccounts(again, "/account/create", {{"rPassword", "other horse"}, {"rEmail", email}})
                .Int("code"),
            2);
  EXPECT_EQ(again.backend->world.accounts.size(), 1U);
}

}  // namespace
}  // namespace craterwind::practice
