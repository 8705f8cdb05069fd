// From the title screen into the town, and every way in which that can go wrong.
#include <algorithm>
#include <climits>
#include <functional>

#include <gmock/gmock.h>

#include "avatar/player_data.h"
#include "engine/core/text.h"
#include "engine/draw/drawable.h"
#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "net/event_packet.h"
#include "net/socket_server.h"
#include "practice/features/accounts.h"
#include "rooms/loot/level_up_manager.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/login/auto_login.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using session::AutoLogin;
using testing::ElementsAre;

constexpr float fadeSeconds = 2;

void LogIn(Client& client, std::string_view email, std::string_view password) {
  client.WaitFor("logBtn");
  client.Type("userField", email);
  client.Type("logInPanel/passwordField", password);
  client.Tap("logBtn");
}

Client& AtLogInForm(Journey& game, Machine machine = {}) {
  Client& client = game.StartClient(std::move(machine));
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("toLogInBtn");
  return client;
}

// A client at the server choice, logged in as the owner of a character "Adaline".
Client& AtServerChoice(Journey& game) {
  game.Quit(game.NewPlayer("Adaline"));
  Client& client = AtLogInForm(game);
  LogIn(client, Journey::EmailOf("Adaline"), Journey::password);
  client.WaitFor("Enter");
  return client;
}

void Enter(Client& client, std::string_view scene = "Country") {
  client.WaitFor("Enter");
  client.Tap("Enter");
  client.WaitForScene(scene);
}

struct Mailbox : Tracked {
  explicit Mailbox(Journey& game) {
    game.Backend().Get<practice::Accounts>().mailed.Connect(
        this, [this](const auto&, const std::string& mailed) { code = mailed; });
  }
  std::string code;
};

void Answer(Journey& game, std::string path, std::string body) {
  game.Backend().server.Route(std::move(path), &game.Backend(), [body](const net::HttpRequest&) {
    return net::HttpResponse{.body = body};
  });
}

net::Json SessionReply(Client& client) {
  net::Json reply = client.Character().wallet;
  for (const char* key : {"id", "charname", "GuildId", "partnerCid", "map"}) reply.Set(key, 1);
  return reply.Set("playerId", client.Character().Cid())
      .Set("Loader", "Loader")
      .Set("SceneName", "Camp");
}

TEST(Title, ANewcomerSignsUpReachesTheTownAndIsRememberedNextTime) {
  Journey game;
  Client& first = game.StartClient();
  first.Wait(1.2f);
  first.Shot("session/checking");
  first.WaitFor("Start");
  first.Wait(fadeSeconds);
  first.Shot("session/title");
  first.Tap("Start");
  first.Tap("Sign Up");
  first.Type("signPanel/emailField", "ada@example.com");
  first.Type("signPanel/passwordField", "secret horse");
  first.Type("signPanel/confirmField", "secret horse");
  first.Shot("session/sign_up");
  first.Tap("Create Account");

  first.WaitForScene("Loader");
  first.WaitFor("Enter");
  first.Wait(fadeSeconds);
  first.Shot("session/server_choice");
  Enter(first, "CreateChar");
  first.Shot("session/create_girl");
  first.Tap("Boy");
  for (const auto& [name, problem] : {std::pair{"", "Enter Name!"},
                                      {"Ada", "Atleast 6 Characters  "},
                                      {"Fifteen letters", "14 Characters Only"},
                                      {"JUNIPER", "Name Is Not Available!"}}) {
    first.Type("nameField", name);
    first.Tap("Create");
    first.WaitForText(problem);
  }
  first.Shot("session/create_boy");
  const avatar::Look preview =
      first.Find("preview").GetObject().FindAllBelow<avatar::PlayerData>().at(0)->look;
  first.Type("nameField", "Adaline");
  first.Tap("Create");
  first.WaitForScene("Loader");
  first.Step(13);
  first.Shot("session/loader");
  first.WaitForScene("Country");
  EXPECT_EQ(first.Character().look.gender, practice::male);
  // What the preview wore is what the new fighter wears.
  const practice::Look& worn = first.Character().look;
  EXPECT_EQ(std::tuple(preview.HeadId, preview.CharacterId, preview.CapaId, preview.GunId,
                       preview.WeaponType),
            std::tuple(worn.headId, worn.dressId, worn.capaId, worn.gunId, worn.weaponType));
  EXPECT_EQ(worn.mount, avatar::noMount);
  EXPECT_EQ(first.Service<session::Wallet>().Manager_Coin, first.Character().wallet.coin);
  for (const TestRuntime* program : {&first.GetRuntime(), &game.BackendRuntime()}) {
    for (const std::string& secret :
         {std::string("secret horse"), first.Service<session::UserAccountHash>().TempId,
          game.Backend().options.secrets.configPassword}) {
      EXPECT_EQ(program->Logged(secret), 0);
    }
  }

  Client& second = game.StartClient(game.Quit(first));
  Enter(second);
  EXPECT_EQ(second.Service<session::UserAccountManager>().CharName, "Adaline");
  EXPECT_EQ(second.GetRuntime().Logged("DataVersion No- Need Update"), 1);

  second.Service<session::SceneFlow>().LogOut();
  second.WaitFor("Start");
  EXPECT_FALSE(second.machine.credentials->Read());
  EXPECT_TRUE(game.Backend().Players().empty());
  second.Tap("Start");
  second.Tap("toLogInBtn");
  LogIn(second, "ada@example.com", "secret horse");
  Enter(second);
}

// Create Account tapped twice before its answer comes sends one sign-up: the second was told that
// the address was taken, by the account that the first had just made, while the first logged in.
TEST(Title, ASignUpTappedTwiceSaysNothingOfATakenAddress) {
  Journey game;
  Client& client = game.StartClient();
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Sign Up");
  client.Type("signPanel/emailField", "ada@example.com");
  client.Type("signPanel/passwordField", "secret horse");
  client.Type("signPanel/confirmField", "secret horse");
  client.Tap("Create Account");
  // The backend answers a copy with the password of the account made as made, so only the button
  // tells whether a second went out.
  EXPECT_FALSE(client.CanTap("Create Account")) << "held from the send";
  bool taken = false;
  client.WaitUntil([&] {
    taken = taken || client.Reads("Email is already taken");
    return client.CanTap("Enter");
  });
  EXPECT_FALSE(taken);
  EXPECT_EQ(game.Backend().world.accounts.size(), 1U);
}

