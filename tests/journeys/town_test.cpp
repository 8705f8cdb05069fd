// The town and the camps: walking, the others' avatars, the hub and its own screens.
#include "practice/features/town.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "engine/draw/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/notice.h"
#include "practice/battle/battles.h"
#include "practice/features/tutorial.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/presence/easing.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "socket_modes/camp/player_manager_mp.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using net::Json;
using testing::ElementsAre;
using testing::HasSubstr;

// The avatar of `who` as `viewer` sees it.
Ref<Object> AvatarOf(Client& viewer, Client& who) {
  return viewer.GetRuntime().GetWorld().FindRoot(who.Character().Cid());
}

int CountAvatars(Client& client) {
  const auto& roots = client.GetRuntime().GetWorld().ActiveScene().Roots();
  return static_cast<int>(std::ranges::count_if(
      roots, [](const Object* root) { return root->Find<avatar::CharManager>() != nullptr; }));
}

// In world units, of every avatar that the client shows, or of all but its own.
std::vector<Rect> NamePlates(Client& client, bool othersOnly = false) {
  std::vector<Rect> plates;
  for (const Object* root : client.GetRuntime().GetWorld().ActiveScene().Roots()) {
    const auto* walker = root->Find<socket_modes::PlayerManagerMP>();
    if (walker == nullptr || !walker->Plate() || (othersOnly && walker->IsOwn())) continue;
    const Object& plate = *walker->Plate();
    const float unit = plate.Get<ui::Canvas>().unit;
    const Vec2 size =
        plate.Children().front()->Get<ui::Widget>().Measure({ui::unbounded, ui::unbounded}) / unit;
    const Vec2 top = root->position + plate.position;
    plates.push_back({{top.x - size.x / 2, top.y - size.y}, size});
  }
  return plates;
}

bool PlatesMeet(Client& client) {
  const std::vector<Rect> plates = NamePlates(client);
  for (std::size_t i = 0; i < plates.size(); ++i) {
    for (std::size_t j = i + 1; j < plates.size(); ++j) {
      // Plates that touch may share a rounding's worth.
      if (!plates[i].Grown(-0.001f).Intersection(plates[j]).Empty()) return true;
    }
  }
  return false;
}

void Walk(Client& client, std::string_view button, float seconds) {
  client.Hold(button);
  client.Wait(seconds);
  client.Release();
}

void SignUp(Client& client) {
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("Sign Up");
  client.Type("signPanel/emailField", "ada@example.com");
  client.Type("signPanel/passwordField", Journey::password);
  client.Type("signPanel/confirmField", Journey::password);
  client.Tap("Create Account");
  client.WaitFor("Enter");
  client.Tap("Enter");
  client.WaitFor("nameField");
  client.Type("nameField", "Adaline");
  client.Tap("Create");
}

void LogIn(Client& client) {
  client.WaitFor("Start");
  client.Tap("Start");
  client.Tap("toLogInBtn");
  client.Type("userField", "ada@example.com");
  client.Type("logInPanel/passwordField", Journey::password);
  client.Tap("logBtn");
  client.WaitFor("Enter");
  client.Tap("Enter");
}

void Arrive(Client& client) {
  client.WaitForTown();
  if (client.CanTap("welcomeBtn")) client.Tap("welcomeBtn");
}

TEST(Town, ANewcomerWalksChatsChangesASettingAndComesBack) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  Client& ada = game.StartClient();
  SignUp(ada);
  Arrive(ada);

  ada.Hold("Button2");
  ada.Wait(2);
  ada.ShotEverySize("town/walking");
  EXPECT_FALSE(PlatesMeet(ada));
  ada.Release();
  const Ref<Object> own = ada.Service<session::MenuHub>().ownAvatar->GetObject();
  const Ref<Object> seen = ben.GetRuntime().GetWorld().FindRoot(own->name);
  EXPECT_GT(own->position.x, seen->position.x + 1);
  ben.WaitUntil([&] { return std::abs(seen->position.x - own->position.x) < 0.01f; }, 6);

  ada.Tap("openChat");
  ada.Type("MsgTmp", "Hello, Benedict!");
  ada.Tap("SendBtn");
  ben.WaitForText("Hello, Benedict!");
  ada.Tap("closeChatBtn");

  ada.Tap("openSetting");
  ada.Tap("ToggleVibrate");
  ada.Shot("town/settings");
  ada.Tap("closeSettingBtn");
  EXPECT_EQ(ada.machine.settings->GetInt("Vibrate"), 1);

  ada.Tap("openSetting");
  ada.Tap("logOutBtn");
  ada.WaitForScene("StartUp");
  ben.WaitUntil([&] { return !seen; }, 1);

  LogIn(ada);
  Arrive(ada);
  ada.WaitForText("Fair winds, Adaline!");
  ada.Step();
  EXPECT_EQ(ada.TextOf("SystemTrumpetPosition/MsgTxt"), "Fair winds, Adaline!");
  EXPECT_FALSE(ada.Reads("Hello, Benedict!"));
  ada.Tap("openSetting");
  EXPECT_FALSE(ada.Find<ui::Toggle>("ToggleVibrate").IsOn());
  EXPECT_TRUE(ada.Find<ui::Toggle>("ToggleGuild").IsOn());
}

TEST(Town, KeysWalkAtThreeUnitsASecondAsFarAsTheStreetGoes) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const Ref<Object> own = AvatarOf(ada, ada);
  const float start = own->position.x;

  ada.KeyDown("Left");
  ada.Wait(1);
  EXPECT_NEAR(own->position.x, start - 3, 0.15f);
  EXPECT_LT(own->scale.x, 0);

  // The second key is down before the first is up.
  ada.KeyDown("D");
  ada.KeyUp("Left");
  ada.Wait(15);
  EXPECT_EQ(own->position.x, 24);
  ada.Shot("town/east_gate");
  ada.KeyUp("D");
  Walk(ada, "Button1", 19);
  EXPECT_EQ(own->position.x, -24);
  ada.Shot("town/west_gate");
}

TEST(Town, FellowsChangeDressNameAndMountAndLeaveForBattle) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  const int crowd = CountAvatars(ada);
  const auto tell = [&](std::string_view event, const Json& data) {
    game.Backend().Get<practice::Town>().TellFellows(ben.Character(), event, data);
    game.Wait(0.2f);
  };
  tell("UpdateFellow", Json::Object({{"class", 1}, {"eid", 5}, {"elevel", 3}}));
  tell("UpdateFellow", Json::Object({{"class", 15}, {"eid", 9}, {"color", 2}}));
  tell("UpdateFellow", Json::Object({{"class", 5}, {"eid", 1}}));
  // A cape takes its colour, and keeps it where the backend leaves the colour out.
  tell("UpdateFellow", Json::Object({{"class", 4}, {"eid", 2}, {"color", 6}}));
  tell("UpdateFellow", Json::Object({{"class", 4}, {"eid", 3}}));
  tell("UpdateFellowHideCup", Json::Object({{"HideCUp", 0}}));
  tell("UpdateFellowM", Json::Object({{"mid", 3}}));

  const auto& fellow = AvatarOf(ada, ben)->Get<avatar::CharManager>();
  const avatar::Look& look = fellow.playerData->look;
  EXPECT_EQ(
      std::tie(look.GunId, look.WeaponEnergyLevel, look.HeadId, look.Hair_ItemId, look.HideCup),
      std::tuple(5, 3, 9, 2, 0));
  EXPECT_EQ(std::pair(look.CapaId, look.Capa_ItemId), std::pair(3, 6));
  EXPECT_EQ(fellow.Rig().mountId, 3);
  EXPECT_EQ(fellow.Rig().panim->GetInteger("State"), 201);

  // A second spawn of a known id replaces the avatar.
  game.Backend().Get<practice::Town>().Reintroduce(ben.Character());
  game.Wait(0.2f);
  EXPECT_EQ(CountAvatars(ada), crowd);

  game.Backend().Get<practice::Battles>().invited.Emit(ben.Character());
  game.Wait(0.2f);
  EXPECT_FALSE(AvatarOf(ada, ben));
}

TEST(Town, NamePlatesOfAvatarsThatStandTogetherHangOneUnderTheOther) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  auto& town = game.Backend().Get<practice::Town>();
  const Ref<Object> own = AvatarOf(ada, ada);
  const float rest = own->Get<socket_modes::PlayerManagerMP>().Plate()->position.y;
  town.Walk(ben.Character(), own->position.x);
  game.Wait(3);
  ada.Shot("town/together");
  for (Client* viewer : {&ada, &ben}) {
    EXPECT_FALSE(PlatesMeet(*viewer));
    const Ref<Object> itself = AvatarOf(*viewer, *viewer);
    EXPECT_EQ(itself->Get<socket_modes::PlayerManagerMP>().Plate()->position.y, rest);
  }

  town.Walk(ben.Character(), own->position.x + 8);
  game.Wait(4);
  EXPECT_EQ(AvatarOf(ada, ben)->Get<socket_modes::PlayerManagerMP>().Plate()->position.y, rest);
}

TEST(Town, NamePlatesOfACrowdStayAboveTheChat) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cy = game.NewPlayer("Cyrilla");
  auto& town = game.Backend().Get<practice::Town>();
  const float x = AvatarOf(ada, ada)->position.x;
  for (Client* other : {&ben, &cy}) town.Walk(other->Character(), x);
  game.Wait(3);
  // The chat has its place once it has been drawn.
  ada.Shot("town/crowd");
  game.Wait(0.1f);
  ada.Shot("town/crowd");

  EXPECT_FALSE(PlatesMeet(ada));
  const Ref<Object> dock = ada.GetRuntime().GetWorld().FindByName("menuDock");
  ASSERT_TRUE(dock);
  const float chatTop = dock->Get<ui::Widget>().WindowBox().min.y;
  const Ref<Camera> camera = Camera::Main(ada.GetRuntime());
  for (const Rect& plate : NamePlates(ada)) {
    EXPECT_LE(camera->WorldToWindow(plate.min).y, chatTop) << plate.min.x;
  }
}