// The account is made, but the log-in that follows fails: Create Account, held from the send, was
// left off, and the player had no way on from the form.
TEST(Title, ASignUpWhoseLogInFailsCanBeTappedAgain) {
  Journey game;
  int logIns = 0;
  game.Backend().server.Route("/account/login", &game.Backend(), [&](const net::HttpRequest&) {
    ++logIns;
    return net::HttpResponse{.body = "{}"};
  });
  Client& client = game.StartClient();
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Sign Up");
  client.Type("signPanel/emailField", "ada@example.com");
  client.Type("signPanel/passwordField", "secret horse");
  client.Type("signPanel/confirmField", "secret horse");
  client.Tap("Create Account");
  client.WaitForText("Corruption detected");
  client.WaitUntil([&] { return client.CanTap("Create Account"); });
  client.Tap("Create Account");
  client.WaitUntil([&] { return logIns == 2; });
  EXPECT_EQ(game.Backend().world.accounts.size(), 1U);
}

// Create Account is held while its sign-up runs, if the panel is left and opened again too: it was
// given back, and a second sign-up with another password was told that the address was taken, by
// the account that the first was making.
TEST(Title, ASignUpPanelOpenedAgainHoldsTheSignUpThatRuns) {
  Journey game;
  std::function<void()> answerLater;
  game.Backend().server.RouteLater(
      "/account/create", &game.Backend(),
      [&](const net::HttpRequest&, const net::LaterAnswer& answer) {
        answerLater =
            answer.Later<>(std::function<void()>([answer] { answer({.body = R"({"code":2})"}); }));
      });
  Client& client = game.StartClient();
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Sign Up");
  client.Type("signPanel/emailField", "ada@example.com");
  client.Type("signPanel/passwordField", "secret horse");
  client.Type("signPanel/confirmField", "secret horse");
  client.Tap("Create Account");
  client.WaitUntil([&] { return static_cast<bool>(answerLater); });
  client.Tap("signPanel/toProviderBtn");
  client.Tap("Sign Up");
  client.Wait(1);
  EXPECT_FALSE(client.CanTap("Create Account"));
  std::exchange(answerLater, nullptr)();
  client.WaitForText("Email is already taken");
  EXPECT_TRUE(client.CanTap("Create Account"));
}

// The player gave up on a slow way in and took another: the first's answer, once the second had
// let the player in, took its place and was remembered for the next start.
TEST(Title, AnAnswerThatComesOnceThePlayerIsInChangesNothing) {
  const auto signUp = [](Client& client) {
    client.Tap("toSignUpBtn");
    client.Type("signPanel/emailField", Journey::EmailOf("Adaline"));
    client.Type("signPanel/passwordField", Journey::password);
    client.Type("signPanel/confirmField", Journey::password);
    client.Tap("Create Account");
  };
  const auto logIn = [](Client& client) {
    client.Tap("toLogInBtn");
    LogIn(client, Journey::EmailOf("Adaline"), Journey::password);
  };
  const auto guest = [](Client& client) { client.Tap("Play as Guest"); };
  struct Case {
    std::string_view name, held, answer;
    std::function<void(Client&)> first, then;
  };
  const std::string admits = R"({"code":0,"tempId":"another"})";
  const Case cases[] = {
      {"a sign-up, then a guest", "/account/create", R"({"code":0})", signUp, guest},
      {"a log-in, then a guest", "/account/login", admits, logIn, guest},
      {"a guest, then a log-in", "/google/login", admits, guest, logIn}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Journey game;
    game.Quit(game.NewPlayer("Adaline"));
    std::function<void()> answerLater;
    game.Backend().server.RouteLater(
        std::string(each.held), &game.Backend(),
        [&](const net::HttpRequest&, const net::LaterAnswer& answer) {
          answerLater = answer.Later<>(std::function<void()>(
              [answer, body = std::string(each.answer)] { answer({.body = body}); }));
        });
    Client& client = game.StartClient({.guestName = "player1"});
    client.WaitFor("Start");
    client.Tap("Start");
    client.Wait(fadeSeconds);
    each.first(client);
    client.WaitUntil([&] { return static_cast<bool>(answerLater); });
    if (client.Shows("toProviderBtn")) client.Tap("toProviderBtn");
    each.then(client);
    auto& account = client.Service<session::UserAccountHash>();
    client.WaitUntil([&] { return !account.TempId.empty(); });
    const std::string admitted = account.TempId;
    const AutoLogin remembered = session::StoredAutoLogin(client.GetRuntime());
    const auto password = client.machine.credentials->Read();
    std::exchange(answerLater, nullptr)();
    client.WaitForScene("Loader");
    client.Wait(1);
    EXPECT_EQ(account.TempId, admitted);
    EXPECT_EQ(session::StoredAutoLogin(client.GetRuntime()), remembered);
    EXPECT_EQ(client.machine.credentials->Read(), password);
  }
}