// Walking left, the camera looks ahead of her: she stands right of the middle, over the hub's
// buttons, which stand taller than the chat.
TEST(Town, NamePlatesOfAvatarsThatStandTogetherStayAboveTheHubsButtons) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Walk(ada, "Button1", 2);
  const float x = AvatarOf(ada, ada)->position.x;
  game.Backend().Get<practice::Town>().Walk(ben.Character(), x);
  game.Wait(3);
  ada.Shot("town/over_buttons");
  game.Wait(0.1f);
  ada.Shot("town/over_buttons");

  EXPECT_FALSE(PlatesMeet(ada));
  const Ref<Object> dock = ada.GetRuntime().GetWorld().FindByName("hubDock");
  ASSERT_TRUE(dock);
  const Ref<Camera> camera = Camera::Main(ada.GetRuntime());
  int over = 0;
  // Her own plate hangs where the camera keeps it clear of the controls.
  for (const Rect& plate : NamePlates(ada, true)) {
    const Vec2 topLeft = camera->WorldToWindow({plate.min.x, plate.Max().y});
    const Rect shown{topLeft, camera->WorldToWindow({plate.Max().x, plate.min.y}) - topLeft};
    bool overButtons = false;
    // The large buttons' pictures stand out over their tops.
    for (const ui::Widget* part : dock->FindAllBelow<ui::Widget>()) {
      bool seen = true;
      for (const Object* up = &part->GetObject(); up != dock.Get(); up = up->Parent()) {
        seen = seen && up->Shown();
      }
      const Rect box = part->WindowBox();
      if (!seen || shown.Max().x <= box.min.x || shown.min.x >= box.Max().x) continue;
      overButtons = true;
      EXPECT_LE(shown.Max().y, box.min.y) << plate.min.x << " over " << part->GetObject().Path();
    }
    over += overButtons ? 1 : 0;
  }
  EXPECT_GE(over, 1) << "Benedict stands over the buttons";
}

TEST(Town, ATapOnAnAvatarOpensItsProfile) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  std::vector<std::string> opened;
  ada.Service<session::MenuHub>().profileOpener = [&](const auto& cid) { opened.push_back(cid); };
  for (const float height : {1.0f, 4.0f}) {
    const Vec2 spot = AvatarOf(ada, ben)->position + Vec2{0, height};
    ada.TapAt(Camera::Main(ada.GetRuntime())->WorldToWindow(spot));
  }
  EXPECT_EQ(opened, std::vector{ben.Character().Cid()});
}

TEST(Town, AnEaseTurnsTheShortWayAndOutlivesItsObject) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& owner = ada.Service<session::MenuHub>().Menu();
  const Ref<Object> eased = ada.GetRuntime().GetWorld().Create("eased", {.angle = 10});
  owner.Start(session::EasePose(eased, {5, 0}, 350));
  EXPECT_LT(eased->angle, 10);
  ada.Wait(0.3f);
  EXPECT_EQ(eased->position, (Vec2{5, 0}));
  EXPECT_NEAR(NormalAngle(eased->angle), 350, 0.01f);

  owner.Start(session::EasePose(eased, {}, 0));
  owner.Start(session::PositionSmoothing(eased, {}));
  eased->Destroy();
  ada.Wait(0.3f);  // a fault in either would fail the test
}

TEST(Town, ABadSpawnLeavesNoAvatarAndAStaleReportIsIgnored) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& link = ada.Service<session::NetworkClient>();
  Json spawn;
  link.On("spawn", &link, [&](const Json& data) { spawn = data; });
  game.NewPlayer("Benedict");
  const int crowd = CountAvatars(ada);

  // The listener above hears the bad spawns too, so each starts from a copy of the good one.
  const Json good = spawn;
  std::vector<std::string> faults;
  ada.GetRuntime().onFault = [&](const std::string& fault) { faults.push_back(fault); };
  for (const auto& [key, value] : {std::pair<std::string_view, Json>{"mount", 11},
                                   {"petId", -1},
                                   {"facingRight", "sideways"}}) {
    link.Raise("spawn", Json(good).Set("id", "stranger").Set(key, value));
  }
  link.Raise("updatePosition", Json::Object({{"id", "stranger"}}));
  link.Raise("disconnected", Json::Object({{"id", "stranger"}}));
  const Json fellow = Json::Object({{"cid", good.Text("cid")}, {"class", 1}, {"elevel", 0}});
  link.Raise("UpdateFellow", Json(fellow).Set("eid", 13));
  link.Raise("UpdateFellowM", Json(fellow).Set("mid", 11));
  ada.Step();
  EXPECT_THAT(faults, ElementsAre(HasSubstr("\"mount\""), HasSubstr("\"petId\""),
                                  HasSubstr("\"facingRight\""), HasSubstr("index 13"),
                                  HasSubstr("\"mid\"")));
  EXPECT_EQ(CountAvatars(ada), crowd);
}

TEST(Town, AFellowWhoIsAnnouncedBeforeTheOwnCharacterCanStillBeRemoved) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& link = ada.Service<session::NetworkClient>();
  Json spawn;
  link.On("spawn", &link, [&](const Json& data) { spawn = data; });
  Client& ben = game.NewPlayer("Benedict");
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForScene("Country");

  link.Raise("spawn", Json(spawn));
  EXPECT_TRUE(AvatarOf(ada, ben));
  EXPECT_FALSE(AvatarOf(ada, ada));
  link.Raise("disconnected", Json::Object({{"id", spawn.Text("id")}}));
  ada.Step();
  EXPECT_FALSE(AvatarOf(ada, ben));
}

// It keeps to the sky over the town's own stretch and loops on both sides of the square; its
// engine is heard where the view shows it, as a walker's steps are.
TEST(Town, ABiplanePatrolsOverTheSquareAndLoopsOnBothSides) {
  // In world units: what the hub's top rows of buttons cover, seen from the street.
  constexpr float underTheHub = 5.9f;
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Ears ears(ada.GetRuntime());
  const Ref<Object> plane = ada.GetRuntime().GetWorld().FindByName("plane");
  ASSERT_TRUE(plane);
  Vec2 low = plane->WorldPosition();
  Vec2 high = low;
  int loopsOnTheLeft = 0;
  int loopsOnTheRight = 0;
  int underTheButtons = 0;
  float heading = 0;  // the sign of its last step along the street
  constexpr int steps = 90 * 10;
  for (int step = 0; step < steps; ++step) {
    const float before = plane->WorldPosition().x;
    ada.Wait(0.1f);
    const Vec2 at = plane->WorldPosition();
    low = {std::min(low.x, at.x), std::min(low.y, at.y)};
    high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    if (at.y > underTheHub) ++underTheButtons;
    const float now = at.x > before ? 1.0f : -1.0f;
    if (std::exchange(heading, now) == -now) ++(at.x < 0 ? loopsOnTheLeft : loopsOnTheRight);
    if (step == 450) ada.Shot("town/biplane");
  }
  EXPECT_GE(loopsOnTheLeft, 2);
  EXPECT_GE(loopsOnTheRight, 2);
  EXPECT_GT(low.x, -35);
  EXPECT_LT(high.x, 35);
  // Over the walkers' heads, and behind the buttons only about the tops of its loops.
  EXPECT_GT(low.y, 2.2f);
  EXPECT_LT(underTheButtons, steps / 5);

  // It pulls up over the west and dives over the east: at the east gate only the dive is heard.
  Walk(ada, "Button2", 9);
  ears.Forget();
  ada.Wait(45);
  EXPECT_GT(ears.Heard("camp/plane_dive"), 0);
  EXPECT_EQ(ears.Heard("camp/plane_climb"), 0);
}

TEST(Town, EachCampHasItsOwnMapAndCompanyAndTheTownForgetsABattlesMap) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  for (const int map : {2, 3, 4, 5, 6, 0, 9}) {
    game.Backend().Get<practice::Town>().Transfer(ada.Player(), map);
    ada.WaitForScene("Loader");
    ada.WaitForTown();
    EXPECT_EQ(ada.SceneName(), "Camp");
    EXPECT_EQ(CountAvatars(ada), 1);
    ada.Wait(2);
    if (map != 9) ada.Shot(fmt::format("town/camp_{}", map));
  }
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Country");
  EXPECT_EQ(ada.Service<session::UserAccountManager>().ArenaMapId, 1);

  ada.Player().Emit("loadCamp");
  ada.WaitForScene("Camp");
  ada.WaitForTown();
  ada.Player().Emit("JoinCity", Json::Object({{"toScene", "Country"}}));
  ada.WaitForScene("Country");
}

TEST(Hub, ShowsTheCharacterItsMoneyAndOneClock) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& character) {
    character.level = 12;
    character.experience = 400;
    character.wallet.gem = 1200;
  });
  EXPECT_EQ(ada.TextOf("ExpText"), "400 / 1310");
  EXPECT_EQ(ada.TextOf("GemsTMP"), "1,200");
  EXPECT_EQ(ada.TextOf("TimeText"), "00:00");

  ada.Character().wallet.gem = 123'456'789;  // more digits than a float has
  ada.Player().SendWallet();
  ada.Wait(0.35f);
  EXPECT_NE(ada.TextOf("GemsTMP"), "1,200");
  EXPECT_NE(ada.TextOf("GemsTMP"), "123,456,789");
  ada.Wait(0.3f);
  EXPECT_EQ(ada.TextOf("GemsTMP"), "123,456,789");

  int polls = 0;
  game.Backend().On("GetTime", &game.Backend(), [&](auto&, const auto&) { ++polls; });
  ada.Service<session::NetworkClient>().Emit("joinCountry");
  ada.Wait(65);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(ada.TextOf("TimeText"), "00:01");

  // The widest name and every time keep to their rows, whole.
  ada.Player().Emit("SuccessName", Json::Object({{"NewName", "WWWWWWWWWWWWWW"}}));
  ada.Wait(0.1f);
  ada.Shot("town/widest_name");
  auto& clock = ada.Find<ui::Text>("TimeText");
  const float line = clock.Box().size.y;
  for (int minutes = 0; minutes < 24 * 60; ++minutes) {
    clock.SetText(fmt::format("{:02}:{:02}", minutes / 60, minutes % 60));
    ada.Service<ui::Desk>().Arrange();
    EXPECT_EQ(clock.Box().size.y, line) << clock.GetText();
  }
}