TEST(Title, TheLandReachesBothSidesOfAWindowOfAnyShape) {
  Journey game;
  Client& client = game.StartClient();
  client.WaitFor("Start");
  TestRuntime& runtime = client.GetRuntime();
  for (const Vec2 window : {Vec2{1280, 720}, Vec2{3440, 1440}, Vec2{1280, 400}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(fmt::format("{}x{}", window.x, window.y));
    runtime.Service<Input>().window = window;
    runtime.Service<ui::Desk>().Arrange();
    DrawList list;
    DrawFrame(runtime, window, list);
    std::vector<Rect> land;
    for (const draw::Command& command : list) {
      const auto* image = std::get_if<draw::Image>(&command);
      if (image != nullptr && image->picture->name.starts_with("session/title_land"))
        land.push_back(image->transform.Bounds(image->box));
    }
    ASSERT_FALSE(land.empty());
    std::ranges::sort(land, {}, [](const Rect& box) { return box.min.x; });
    EXPECT_LE(land.front().min.x, 0);
    EXPECT_GE(land.back().Max().x, window.x);
    for (size_t i = 1; i < land.size(); ++i) EXPECT_LE(land[i].min.x, land[i - 1].Max().x + 1);
  }
}

TEST(Title, ALockedStoreHoldsUpOnlyTheAutomaticLogIn) {
  struct LockedStore : CredentialStore {
    bool locked = true;
    bool Fetching() const override { return locked; }
    std::optional<std::string> Read() override {
      EXPECT_FALSE(locked) << "this would freeze the window";
      return std::string(Journey::password);
    }
  };
  Journey game;
  Machine machine = game.Quit(AtServerChoice(game));
  const auto store = std::make_shared<LockedStore>();
  machine.credentials = store;

  Client& client = game.StartClient(machine);
  client.WaitFor("Start");
  client.Wait(10);
  store->locked = false;
  Enter(client);
}

TEST(Title, WithoutASecretServiceStartAsksOnlyForThePassword) {
  Journey game;
  const Machine machine = game.Quit(AtServerChoice(game));
  machine.credentials->Remove();

  Client& second = game.StartClient(machine);
  second.WaitFor("Start");
  second.PressKey("Return");
  second.Wait(fadeSeconds);
  second.Shot("session/password_only");
  second.Type("logInPanel/passwordField", Journey::password);
  second.PressKey("Return");
  Enter(second);
  EXPECT_EQ(second.Character().name, "Adaline");
}

TEST(Title, AGuestNeedsNoPasswordAndSurvivesAForcedReconnection) {
  Journey game({.veterans = true});
  Client& client = game.StartClient({.guestName = "player1"});
  client.WaitFor("Start");
  client.Tap("Start");
  client.Wait(fadeSeconds);
  client.Shot("session/welcome");
  client.Tap("Play as Guest");
  Enter(client, "CreateChar");
  client.Type("nameField", "Guestling");
  client.Tap("Create");

  client.WaitForText("Level 40");
  EXPECT_FALSE(client.CanTap("Let's Go"));
  client.Tap(*client.Find("slots").ShownChildren().at(1)->ShownChildren().at(0));
  client.Shot("session/select");
  client.Tap("Let's Go");
  client.WaitForScene("Country");
  EXPECT_EQ(client.Character().name, "Veteran");

  client.Player().Emit("ReconnectLog");
  client.WaitForScene("StartUp");
  EXPECT_EQ(session::StoredAutoLogin(client.GetRuntime()), AutoLogin::ProviderToken);
  client.WaitFor("Account");
  client.Tap("Account");
  EXPECT_FALSE(client.Shows("Change Password"));
  client.Tap("closeAccountBtn");
  client.Tap("Log Out");
  client.WaitFor("Start");
  EXPECT_EQ(session::StoredAutoLogin(client.GetRuntime()), AutoLogin::None);
}

// Every log-out ends its session on the backend, at the server choice before any link as in the
// town and on the creation screen: a copy of its identity opens nothing afterwards.
TEST(Title, EveryLogOutEndsItsSessionOnTheBackend) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const auto& accounts = game.Backend().Get<practice::Accounts>();
  const auto endsItsSession = [&](Client& client, const std::function<void()>& logOut) {
    const auto& account = client.Service<session::UserAccountHash>();
    const std::string email = account.Email, tempId = account.TempId;
    EXPECT_NE(accounts.Verify(email, tempId), nullptr);
    logOut();
    client.WaitFor("Start");
    client.Wait(1);
    return accounts.Verify(email, tempId) == nullptr;
  };
  EXPECT_TRUE(endsItsSession(ada, [&] {
    ada.Tap("openSetting");
    ada.Tap("logOutBtn");
  })) << "the town";
  ada.Tap("Start");
  ada.Tap("toLogInBtn");
  LogIn(ada, Journey::EmailOf("Adaline"), Journey::password);
  ada.WaitFor("Enter");
  EXPECT_TRUE(endsItsSession(ada, [&] { ada.Tap("logOutBtn"); })) << "the server choice";

  Client& guest = game.StartClient({.guestName = "player1"});
  guest.WaitFor("Start");
  guest.Tap("Start");
  guest.Wait(fadeSeconds);
  guest.Tap("Play as Guest");
  Enter(guest, "CreateChar");
  EXPECT_TRUE(endsItsSession(guest, [&] { guest.Tap("Log Out"); })) << "the creation screen";
}

// Past the server's Enter, the creation and the choice are the only screens before the town: each
// leads back to the title, and what was made before stays with the account.
TEST(Title, TheCreationAndTheChoiceLeadBackToTheTitle) {
  Journey game({.veterans = true});
  Client& client = game.StartClient({.guestName = "player1"});
  const auto asGuest = [&](std::string_view scene) {
    client.WaitFor("Start");
    client.Tap("Start");
    client.Wait(fadeSeconds);
    client.Tap("Play as Guest");
    Enter(client, scene);
  };
  asGuest("CreateChar");
  client.Tap("Log Out");
  client.WaitFor("Start");
  EXPECT_EQ(session::StoredAutoLogin(client.GetRuntime()), AutoLogin::None);

  asGuest("CreateChar");
  client.Type("nameField", "Guestling");
  client.Tap("Create");
  client.WaitForText("Level 40");
  client.Tap("Log Out");

  asGuest("SelectChar");
  client.WaitForText("Guestling");
}

// Guest names are the profiles' names, which anyone can guess.
// An answer held back past the time-out that every waiting screen keeps: the creation and the
// choice let go of the player, say so where the screen has words, and what is sent again is
// answered as the first, so the account still gets one new character.
TEST(Title, ACreationAndAChoiceThatHearNoAnswerCanBeSentAgain) {
  Journey game({.veterans = true});
  Client& client = game.StartClient({.guestName = "player1"});
  auto& link = client.Service<session::NetworkClient>();
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Play as Guest");
  Enter(client, "CreateChar");
  const std::size_t population = game.Backend().world.characters.size();
  client.Type("nameField", "Guestling");

  const auto sendUnanswered = [&](std::string_view button, std::string_view shot,
                                  std::string_view notice) {
    link.SetPaused(true);
    client.Tap(button);
    client.Wait(1);
    EXPECT_FALSE(client.CanTap(button)) << button;
    client.Wait(session::RequestLock::giveUpSeconds);
    EXPECT_TRUE(client.CanTap(button)) << button;
    if (!notice.empty()) {
      EXPECT_TRUE(client.Reads(notice));
    }
    client.Shot(shot);
    client.Tap(button);
    link.SetPaused(false);
  };
  sendUnanswered("Create", "session/create_no_answer", "No Answer! Try Again");
  client.WaitForText("Level 40");
  // The newcomer and the practice veteran, once each.
  EXPECT_EQ(game.Backend().world.characters.size(), population + 2);

  client.Tap(*client.Find("slots").ShownChildren().at(1)->ShownChildren().at(0));
  sendUnanswered("Let's Go", "session/select_no_answer", "");
  client.WaitForTown();
  EXPECT_EQ(client.Character().name, "Veteran");
  EXPECT_EQ(game.Backend().Players().size(), 1U);
  EXPECT_EQ(game.Backend().world.characters.size(), population + 2);
}

// The choice has nothing to show without its list: one that does not come is asked for again, and
// the screen goes on saying that it waits.
TEST(Title, TheChoiceAsksAgainForAListThatDoesNotCome) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  int asked = 0;
  const Tracked unanswering;
  game.Backend().server.On("SelectCharacter", &unanswering,
                           [&](net::SocketPeer&, const net::Json&) { ++asked; });
  ada.Player().Emit("ChooseCharacter");
  ada.WaitForScene("SelectChar");
  ada.Wait(1.5f * session::RequestLock::giveUpSeconds);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.Reads("No Answer! Try Again"));
}

// The town's cover says "Arriving..." while the town takes the player in; the lobbies' block under
// it waits for the same and says nothing of its own, and the world's banner waits for the
// player's own panel, beside which it hangs.
TEST(Title, TheWayIntoTheTownSaysOnlyThatItArrives) {
  Journey game;
  Client& client = game.StartClient({.guestName = "player1"});
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Play as Guest");
  Enter(client, "CreateChar");
  client.Type("nameField", "Guestling");
  client.Tap("Create");
  bool spoke = false;
  bool bannerAlone = false;
  client.WaitUntil([&] {
    spoke |= client.Reads("One moment...");
    bannerAlone |= client.Shows("BetaTxt") && !client.Shows("UserPanel");
    return static_cast<bool>(client.Service<session::MenuHub>().ownAvatar);
  });
  EXPECT_FALSE(spoke);
  EXPECT_FALSE(bannerAlone);
  client.Step();
  EXPECT_TRUE(client.Shows("BetaTxt"));
}

TEST(Title, AGuestIsOnlyEverItsOwnMachines) {
  Journey game;
  const auto playAsGuest = [&](Client& client) {
    client.WaitFor("Start");
    client.Tap("Start");
    client.Wait(fadeSeconds);
    client.Tap("Play as Guest");
  };
  const auto playing = [&] { return game.Backend().Players().size(); };
  Client& owner = game.StartClient({.guestName = "player1"});
  playAsGuest(owner);
  Enter(owner, "CreateChar");
  owner.Type("nameField", "Guestling");
  owner.Tap("Create");
  owner.WaitUntil([&] { return playing() == 1; });

  Client& thief = game.StartClient({.guestName = "player1"});
  playAsGuest(thief);
  thief.WaitForText("Invalid Data");
  thief.Wait(1);
  EXPECT_EQ(playing(), 1U);
  EXPECT_EQ(owner.Character().name, "Guestling");

  // The owner's machine, with its secret, is let in again after its window was closed.
  game.Quit(thief);
  Client& again = game.StartClient(game.Quit(owner));
  again.WaitFor("Enter");
  again.Tap("Enter");
  again.WaitUntil([&] { return playing() == 1; });
  EXPECT_EQ(again.Character().name, "Guestling");
}

TEST(Title, RefusedLogInsSayWhyAndCanBeTriedAgain) {
  Journey game;
  game.Quit(game.NewPlayer("Adaline"));
  const std::string email = Journey::EmailOf("Adaline");
  Client& client = AtLogInForm(game);
  LogIn(client, "", "x");
  EXPECT_TRUE(client.Reads("Username Required"));
  LogIn(client, email, "wrong horse");
  client.WaitForText("Invalid Data");
  client.WaitFor("logBtn");
  client.Shot("session/wrong_password");

  for (const auto& [body, text] :
       {std::pair{"{}", "Corruption detected"}, {"<html>", "Error connecting to the server..."}}) {
    Answer(game, "/account/login", body);
    LogIn(client, email, Journey::password);
    client.WaitForText(text);
  }
  EXPECT_FALSE(client.machine.credentials->Read());

  client.Tap("toSignUpBtn");
  for (const auto& [address, again, text] : {std::tuple{"", "short", "Email Required"},
                                             {"bo@example.com", "x", " Confirm Password Not Match"},
                                             {"bo@example.com", "short", "Password is unsafe"},
                                             {email.c_str(), "short", "Email is already taken"}}) {
    client.Type("signPanel/emailField", address);
    client.Type("signPanel/passwordField", "short");
    client.Type("signPanel/confirmField", again);
    client.Tap("Create Account");
    client.WaitForText(text);
  }

  client.Tap("toProviderBtn");
  client.Tap("providerBtn");
  client.WaitForText("Google Error!");
  EXPECT_TRUE(client.CanTap("providerBtn"));
}

TEST(Title, OddRepliesLeaveEveryFormUsable) {
  Journey game;
  Answer(game, "/google/login", "{}");
  Answer(game, "/account/forgot", R"({"code":7})");
  Client& client = game.StartClient({.guestName = "player1"});
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Play as Guest");
  client.WaitForText("Corruption detected");
  client.WaitFor("Play as Guest");

  client.Tap("toLogInBtn");
  client.Tap("Forgot password?");
  client.Tap("SEND REQUEST");
  client.WaitForText("Corruption detected");
  client.WaitFor("SEND REQUEST");
  client.Tap("toLogInBtn");
  EXPECT_TRUE(client.CanTap("logBtn"));
}

TEST(Title, AForgottenPasswordIsReplacedByMail) {
  Journey game;
  const Mailbox mailbox(game);
  game.Quit(game.NewPlayer("Adaline"));
  Client& client = AtLogInForm(game);
  LogIn(client, Journey::EmailOf("Adaline"), "forgotten horse");
  client.WaitForText("Invalid Data");
  client.Tap("Forgot password?");
  client.Type("forgotPanel/emailField", Journey::EmailOf("Adaline"));
  client.Wait(fadeSeconds);
  client.Shot("session/forgot");
  client.Tap("SEND REQUEST");
  client.WaitForText("Pls Check Your E-mail ");
  client.Shot("session/recover");

  client.Type("recoverPanel/passwordField", "another horse");
  client.Type("recoverPanel/confirmField", "another horse");
  for (const auto& [code, text] : {std::pair{"guess", "That code is not right"},
                                   {mailbox.code.c_str(), "Change Password Success"}}) {
    client.WaitFor("changeBtn");
    client.Type("codeField", code);
    client.Tap("changeBtn");
    client.WaitForText(text);
  }
  // The form holds the address and the new password, not the one that was refused.
  client.WaitFor("logBtn");
  client.Tap("logBtn");
  Enter(client);
}