TEST(Hub, OpensWhatFeaturesOfferAndGuidesANewcomer) {
  Journey game;
  auto& tutorial = game.Backend().Get<practice::Tutorial>();
  tutorial.Teach(practice::Tutorial::Dungeon);
  tutorial.Teach(practice::Tutorial::Equip);
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Shot("town/welcome");
  ada.Tap("welcomeBtn");

  auto& menu = ada.Service<session::MenuHub>().Menu();
  int opened = 0;
  for (int button = 0; button <= static_cast<int>(session::HubButton::Task); ++button) {
    menu.Offer(static_cast<session::HubButton>(button), &menu, nullptr, [&] { ++opened; });
  }
  menu.alarmManager->Alarm(session::Badge::Tasks, 3);
  ada.Wait(6);
  ada.Shot("town/hub_with_every_button");
  EXPECT_TRUE(ada.Shows("tutorialStage"));
  EXPECT_EQ(ada.TextOf("badge2"), "3");
  ada.Tap("openRank");
  EXPECT_EQ(opened, 1);

  tutorial.Complete(ada.Character(), practice::Tutorial::Dungeon);
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.Shows("tutorialStage"));
  EXPECT_TRUE(ada.Shows("tHand2") != ada.Shows("tHand4"));

  ada.Player().Emit("ErrorData", Json::Object({{"Error", "No room"}, {"Color", 0}}));
  ada.WaitForText("No room", 1);
  ada.Wait(2.1f);
  EXPECT_FALSE(ada.Reads("No room"));
}

// What a hand says hides no button of the town, nor a picture that stands out over one's edge,
// nor the small chat.
TEST(Hub, AHandsWordsCoverNoButtonOfTheTown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  const std::vector<std::pair<int, std::string_view>> steps = {{0, "Your first battle"},
                                                               {1, "Visit the shop"},
                                                               {2, "Put on your new gear"},
                                                               {3, "Try the arena"}};
  Vec2& window = ada.Service<Input>().window;
  for (const auto& [step, words] : steps) {
    ada.Player().Emit("TutorialEmit", Json::Object({{"tutorial", step}}));
    ada.Wait(0.2f);
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2400, 1080}}) {
      window = size;
      ada.Service<ui::Desk>().Arrange();
      const Rect said = ada.Find<ui::Widget>(words).WindowBox();
      for (const char* id : {"openPet", "openMount", "openSmithy", "openShop", "openInventory",
                             "openDungeons", "openArena", "SmallChatView"}) {
        const auto& button = ada.Find<ui::Widget>(id);
        std::vector<Rect> parts = {button.WindowBox()};
        for (const Object* part : button.GetObject().Children()) {
          if (const auto* picture = part->Find<ui::Image>()) parts.push_back(picture->WindowBox());
        }
        for (const Rect part : parts) {
          EXPECT_TRUE(said.Intersection(part).Empty())
              << words << " covers " << id << " at " << size.x << "x" << size.y;
        }
      }
    }
  }
}

// What a hand says leaves the own plate readable where the camera holds the avatar aside, as it
// does after a walk to the left, and in the middle; no hand reaches up to the townsfolk's plates.
TEST(Hub, AHandsWordsLeaveTheOwnPlateReadable) {
  Journey game;
  // A plate of two lines, with a long guild name.
  Client& ada = game.NewPlayer("Adaline", [](auto& character) {
    character.tutorial = 0;
    character.guildId = "1";
    character.guildName = "Sky Foxes of the Far";
    character.guildPos = 10;
  });
  ada.Tap("welcomeBtn");
  const Ref<Object> own = AvatarOf(ada, ada);
  const Object& plate = *own->Get<socket_modes::PlayerManagerMP>().Plate();
  const Ref<Camera> camera = Camera::Main(ada.GetRuntime());
  const auto plateOnWindow = [&] {
    const float unit = plate.Get<ui::Canvas>().unit;
    const Vec2 size =
        plate.Children().front()->Get<ui::Widget>().Measure({ui::unbounded, ui::unbounded}) / unit;
    const Vec2 top = own->position + plate.position;
    const Vec2 topLeft = camera->WorldToWindow({top.x - size.x / 2, top.y});
    const Vec2 bottomRight = camera->WorldToWindow({top.x + size.x / 2, top.y - size.y});
    return Rect{topLeft, bottomRight - topLeft};
  };
  Vec2& window = ada.Service<Input>().window;
  for (const char* walk : {"", "Button2", "Button1"}) {
    if (*walk != 0) Walk(ada, walk, 1);
    ada.Wait(4);  // the camera settles ahead of the avatar
    for (const auto& [step, words, hand] : {std::tuple{0, "Your first battle", "tutorialStage"},
                                            std::tuple{1, "Visit the shop", "tHand2"},
                                            std::tuple{2, "Put on your new gear", "tHand4"},
                                            std::tuple{3, "Try the arena", "tHand5"}}) {
      ada.Player().Emit("TutorialEmit", Json::Object({{"tutorial", step}}));
      ada.Wait(0.2f);
      for (const Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2560, 1440}}) {
        window = size;
        ada.Service<ui::Desk>().Arrange();
        ada.Wait(0.05f);
        const Rect plate = plateOnWindow();
        const std::string at =
            fmt::format("at {}x{} after {}", size.x, size.y, *walk != 0 ? walk : "arriving");
        EXPECT_TRUE(ada.Find<ui::Widget>(words).WindowBox().Intersection(plate).Empty())
            << words << " covers the own plate " << at;
        // Townsfolk pass along the whole street, their plates resting higher than the own, so
        // neither the hand nor its words may reach up into that band anywhere along it.
        float passersBottom = 0;
        for (const Rect other : NamePlates(ada)) {
          const float bottom = camera->WorldToWindow(other.min).y;
          if (std::abs(bottom - plate.Max().y) > 1) passersBottom = std::max(passersBottom, bottom);
        }
        ASSERT_GT(passersBottom, 0) << "no townsfolk " << at;
        const Rect finger =
            ada.Find<ui::Widget>(hand).GetObject().Part<ui::Widget>("finger").WindowBox();
        for (const Rect drawn : {finger, ada.Find<ui::Widget>(words).WindowBox()}) {
          EXPECT_GE(drawn.min.y, passersBottom) << hand << " covers a passer-by's plate " << at;
        }
      }
      window = {1280, 720};
      ada.Service<ui::Desk>().Arrange();
      ada.Shot(fmt::format("town/hand_words_{}_{}", step, *walk != 0 ? walk : "rest"));
    }
  }
}