TEST(Title, MaintenanceStopsAtItsNotice) {
  Journey game({.maintenanceUntil = "Back at 18:00"});
  Client& client = game.StartClient();
  client.WaitForText("Back at 18:00");
  client.Wait(fadeSeconds);
  client.Shot("session/maintenance");
  EXPECT_FALSE(client.Shows("Start"));
}

TEST(Title, AnOldVersionOpensOnlyAWebAddressAndQuits) {
  Journey game;
  Machine machine;
  for (const char* link : {"file:///etc/passwd", "https://example.com/get"}) {
    Answer(game, "/data.php", net::Json::Object({{"Version", "0.80"}, {"Download", link}}).Dump());
    Client& client = game.StartClient(machine);
    client.WaitFor("Update Now");
    client.Wait(fadeSeconds);
    client.Shot("session/update");
    client.Tap("Update Now");
    EXPECT_TRUE(client.GetRuntime().Quitting());
  }
  EXPECT_THAT(machine.device->opened, ElementsAre("https://example.com/get"));
}

TEST(Title, KeepsAskingWhileTheBackendIsDown) {
  Journey game;
  Answer(game, "/data.php", "not JSON");
  Client& client = game.StartClient();
  client.WaitForText("Failed Connection");
  game.StopBackend();
  client.WaitForText("Retry Checking");
  client.WaitForText("Failed Connection");
  game.StartBackend();
  client.WaitFor("Start");
}

TEST(Link, ASecondLogInSendsTheFirstToTheTitle) {
  Journey game;
  Client& first = game.NewPlayer("Adaline");
  Client& second = AtLogInForm(game);
  LogIn(second, Journey::EmailOf("Adaline"), Journey::password);
  Enter(second);

  first.WaitFor("doubleLogBtn");
  first.Wait(fadeSeconds);
  first.Shot("session/double_log");
  first.Tap("doubleLogBtn");
  first.WaitFor("Start");
  EXPECT_EQ(second.SceneName(), "Country");
  EXPECT_EQ(game.Backend().Players().size(), 1U);
}

// One who learnt the password and is in the town is sent out once the owner changes it.
TEST(Link, ANewPasswordSendsAnEarlierSessionToTheTitle) {
  Journey game;
  Client& thief = game.NewPlayer("Adaline");
  Client& owner = AtLogInForm(game);
  LogIn(owner, Journey::EmailOf("Adaline"), Journey::password);
  owner.WaitFor("Enter");
  owner.Tap("Account");
  owner.Tap("openChangeBtn");
  owner.Type("passwordField", Journey::password);
  owner.Type("newPasswordField", "another horse");
  owner.Type("confirmField", "another horse");
  owner.Tap("changeBtn");
  owner.WaitForText("Password Changed Success");

  thief.WaitForScene("StartUp");
  thief.WaitForText("Your session has ended. Please log in again.");
  thief.Wait(fadeSeconds);
  thief.Shot("session/session_ended");
  thief.Tap("doubleLogBtn");
  EXPECT_FALSE(thief.Shows("doubleLogBtn"));
  EXPECT_TRUE(game.Backend().Players().empty());
}

TEST(Link, OutlastsABrokenConnectionButNotADeadBackend) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  game.network->Sever(game.Backend().server.Port());
  client.WaitForScene("Loader");
  client.WaitForScene("Country");
  EXPECT_EQ(game.Backend().Players().size(), 1U);

  // The title says why it is back, and then looks for the backend again.
  game.StopBackend();
  client.WaitForScene("StartUp");
  client.WaitForText("The connection to the server was lost.");
  client.Wait(fadeSeconds);
  client.Shot("session/link_lost");
  client.Tap("doubleLogBtn");
  client.WaitForText("Failed Connection");
}

// A backend that is started again at once knows the session no more. The player, who was in the
// town and did nothing, is told why he is back at the title rather than dropped there unasked.
TEST(Link, ABackendStartedAgainUnderThePlayerSaysSoAtTheTitle) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  game.StopBackend();
  game.StartBackend();
  client.WaitForScene("StartUp");
  client.WaitForText("The connection to the server was lost.");
  EXPECT_EQ(client.GetRuntime().Logged("InvalidSession"), 1);
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed super"), 0);
  client.Tap("doubleLogBtn");
  EXPECT_FALSE(client.Shows("doubleLogBtn"));
}

// Each break that the link comes back from for good is over once it has: a long session that has
// had a few does not give up at the next, as if the backend had been out of reach for all of them.
TEST(Link, OutlastsManyBrokenConnectionsOneAfterAnother) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  for (int broken = 1; broken <= 8; ++broken) {
    SCOPED_TRACE(broken);
    game.network->Sever(game.Backend().server.Port());
    client.WaitForScene("Loader");
    client.WaitForTown();
    client.Wait(session::NetworkClient::steadySeconds);
  }
  EXPECT_EQ(client.SceneName(), "Country");
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed super"), 0);
  // Each break raised an error and then closed: it counts once.
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed 1"), 8);
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed 2"), 0);
}

// A backend that takes each connection in and lets it go at once never lets the player on: after
// a few such breaks in a short time the player is told, at the title, rather than left in a town
// whose every tap goes unanswered.
TEST(Link, GivesUpOnABackendThatDropsEveryConnectionAtOnce) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  const Tracked dropping;
  game.Backend().server.connected.Connect(&dropping, [](net::SocketPeer& peer) { peer.Close(); });
  game.network->Sever(game.Backend().server.Port());
  client.WaitForScene("StartUp");
  client.WaitForText("The connection to the server was lost.");
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed super"), 1);
}

// One that greets each connection and closes it in good order before it lets the client on raises
// no error either: the player is told as well, rather than left on the loader for ever.
TEST(Link, GivesUpOnABackendThatClosesEveryConnectionBeforeItsJoin) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  // All that the backend sends after its greeting becomes its close.
  game.network->wiretap = [](std::string& message) {
    if (!message.starts_with(net::packet::open)) message = net::packet::close;
  };
  game.network->Sever(game.Backend().server.Port());
  client.WaitForScene("StartUp");
  client.WaitForText("The connection to the server was lost.");
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed super"), 1);
}

TEST(Link, OffersEnterAgainAndReturnsToTheTitleWhenTheLogInIsStale) {
  Journey game;
  Client& client = AtServerChoice(game);
  game.StopBackend();
  client.Tap("Enter");
  EXPECT_FALSE(client.Shows("Enter"));
  client.WaitFor("Enter");
  EXPECT_EQ(client.GetRuntime().Logged("Connect failed super"), 1);

  game.StartBackend();
  Enter(client, "StartUp");
  EXPECT_EQ(client.GetRuntime().Logged("InvalidSession"), 1);
}

TEST(Link, EnterDoesNothingWithoutServers) {
  Journey game;
  Answer(game, "/data.php",
         R"({"Version":"0.8","Maintenance":"0","Cluster":"backend","Port":"52300","Server":[]})");
  Client& client = AtServerChoice(game);
  client.Tap("Enter");
  EXPECT_TRUE(client.CanTap("Enter"));
}

TEST(Link, OffersTheLastServerUntilAChoiceIsStored) {
  Journey game;
  const std::string port = std::to_string(game.Backend().server.Port());
  net::Json servers = net::Json::Array();
  for (const char* name : {"North", "South"}) {
    servers.Push(net::Json::Object(
        {{"serverName", name}, {"ip", "127.0.0.1"}, {"scluster", "127.0.0.1"}, {"port", port}}));
  }
  Answer(game, "/data.php",
         net::Json::Object({{"Cluster", "127.0.0.1"},
                            {"Version", game.Backend().options.version},
                            {"Port", port},
                            {"Maintenance", "0"},
                            {"Server", servers}})
             .Dump());
  Client& client = AtServerChoice(game);
  EXPECT_EQ(client.Find<ui::Dropdown>("serverList").Label(), "South");
  client.Tap("serverList");
  client.Tap("North");
  Enter(client);
  Settings& settings = *client.machine.settings;
  EXPECT_EQ(std::pair(settings.GetInt("ServerId"), settings.GetInt("isServerId")), std::pair(0, 1));

  // A list that has shrunk since the choice offers its nearest end.
  Machine machine = game.Quit(client);
  machine.settings->SetInt("ServerId", 7);
  Client& again = game.StartClient(machine);
  again.WaitFor("Enter");
  EXPECT_EQ(again.Find<ui::Dropdown>("serverList").Label(), "South");
}

TEST(Link, GoesOnlyToTheClientsOwnScenes) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  for (const char* scene : {"Nowhere", "../theme", "Lobby", "Game", "Loader"}) {
    client.Player().Emit("JoinCity", net::Json::Object({{"toScene", scene}}));
    client.Wait(1);
    EXPECT_EQ(client.SceneName(), "Country") << scene;
  }
  for (const char* key : {"Loader", "SceneName"}) {
    client.Player().Emit("signIn", SessionReply(client).Set(key, "Game"));
    client.Wait(1);
    EXPECT_EQ(client.SceneName(), "Country") << key;
  }
  EXPECT_EQ(client.GetRuntime().Logged("There is no scene"), 7);
}

TEST(Link, ASpoiledLevelUpNoticeShowsNothing) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  // The panel is hidden, so its text is looked up in the scene.
  const auto polygons = [&] {
    Object& screen =
        client.GetRuntime().GetWorld().FindByType<rooms::LevelUpManager>()->GetObject();
    return screen.Part<ui::Text>("ticketTxt").GetText();
  };
  const std::string before = polygons();
  client.GetRuntime().ExpectFault("\"CurrentLevel\"");
  client.Player().Emit("OpenLevelUp",
                       net::Json::Object({{"Gold", 1234}, {"Ticket", 5678}, {"LevelReward", 3}}));
  client.Wait(0.5f);
  EXPECT_EQ(polygons(), before);
  EXPECT_FALSE(client.Reads("Level up!"));
}

// What a player could see of every object in the world: shown or not, its text, and whether its
// button may be pressed.
void Describe(const Object& object, std::string& into) {
  into += fmt::format("{}{}", object.name, object.Shown() ? "+" : "-");
  if (const auto* text = object.Find<ui::Text>()) into += "\"" + text->GetText() + "\"";
  if (const auto* button = object.Find<ui::Button>()) into += button->Interactable() ? "!" : "?";
  into += "(";
  for (const Object* child : object.Children()) Describe(*child, into);
  into += ")";
}

std::string Screens(Client& client) {
  std::string seen;
  for (const auto& scene : client.GetRuntime().GetWorld().Scenes()) {
    for (const Object* root : scene->Roots()) Describe(*root, seen);
  }
  return seen;
}