// The banner says what the server configuration's demo text says, however long.
TEST(Hub, ALongDemoBannerKeepsOffTheButtons) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& session = ada.Service<session::UserAccountManager>();
  session.isDemo = "1";
  session.DemoText = "A world for trying things out: it is wiped every Monday at noon";
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Service<ui::Desk>().Arrange();
  const Rect banner = ada.Find<ui::Widget>("BetaTxt").WindowBox();
  for (const char* button : {"openGuild", "openGuildMode", "openSReward", "openPReward"}) {
    EXPECT_TRUE(banner.Intersection(ada.Find<ui::Widget>(button).WindowBox()).Empty()) << button;
  }
  ada.Shot("town/demo_banner");
}

// A refusal that comes while the crier's and a trumpet's banners show leaves their words readable.
TEST(Hub, TheNoticeKeepsClearOfTheChatsBanners) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  for (const int type : {3, 8}) {  // a trumpet and a system line
    ada.Service<session::NetworkClient>().Raise(
        "SendChat", Json::Object({{"dataChat", "Hear ye, the fair opens at noon"},
                                  {"dataOwner", "Stranger"},
                                  {"dataOwnerId", "99"},
                                  {"dataOwnerCid", "99"},
                                  {"dataType", type},
                                  {"dataTime", "12:00"}}));
  }
  ada.Service<session::SharedNotice>().ErrorProfile("Not enough coins",
                                                    session::NoticeColor::Refusal);
  ada.Wait(1);
  ada.Shot("town/notice_and_banners");
  const Rect notice = ada.Find<ui::Widget>("sharedNotice").WindowBox();
  ASSERT_GT(notice.size.y, 0);
  for (const char* banner : {"SystemTrumpetPosition", "ChatTrumpetPosition"}) {
    const Rect box = ada.Find<ui::Widget>(banner).WindowBox();
    ASSERT_GT(box.size.y, 0) << banner;
    EXPECT_TRUE(notice.Intersection(box).Empty())
        << banner << " at " << box.min.y << " to " << box.Max().y << ", the notice at "
        << notice.min.y << " to " << notice.Max().y;
  }
}

// A notice over a window stands on its title, the one thing there that the player can spare for a
// moment: lower down it hid the window's first rows and their buttons, the guild hall's first
// guild, the stable's dragons, the calendar's days. Both kinds: a feature screen's own notice and
// the shared one, over a full window and a smaller one.
TEST(Hub, ANoticeOverAWindowHidesOnlyItsTitle) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  // The notice of that id nearest to the window.
  const auto ownNotice = [&](std::string_view window, std::string_view id) -> ui::Notice& {
    for (Object* at = &ada.Find(window).GetObject(); at != nullptr; at = at->Parent()) {
      for (ui::Notice* notice : at->FindAllBelow<ui::Notice>()) {
        if (notice->GetObject().Id() == id) return *notice;
      }
    }
    throw std::runtime_error(fmt::format("no notice {} near {}", id, window));
  };
  struct Case {
    const char* opens;
    const char* window;
    const char* notice;  // the shared one when empty
  };
  const Case cases[] = {
      {"openGuild", "GuildPanel", "GuildError"},
      {"openGuild", "GuildPanel", ""},
      {"openMount", "MountPanel", "ErrorText"},
      {"openInventory", "InventoryPanel", "ErrorText"},
      {"openSmithy", "SmithyPanel", "SmithyNotice"},
      {"openTask", "TaskPanel", ""},
      {"openReward", "RewardPanel", ""},
      {"openPReward", "RewardPanel", ""},
      {"openMail", "MailPanel", "SuccesText"},
      {"openConquest", "ConquestPanel", "ErrorTextData"},
  };
  Vec2& window = ada.Service<Input>().window;
  for (const Case& at : cases) {
    ada.Tap(at.opens);
    ada.Wait(1.5f);
    ui::Widget* notice = nullptr;
    if (*at.notice != 0) {
      ui::Notice& own = ownNotice(at.window, at.notice);
      own.Flash("Insufficient Funds!", 2);
      notice = &own;
    } else {
      ada.Service<session::SharedNotice>().ErrorProfile("Insufficient Funds!",
                                                        session::NoticeColor::Refusal);
      notice = &ada.Find<ui::Widget>("sharedNotice");
    }
    ada.Step(2);  // where it holds the chat's banners, the one shown goes
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}}) {
      window = size;
      ada.Service<ui::Desk>().Arrange();
      const Rect box = notice->WindowBox();
      ASSERT_GT(box.size.y, 0) << at.opens << " " << at.notice;
      const std::vector<ui::Widget*> parts =
          ada.Find(at.window).GetObject().FindAllBelow<ui::Widget>();
      const auto frame = std::ranges::find_if(
          parts, [](const ui::Widget* part) { return part->GetObject().name == "window"; });
      ASSERT_NE(frame, parts.end()) << at.window;
      const Rect title = (*frame)->ShownChildren().front()->WindowBox();
      EXPECT_NEAR(box.Centre().y, title.Centre().y, title.size.y / 4)
          << at.opens << " " << at.notice << ": the notice stands off the title";
      for (ui::Widget* part : (*frame)->GetObject().FindAllBelow<ui::Widget>()) {
        const auto* text = dynamic_cast<const ui::Text*>(part);
        const bool read = dynamic_cast<const ui::Button*>(part) != nullptr ||
                          (text != nullptr && !text->GetText().empty());
        if (!read || !part->Shown() || part->ParentWidget() == *frame) continue;
        EXPECT_TRUE(box.Intersection(part->WindowBox().Grown(-2)).Empty())
            << at.opens << " " << (*at.notice != 0 ? at.notice : "sharedNotice") << " at " << size.x
            << "x" << size.y << " covers " << part->GetObject().Path();
      }
    }
    window = {1280, 720};
    ada.Service<ui::Desk>().Arrange();
    ada.Shot(fmt::format("town/notice_over_{}{}", at.window, at.notice));
    // Closed while the notice shows, the window takes its title along: the notice goes back to
    // its place in the town, not over the hub's buttons and purse at the top.
    ada.PressKey("Escape");
    ada.Step(2);
    ada.Service<ui::Desk>().Arrange();
    ASSERT_TRUE(notice->Shown()) << at.opens << " " << at.notice;
    for (const char* hub :
         {"openSReward", "openPReward", "openLReward", "openReward", "MoneyPanel"}) {
      EXPECT_TRUE(notice->WindowBox().Intersection(ada.Find<ui::Widget>(hub).WindowBox()).Empty())
          << at.opens << " " << at.notice << ": once the window closed, the notice covers " << hub;
    }
    ada.Wait(2.5f);
  }
}

TEST(Hub, TheNoticeBoardListsNewsAndLeavesABadEventBlank) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openNotice");
  ada.WaitForText("The gates are open");
  EXPECT_FALSE(ada.Reads("No news yet"));
  ada.Shot("town/news");
  ada.Tap("Events");
  EXPECT_TRUE(ada.Reads("King of Arena"));
  EXPECT_FALSE(ada.Reads("No events yet"));
  ada.Shot("town/events");

  auto& events = ada.Service<session::SyncedConfig>().EventName;
  events[0] = 7;
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Tap("openNotice");
  ada.Tap("Events");
  EXPECT_FALSE(ada.Reads("King of Arena"));
  EXPECT_TRUE(ada.Reads("Clan Battle 2v2"));

  // Neither page is left a bare well when there is nothing to tell.
  std::ranges::fill(events, 7);
  game.Backend().Route("/announcement/log", &game.Backend(),
                       [](const net::HttpRequest&) { return Json::Array(); });
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Tap("openNotice");
  ada.WaitForText("No news yet");
  ada.Tap("Events");
  EXPECT_TRUE(ada.Reads("No events yet"));
  ada.Shot("town/events_none");
}

// News that did not come is not told as none: the page offers to ask again, and the player who
// does sees the news, or the offer again if it failed once more.
TEST(Hub, TheNoticeBoardAsksAgainForNewsThatDidNotCome) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  bool failing = true;
  game.Backend().Route("/announcement/log", &game.Backend(), [&](const net::HttpRequest&) {
    if (failing) return Json::Object({{"code", 500}});
    return Json::Array({Json::Object({{"id", "1"},
                                      {"Title", "Back again"},
                                      {"DateText", "Today"},
                                      {"BodyText", "The crier has found his voice."}})});
  });
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Tap("openNotice");
  EXPECT_FALSE(ada.Reads("No news yet"));
  ada.Tap("Ask again");
  ada.WaitForText("No Answer! Try Again");
  ada.Shot("town/news_again");

  failing = false;
  ada.Tap("Ask again");
  ada.WaitForText("Back again");
  EXPECT_FALSE(ada.Reads("Ask again"));
  EXPECT_FALSE(ada.Reads("No news yet"));
}