// One key at a time goes missing or, where it is a number or a yes-or-no, turns to a word. The
// handler then changes nothing, neither on the screens nor, as its probe shows, behind them.
TEST(Link, ASpoiledKeyLeavesEveryScreenAsItWas) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& link = ada.Service<session::NetworkClient>();
  const auto raise = [&](const char* event, const char* reply) {
    link.Raise(event, *net::Json::Parse(reply));
  };
  // The backend's own answer to what `ask` does.
  const auto answer = [&](const char* event, const std::function<void()>& ask) {
    const Tracked listener;
    net::Json got;
    link.On(event, &listener, [&got](const net::Json& data) { got = data; });
    ask();
    ada.Wait(0.5f);
    EXPECT_TRUE(got.GetKind() == net::Json::Kind::Object) << event;
    return got;
  };
  const auto emit = [&](const char* event, net::Json data = {}) {
    return [&link, event, data] { link.Emit(event, data); };
  };
  struct Case {
    const char* event;
    // Literal, or else the backend's answer.
    const char* reply;
    // Brings the screen that the event is for, before any spoiled reply.
    std::function<void()> setup = [] {};
    // Shows what the handler keeps behind its screen.
    std::function<void()> probe = [] {};
    // Screens that listen to the same event.
    int listeners = 1;
    std::function<net::Json()> asked = {};
  };
  // Their fields are read with defaults; what a missing key does shows enough of them.
  const auto asked = [&](const char* event, std::function<void()> ask) {
    return Case{.event = event, .reply = nullptr, .asked = [&answer, event, ask] {
                  return answer(event, ask);
                }};
  };
  const Case cases[] = {
      {"UpdateArenaMode",
       R"({"ArenaMode3":false,"ArenaMode4":false,"ArenaMode5":false,"ArenaMode6":false,)"
       R"("ArenaMode7":false,"ArenaMode8":false,"ArenaMode9":false})"},
      {"InvitePlayer",
       R"({"gid":"0","roomType":1,"roomId":"4","modeType":1,"charName":"Stranger","level":5,)"
       R"("gender":1,"hadPass":1,"password":"pw"})"},
      {"SendChat",
       R"({"dataType":1,"dataOwnerCid":"9","dataChat":"Hello there","dataOwner":"Stranger",)"
       R"("dataOwnerId":"9","dataTime":"12:00"})"},
      {"ErrorData", R"({"Error":"Something went wrong","Color":1})"},
      {"GetTime", R"({"hours":21,"minutes":12})"},
      // The room's battle items and the bag's profile.
      {"BItemChange", R"({"Slot":2,"NewItem":3})", [] {}, [] {}, 2},
      asked("UpdateInventory", emit("UpdateInventory", net::Json::Object({{"IdSmithy", 0}}))),
      asked("OpenShoper", emit("GetMyData")),
      asked("LoadShop", emit("LoadShop", net::Json::Object({{"DataType", 1}}))),
      // With the bag above already loaded.
      asked("PetOpen", emit("OpenPet", net::Json::Object({{"Bagdataz", 1}, {"MountLoader", 0}}))),
      asked("MountOpen",
            emit("OpenMount", net::Json::Object({{"Bagdataz", 1}, {"MountLoader", 0}}))),
      {"TutorialEmit", R"({"tutorial":3})"},
      {"SuccessName", R"({"NewName":"Renamed"})"},
      // The session's guild and the hall.
      {"CreateGuild", R"({"GuildId":"55"})", [] {}, [] {}, 2},
      {"GuildPromoteSuccess", R"({"TitlePosition":"Elder","PositionId":3})"},
      {"YesGuild",
       R"({"Purpose":0,"ExitDonate":0,"ReqGuildLevel":1,"ReqShopLevel":2,"ReqTrainLevel":3,)"
       R"("ReqSmithyLevel":4,"glevel":5,"storeLevel":6,"trainLevel":7,"smithyLevel":8,)"
       R"("ClanId":"77","guildName":"Spoilers","wealth":900,"member":7,"wrank":3,"iconId":2,)"
       R"("bgId":3,"memberMax":40,"Land":1})",
       [] {},
       // The member count shows only with a later upgrade.
       [&] {
         raise("UpgradeSuccess",
               R"({"UpId":0,"NewLevel":2,"NewWealth":5,"NewWealthReq":6,"MemberMax":50})");
       }},
      {"UpgradeSuccess",
       R"({"UpId":1,"NewLevel":3,"NewWealth":700,"NewWealthReq":800,"MemberMax":60})"},
      {"UpdateFlag", R"({"BackgroundId":4,"IconId":5})"},
      asked("Conquest", emit("Conquest")),
      {"OpenCannon",
       R"({"landId":2,"ownerName":"Owners","attakerName":"Raiders","Wealth":4321,"modeId":1,)"
       R"("lobbyId":"6","CannonNumb":2,"MedicNumb":3,"maxCannon":5,"maxMedic":5})"},
      {"ResignSuccess", R"({"TitlePosition":"Elder","PositionId":3})"},
      {"SelectionChar",
       R"({"ListMax":2,"Country_0":1,"Id_0":11,"Name_0":"First","Level_0":3,"Mount_0":0,)"
       R"("PetId_0":0,"Gender_0":1,"eyeId_0":1,"hairId_0":1,"hairColor_0":0,"cupId_0":0,)"
       R"("dressId_0":1,"capaId_0":0,"capaColor_0":0,"gunId_0":1,"Wtype_0":1,"Country_1":1,)"
       R"("Id_1":12,"Name_1":"Second","Level_1":4,"Mount_1":0,"PetId_1":0,"Gender_1":2,)"
       R"("eyeId_1":1,"hairId_1":1,"hairColor_1":0,"cupId_1":0,"dressId_1":1,"capaId_1":0,)"
       R"("capaColor_1":0,"gunId_1":1,"Wtype_1":1})",
       [&] {
         ada.Player().Emit("ChooseCharacter");
         ada.WaitForScene("SelectChar");
         ada.Wait(1);
       }},
      // Last, as the loot screen leaves for the town by itself.
      {"DisplayRewardArena",
       R"({"gameMode":1,"VictoryClaim":1,"MyGoldGain":12345,"MyExpGain":1700,"isReward":true,)"
       R"("RewardType":3,"RewardId":70,"RewardQty":1,"RewardBound":0,"isDungeons":true,)"
       R"("Rewardnumber":1,"id_0":1,"tc_0":10,"qty_0":1,"bound_0":0,"isDrops":true,"DropId":7,)"
       R"("DropTc":1,"DropELevel":3,"DropQty":1,"DropBound":1,"isDrops2":false})",
       [&] {
         raise("LootCorner", R"({"battletype":1})");
         link.SetPaused(true);
         ada.WaitForScene("LoaderLoot");
         raise("DisplayRewardArena", R"({"gameMode":1,"VictoryClaim":0,"MyGoldGain":1,)"
                                     R"("MyExpGain":2,"isReward":false,"isDungeons":false,)"
                                     R"("isDrops":false,"isDrops2":false})");
       }},
  };
  // Every bag slot is read alike: the first two stand for the rest.
  const auto repeated = [](std::string_view key) {
    const std::size_t bar = key.find('_');
    if (!key.starts_with("Slot") || bar == std::string_view::npos) return false;
    return ParseInt(key.substr(4, bar - 4)).value_or(0) > 2;
  };
  for (const Case& one : cases) {
    one.setup();
    const net::Json good = one.asked ? one.asked() : *net::Json::Parse(one.reply);
    one.probe();
    std::string before = Screens(ada);
    int refused = 0;
    for (const std::string& bad : good.Keys()) {
      if (repeated(bad)) continue;
      for (const bool missing : {true, false}) {
        const net::Json::Kind kind = good.At(bad).GetKind();
        const bool word = kind == net::Json::Kind::Number || kind == net::Json::Kind::Bool;
        if (!missing && (one.asked || !word)) continue;
        SCOPED_TRACE(fmt::format("{} with {} {}", one.event, bad, missing ? "missing" : "a word"));
        net::Json reply = net::Json::Object();
        for (const std::string& key : good.Keys()) {
          if (key != bad) reply.Set(key, good.At(key));
          if (key == bad && !missing) reply.Set(key, "x");
        }
        const std::string fault = fmt::format("\"{}\"", bad);
        for (int listener = 0; listener < one.listeners; ++listener) {
          ada.GetRuntime().ExpectFault(fault);
        }
        link.Raise(one.event, reply);
        // The backend's answers hold keys that the client has no use for: without them the
        // reply is as good as it was.
        const bool unread = one.asked && ada.GetRuntime().WithdrawFault(fault);
        one.probe();
        std::string after = Screens(ada);
        if (!unread) {
          EXPECT_EQ(after, before);
          ++refused;
        }
        before = std::move(after);
      }
    }
    EXPECT_GT(refused, 0) << one.event;
  }
}

TEST(Link, ABrokenConfigurationEndsAtTheTitle) {
  Journey game;
  Client& client = game.NewPlayer("Adaline");
  client.GetRuntime().ExpectFault("is missing");
  client.Player().Emit("UpdateData", net::Json::Object({{"DataVersion", INT_MAX}}));
  client.WaitForScene("StartUp");
}

TEST(AccountPanel, VerifiesTheAddressAndAsksForDeletion) {
  Journey game;
  const Mailbox mailbox(game);
  Client& client = AtServerChoice(game);
  const practice::Account& account = *game.Backend().world.FindAccount(Journey::EmailOf("Adaline"));
  client.Tap("Account");
  client.Wait(fadeSeconds);
  client.Shot("session/account");

  client.Tap("Verify");
  client.WaitForText("Check your Email");
  EXPECT_TRUE(client.Find<ui::InputField>("codeField").Focused()) << "the code is typed at once";
  client.Tap("Confirm");
  EXPECT_TRUE(client.Reads("Pls Ener Code, Check your E-mail"));
  client.Shot("session/verify");
  client.Type("codeField", mailbox.code);
  client.Tap("Confirm");
  client.WaitForText("Email Confirm Successfully");
  EXPECT_TRUE(account.isconfirm);
  EXPECT_FALSE(client.Shows("verifyBtn"));

  client.Tap("deleteBtn");
  client.WaitFor("cancelDeleteBtn");
  EXPECT_TRUE(account.drequest);
  client.Tap("cancelDeleteBtn");
  client.WaitFor("deleteBtn");
  EXPECT_FALSE(account.drequest);
}

// Its requests wait under the title's busy cover, which says so when the answer is slow, as every
// other screen's does.
TEST(AccountPanel, ASlowAnswerSaysThatItWaits) {
  Journey game;
  std::function<void()> answerLater;
  game.Backend().server.RouteLater(
      "/account/drequest", &game.Backend(),
      [&](const net::HttpRequest&, const net::LaterAnswer& answer) {
        answerLater =
            answer.Later<>(std::function<void()>([answer] { answer({.body = R"({"code":0})"}); }));
      });
  Client& client = AtServerChoice(game);
  client.Tap("Account");
  client.Tap("deleteBtn");
  client.Wait(1);
  ASSERT_TRUE(answerLater);
  EXPECT_FALSE(client.CanTap("cacheBtn"));
  EXPECT_TRUE(client.Reads("One moment..."));
  std::exchange(answerLater, nullptr)();
  client.WaitFor("cancelDeleteBtn");
  EXPECT_FALSE(client.Reads("One moment..."));
}

TEST(AccountPanel, OddRepliesSaySoAndLiftTheBusyPanel) {
  Journey game;
  Answer(game, "/account/verifyrequest", "<html>");
  Answer(game, "/account/changepass", R"({"code":7})");
  Client& client = AtServerChoice(game);
  client.Tap("Account");
  client.Tap("Verify");
  client.WaitForText("Error connecting to the server...");
  client.Tap("openChangeBtn");
  for (const char* field : {"passwordField", "newPasswordField", "confirmField"}) {
    client.Type(field, Journey::password);
  }
  client.Tap("changeBtn");
  client.WaitForText("Corruption detected");
  EXPECT_TRUE(client.CanTap("changeBtn"));
}

// A remembered password that a change has made stale would fail the next automatic log-in, and
// count as a wrong try against the account.
TEST(AccountPanel, ANewPasswordIsTheOneRemembered) {
  Journey game;
  Client& client = AtServerChoice(game);
  ASSERT_EQ(session::StoredAutoLogin(client.GetRuntime()), AutoLogin::Password);
  client.Tap("Account");
  client.Tap("openChangeBtn");
  client.Type("passwordField", Journey::password);
  client.Type("newPasswordField", "another horse");
  client.Type("confirmField", "another horse");
  client.Tap("changeBtn");
  client.WaitForText("Password Changed Success");
  EXPECT_EQ(client.machine.credentials->Read(), "another horse");

  Client& again = game.StartClient(game.Quit(client));
  again.WaitFor("Enter");
  Enter(again);
}

TEST(AccountPanel, ChangesThePasswordAndClearsTheCache) {
  Journey game;
  Client& client = AtServerChoice(game);
  client.Tap("Account");
  client.Tap("openChangeBtn");
  EXPECT_TRUE(client.Find<ui::InputField>("passwordField").Focused()) << "typed at once";
  client.Type("newPasswordField", "another horse");
  client.Type("confirmField", "another horse");
  client.Type("passwordField", "wrong horse");
  client.Tap("changeBtn");
  client.WaitForText("Password is Incorrect");
  client.Wait(fadeSeconds);
  client.Shot("session/change_password");
  client.Type("passwordField", Journey::password);
  client.Tap("changeBtn");
  client.WaitForText("Password Changed Success");

  Settings& settings = *client.machine.settings;
  settings.SetInt("DataVersion", 7);
  client.Tap("Clear Cache");
  EXPECT_FALSE(settings.Has("DataVersion"));
  EXPECT_EQ(settings.GetString("Username"), Journey::EmailOf("Adaline"));
  EXPECT_EQ(session::StoredAutoLogin(client.GetRuntime()), AutoLogin::None);
}

}  // namespace
}  // namespace craterwind::test