// The news comes by the web, not by the link: a notice meanwhile, as another screen's refusal,
// leaves the page waiting for it, with its word, rather than blank and unheld.
TEST(Hub, TheNoticeBoardWaitsForItsNewsThroughANotice) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  bool failing = true;
  game.Backend().Route("/announcement/log", &game.Backend(), [&](const net::HttpRequest&) {
    if (failing) return Json::Object({{"code", 500}});
    return Json::Array({Json::Object({{"id", "1"},
                                      {"Title", "Back again"},
                                      {"DateText", "Today"},
                                      {"BodyText", "The crier has found his voice."}})});
  });
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Tap("openNotice");
  ada.WaitFor("Ask again");

  failing = false;
  game.StallBackend(true);
  ada.Tap("Ask again");
  ada.Wait(1);
  ada.Service<session::NetworkClient>().Raise(
      "ErrorData", Json::Object({{"Error", "Not enough coins"}, {"Color", 0}}));
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("closeNoticeBtn"));
  game.StallBackend(false);
  ada.WaitForText("Back again");
  EXPECT_FALSE(ada.Reads("One moment..."));
  EXPECT_TRUE(ada.CanTap("closeNoticeBtn"));
}

TEST(Hub, ANameChangesOnlyWhenConfirmedLawfulAndFree) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Tap("openSetting");
  ada.Tap("Change Name");
  const auto ask = [&](std::string_view name, std::string_view word) {
    ada.Type("CharName", name);
    ada.Type("ConfirmName", word);
    ada.Tap("changeNameBtn");
    ada.Wait(0.2f);
  };
  for (const auto& [name, word, refusal] :
       {std::tuple{"Ada", "confirm", "Pls Enter: CONFIRM"},
        {"", "CONFIRM", "Enter Name!"},
        {"Adali", "CONFIRM", "Atleast 6 Characters  "},
        {"benedict", "CONFIRM", "That name is not available."}}) {
    ask(name, word);
    EXPECT_EQ(ada.TextOf("ErrorText"), refusal);
  }
  ada.Shot("town/change_name");

  ask("Lady Adaline", "CONFIRM");
  EXPECT_FALSE(ada.Shows("ChangeNamePanel"));
  EXPECT_EQ(ada.TextOf("NameChar"), "Lady Adaline");
  EXPECT_EQ(AvatarOf(ben, ada)->Get<avatar::CharManager>().CharName, "Lady Adaline");
}

// A name given up on and refused late, once another was asked for: the refusal let go of the new
// name's wait and stood under it, as if that one had been refused.
TEST(Hub, ALateRefusalOfANameLeavesTheNameAskedSinceItsWait) {
  Journey game;
  game.NewPlayer("Benedict");
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openSetting");
  ada.Tap("Change Name");
  game.StallBackend(true);
  ada.Type("CharName", "benedict");
  ada.Type("ConfirmName", "CONFIRM");
  ada.Tap("changeNameBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Type("CharName", "Lady Adaline");
  ada.Tap("changeNameBtn");
  // What the stalled backend sends first: the answer to the name given up on.
  ada.Service<session::NetworkClient>().Raise(
      "ErrorName", Json::Object({{"Error", "That name is not available."}}));
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.CanTap("closeNameBtn"));
  EXPECT_EQ(ada.TextOf("ErrorText"), "");
  game.StallBackend(false);
  ada.WaitUntil([&] { return !ada.Shows("ChangeNamePanel"); });
  EXPECT_EQ(ada.TextOf("NameChar"), "Lady Adaline");
}

// An answer lost on the way, or a refusal that comes as a notice, must not leave the whole screen
// under its "One moment...".
TEST(Hub, ARenameThatHearsNoAnswerLetsTheScreenGo) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& link = ada.Service<session::NetworkClient>();
  ada.Tap("openSetting");
  ada.Tap("Change Name");
  ada.Type("CharName", "Lady Adaline");
  ada.Type("ConfirmName", "CONFIRM");

  link.SetPaused(true);
  ada.Tap("changeNameBtn");
  ada.Wait(1);
  EXPECT_FALSE(ada.CanTap("closeNameBtn"));
  link.Raise("ErrorData", Json::Object({{"Error", "Too many requests"}, {"Color", 0}}));
  ada.Wait(0.2f);
  EXPECT_TRUE(ada.CanTap("closeNameBtn"));

  ada.Tap("changeNameBtn");
  ada.Wait(session::RequestLock::giveUpSeconds + 1);
  EXPECT_TRUE(ada.CanTap("closeNameBtn"));
  link.SetPaused(false);
}

}  // namespace
}  // namespace craterwind::test
