// The battle screen without a battle server: the test speaks for it, and for the backend.
#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "battle_client/camera/cameraman.h"
#include "battle_client/controls/battle_controls.h"
#include "battle_client/controls/power_meter.h"
#include "battle_client/controls/war_buttons.h"
#include "battle_client/hud/fighter_status.h"
#include "battle_client/hud/notices.h"
#include "battle_client/hud/round_clock.h"
#include "battle_client/hud/tutorial.h"
#include "battle_client/hud/wind_controll_border.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/loading_cover.h"
#include "battle_server/lobby_client.h"
#include "engine/device/audio.h"
#include "engine/device/input.h"
#include "engine/device/recipe.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/effects.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "engine/ui/slider.h"
#include "net/multiplayer/client_manager.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "tests/battle_client/battle_game.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;
using testing::ElementsAre;

class BattleScreen : public testing::Test, public Tracked {
 protected:
  battle_client::GameManagerRT& Open(GameMode mode, int team = 1) {
    for (const char* event :
         {"GetIpad", "ServerPrep", "QuitGameForce", "SafeLeavingWar", "LootGame"}) {
      game.Backend().On(event, this, [this, event](auto&, const auto&) { heard.push_back(event); });
    }
    ada.Service<session::UserAccountManager>().GameMode = static_cast<int>(mode);
    ada.GetRuntime().GetWorld().Load("MapRT");
    ada.WaitForScene("MapRT");
    auto& screen = ScreenOf(ada);
    screen.GameMode = mode;
    screen.TeamId = team;
    screen.MyCid = "7";
    return screen;
  }

  battle_client::GameManagerRT& Enter(GameMode mode, int team = 1) {
    auto& screen = Open(mode, team);
    screen.cover->HideLoadingScreen();
    screen.cameraman->StartCam2();
    return screen;
  }

  void Answer(std::string_view event, const net::Json& data) {
    ada.Service<session::NetworkClient>().Raise(event, data);
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  std::vector<std::string> heard;
};

TEST_F(BattleScreen, KeepsTryingToConnectUntilTheLobbyStands) {
  Open(GameMode::Arena);
  ada.Wait(1.2f);
  EXPECT_THAT(heard, ElementsAre("GetIpad"));
  // The lobby's line tells of the connection, and no other says it again.
  std::vector<std::string> told;
  std::ranges::copy_if(ada.Texts(), std::back_inserter(told), [](const std::string& text) {
    return text.find("onnect") != std::string::npos;
  });
  EXPECT_THAT(told, ElementsAre("Waiting for connection to server."));
  // Nor does the cover's own pill say the same wait again in other words beside it.
  EXPECT_FALSE(ada.Shows("waitPill"));
  ada.CheckLayout("battle cover, the connection sought");
  const Rect titleWhileHeld = ada.Find("coverTitle").WindowBox();

  const auto attempts = [&] { return ada.GetRuntime().Logged("Connecting to nowhere:9"); };
  // A repeated answer must not leave a second loop behind.
  for (int i = 0; i < 2; ++i) Answer("GetIpad", net::Json::Object({{"serverIp", "nowhere:9"}}));
  ada.Wait(1.9f);
  EXPECT_EQ(attempts(), 0);
  ada.Wait(3.3f);
  EXPECT_EQ(attempts(), 2);

  ada.Service<battle_server::LobbyClient>().arrived.Emit();
  ada.Service<battle_server::LobbyClient>().versionChecked.Emit(true);
  ada.Wait(7);
  // The connection stands: the cover's hourglass is not left without a word while the battle is
  // made ready.
  EXPECT_FALSE(ada.Reads("Waiting for connection to server."));
  EXPECT_TRUE(ada.Shows("waitTxt"));
  // The pill comes into a place kept for it: the title and the lessons above it stay put.
  ada.CheckLayout("battle cover, the connection made");
  EXPECT_EQ(ada.Find("coverTitle").WindowBox().min.y, titleWhileHeld.min.y);
  EXPECT_EQ(attempts(), 2);
  EXPECT_THAT(heard, ElementsAre("GetIpad", "ServerPrep"));
  // Where a countdown follows, the word that the connection stands comes with its first number:
  // "Connected!" alone beside the hourglass, then a number left from the room's wait, flickered.
  const auto readyTimer = [&](int seconds) {
    Answer("ReadyTimer",
           net::Json::Object(
               {{"ReadyTimer", seconds}, {"NumbPlayer", 2}, {"Connected", 1}, {"ReadyPlayer", 0}}));
  };
  readyTimer(20);
  EXPECT_TRUE(ada.Shows("waitTxt"));
  EXPECT_FALSE(ada.Shows("DebugTxt"));
  Answer("ServerPrep", net::Json::Object({{"lobby", "L1"},
                                          {"fid", "Adaline"},
                                          {"team", 1},
                                          {"pass", ""},
                                          {"mount", 0},
                                          {"gunId", 0},
                                          {"GameMode", 1},
                                          {"BattleType", 0},
                                          {"myCid", "1"}}));
  ada.Wait(0.1f);
  EXPECT_TRUE(ada.Shows("waitTxt"));
  EXPECT_FALSE(ada.Shows("DebugTxt"));
  EXPECT_FALSE(ada.Shows("ReadyObj"));
  readyTimer(5);
  ada.Wait(0.1f);
  EXPECT_FALSE(ada.Shows("waitTxt"));
  EXPECT_TRUE(ada.Shows("DebugTxt"));
  EXPECT_TRUE(ada.Shows("ReadyObj"));
  EXPECT_EQ(ada.TextOf("ReadyTxt"), "5");

  // Once the battle is over the cover waits for the spoils, and says only that.
  ScreenOf(ada).cover->bLoadingScreen();
  ada.Wait(0.1f);
  EXPECT_TRUE(ada.Shows("spoilsTxt"));
  EXPECT_FALSE(ada.Shows("waitTxt"));
  EXPECT_FALSE(ada.Shows("DebugTxt"));
}

// The cover asks each frame whether the lobby's line tells of the wait. With the line out of sight
// from the start, it does not walk the whole scene again each frame to look for it, and still
// reads it once it shows.
TEST_F(BattleScreen, TheCoverLooksForTheLobbysLineOnce) {
  World& world = ada.GetRuntime().GetWorld();
  Ref<Object> lines;
  world.sceneLoaded.Connect(this, [&](Scene& scene) {
    if (scene.Name() != "MapRT") return;
    lines = world.FindByType<battle_server::MessagesCanvas>()->GetObject();
    lines->Hide();
  });
  // The town's greeting is raised and gone: no banner waits under the cover, which would look for
  // the cover each frame of its own.
  ada.Wait(12);
  Open(GameMode::Arena);
  Answer("GetIpad", net::Json::Object({{"serverIp", "nowhere:9"}}));
  ada.Wait(0.5f);
  ASSERT_TRUE(ada.Shows("LoadingScreen"));
  EXPECT_TRUE(ada.Shows("waitPill"));
  const std::size_t walks = world.Walks();
  ada.Wait(1);
  EXPECT_LT(world.Walks() - walks, 10U);

  lines->Show();
  ada.Wait(0.1f);
  EXPECT_TRUE(ada.Reads("Waiting for connection to server."));
  EXPECT_FALSE(ada.Shows("waitPill"));
}

// A link that ends before the server has welcomed it, as when the welcome is lost, is tried again:
// the backend would otherwise send the player home a minute later without a battle.
// A battle without a countdown says so as soon as the connection stands.
TEST_F(BattleScreen, AWarSaysConnectedOnceSignedIn) {
  Open(GameMode::LandWar);
  Answer("GetIpad", net::Json::Object({{"serverIp", "nowhere:9"}}));
  ada.Wait(2.5f);
  EXPECT_FALSE(ada.Shows("waitPill"));
  ada.Service<battle_server::LobbyClient>().arrived.Emit();
  ada.Wait(0.1f);
  EXPECT_TRUE(ada.Shows("DebugTxt"));
  EXPECT_FALSE(ada.Shows("waitTxt"));
}

TEST_F(BattleScreen, TriesAgainWhenTheLinkEndsBeforeItStarted) {
  Open(GameMode::Adventure);
  Answer("GetIpad", net::Json::Object({{"serverIp", "nowhere:9"}}));
  const auto attempts = [&] { return ada.GetRuntime().Logged("Connecting to nowhere:9"); };
  ada.Wait(2.5f);
  ASSERT_EQ(attempts(), 1);
  ada.Service<battle_server::LobbyClient>().arrived.Emit();
  auto& link = ada.Service<net::ClientManager>();
  link.stateChanged.Emit(net::LinkState::Stopped);
  ada.Wait(5.5f);
  EXPECT_EQ(attempts(), 3);
  EXPECT_FALSE(ada.Reads("Lost connection to the battle"));

  // Once in, a lost link is news, and is not tried again.
  ada.Service<battle_server::LobbyClient>().arrived.Emit();
  link.stateChanged.Emit(net::LinkState::Started);
  link.stateChanged.Emit(net::LinkState::Stopped);
  ada.WaitForText("Lost connection to the battle");
  ada.Wait(6);
  EXPECT_EQ(attempts(), 3);
}

TEST_F(BattleScreen, AsksForALocalServersAddressAtOnce) {
  Open(GameMode::Arena);
  Answer("CheckIfLocalServer", net::Json::Object({{"IsLocal", true}}));
  ada.Wait(0.2f);
  EXPECT_THAT(heard, ElementsAre("GetIpad"));
}

TEST_F(BattleScreen, AnArenaCannotBeLeftBeforeRoundFive) {
  auto& screen = Enter(GameMode::Arena);
  screen.clock->TimerStart(4, 15);
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("confirmQuitBtn"));
  ada.Shot("battle/quit_denied");
  ada.Tap("cancelQuitDenyBtn");

  screen.clock->TimerStart(5, 15);
  ada.Tap("quitBtn");
  ada.Shot("battle/quit");
  ada.Tap("confirmQuitBtn");
  ada.WaitForScene("Country");
}

// The refusal says "before round 5": once that round has come, a refusal still open would keep a
// player who may go behind a panel that says they may not.
TEST_F(BattleScreen, TheRefusalToLeaveClosesOnceLeavingIsAllowed) {
  auto& screen = Enter(GameMode::Arena);
  screen.clock->TimerStart(3, 15);
  ada.Tap("quitBtn");
  ASSERT_TRUE(ada.Shows("cancelQuitDenyBtn"));
  screen.clock->TimerStart(4, 15);
  ada.Wait(0.1f);
  EXPECT_TRUE(ada.Shows("cancelQuitDenyBtn")) << "round 4 is still too early";
  screen.clock->TimerStart(5, 15);
  ada.Wait(0.1f);
  EXPECT_FALSE(ada.Shows("cancelQuitDenyBtn"));
  EXPECT_FALSE(ada.Shows("confirmQuitBtn")) << "leaving is offered again only when asked";
  ada.Tap("quitBtn");
  EXPECT_TRUE(ada.Shows("confirmQuitBtn"));
}

// A link to the battle server that drops while the server stands brings no outcome and stops the
// round clock: the player can go at once rather than wait for a round that never comes.
TEST_F(BattleScreen, AnArenaWhoseLinkIsLostCanBeLeftAtOnce) {
  auto& screen = Enter(GameMode::Arena);
  screen.clock->TimerStart(2, 15);
  ada.Tap("quitBtn");
  ASSERT_TRUE(ada.Shows("cancelQuitDenyBtn"));
  auto& link = ada.Service<net::ClientManager>();
  link.stateChanged.Emit(net::LinkState::Started);
  link.stateChanged.Emit(net::LinkState::Stopped);
  ada.WaitForText("Lost connection to the battle");
  EXPECT_FALSE(ada.Shows("cancelQuitDenyBtn")) << "the refusal no longer holds";
  ada.Tap("quitBtn");
  ada.Tap("confirmQuitBtn");
  ada.Wait(0.5f);
  EXPECT_THAT(heard, testing::Contains("QuitGameForce").Times(1));
}

// The quit waits under the lock that the other ways out wait under: on a stalled backend the
// battle would otherwise go on under a Leave that said nothing, with no loot asked for at its end.
TEST_F(BattleScreen, AQuitOnAStalledBackendSaysThatItWaitsAndAsksAgain) {
  auto& screen = Enter(GameMode::Arena);
  screen.clock->TimerStart(5, 15);
  game.StallBackend(true);
  ada.Tap("quitBtn");
  ada.Tap("confirmQuitBtn");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds + 1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "asked again";
  game.StallBackend(false);
  ada.Wait(1);
  EXPECT_THAT(heard, testing::Contains("QuitGameForce").Times(2));
}

// The controls' keys are learnt from the buttons themselves: one that answers a key keeps it no
// secret.
TEST_F(BattleScreen, EveryControlThatAnswersAKeyShowsIt) {
  Enter(GameMode::Arena);
  int controls = 0;
  for (ui::Screen* screen : ada.Service<ui::Desk>().Screens()) {
    for (ui::Button* button : screen->GetObject().FindAllBelow<ui::Button>()) {
      if (!button->Awake() || button->Keys().empty()) continue;
      ++controls;
      EXPECT_TRUE(button->ShowsKeys()) << button->GetObject().Id();
    }
  }
  EXPECT_GT(controls, 5);
}

// The backend moves the player on at the first report; a second would send the player on again from
// the loot screen, before the loot has been seen.
TEST_F(BattleScreen, ReportsOneWayOutWhateverTheServerRepeats) {
  auto& screen = Enter(GameMode::Arena);
  screen.exits->GameOver();
  screen.exits->GameOver();
  screen.exits->ConfirmQuitGame();
  ada.Wait(5.5f);
  EXPECT_THAT(heard, testing::Contains("LootGame").Times(1));
  EXPECT_THAT(heard, testing::Not(testing::Contains("QuitGameForce")));
}

// Wherever the ground puts the own fighter, in a crater, on a rise or in mid-jump, facing either
// way, the camera keeps it and its name plate clear of every control. Following it down, as it
// falls, it shows nothing below where every map's scenery ends.
TEST_F(BattleScreen, TheCameraKeepsTheFighterClearOfTheControls) {
  auto& screen = Enter(GameMode::Arena);
  Object& fighter = ada.GetRuntime().GetWorld().Create("fighter");
  screen.cameraman->SetMyPlayer(fighter);
  screen.cameraman->StartCam2();
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  // The highest of the bottoms of the ground's strips, the cloud bank and the swelling sea.
  constexpr float sceneryFloor = -12.74f;
  const std::vector<std::string> controls{"WalkLeft",  "WalkRight", "JumpBtn",  "item0",  "item1",
                                          "item2",     "WeaponBtn", "MountBtn", "powBtn", "AddBtn",
                                          "doubleGun", "fireBtn",   "minimap",  "quitBtn"};
  for (const float facing : {1.0f, -1.0f}) {
    for (const float height : {-12.0f, -7.0f, -3.0f, 0.0f, 4.0f}) {
      fighter.position = {10, height};
      fighter.scale.x = facing;
      ada.Wait(4);
      EXPECT_GE(camera.WorldToWindow({0, sceneryFloor}).y, ada.Service<Input>().window.y)
          << "at " << height;
      const Vec2 feet = camera.WorldToWindow(fighter.position + Vec2{-1, 0});
      const Vec2 head = camera.WorldToWindow(fighter.position + Vec2{1, 4.5f});
      const Rect body{{feet.x, head.y}, {head.x - feet.x, feet.y - head.y}};
      for (const std::string& control : controls) {
        const Rect box = ada.Find<ui::Widget>(control).WindowBox();
        EXPECT_TRUE(body.Intersection(box).Empty())
            << control << " at " << height << " facing " << facing;
      }
    }
  }
}

// The minimap shows dots and the arcs of shots: a hit's number there was a smudge over the dot, too
// small to read.
TEST_F(BattleScreen, TheNumbersOfHitsShowOnlyInTheBattlesView) {
  Enter(GameMode::Arena);
  for (const char* kind : {"damage", "critical", "heal", "sp", "burn", "poison"}) {
    const Ref<Object> number = ada.GetRuntime().GetWorld().Instantiate(
        fmt::format("battle/fighter/fx/number_{}", kind), {{0, 1}});
    ASSERT_TRUE(number) << kind;
    number->Get<FloatingNumber>().number = 28;
    const std::string label = number->Get<FloatingNumber>().Label();
    ada.Wait(0.2f);
    EXPECT_EQ(std::ranges::count(ada.DrawnLines(), label), 1) << kind;
    number->Destroy();
    ada.Step();
  }
}

// A window narrower than 4:3, as a square one, a 5:4 screen or one stood upright, shows less than
// the look-ahead and a margin to each side: the camera looks only so far ahead that the fighter and
// its name plate stay in view.
TEST_F(BattleScreen, TheCameraKeepsTheFighterInViewInANarrowWindow) {
  auto& screen = Enter(GameMode::Arena);
  Object& fighter = ada.GetRuntime().GetWorld().Create("fighter");
  screen.cameraman->SetMyPlayer(fighter);
  screen.cameraman->StartCam2();
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  for (const Vec2 window : {Vec2{1280, 1024}, Vec2{1000, 1000}, Vec2{640, 1000}}) {
    ada.Service<Input>().window = window;
    for (const float facing : {1.0f, -1.0f}) {
      fighter.position = {10, 0};
      fighter.scale.x = facing;
      ada.Wait(4);
      const float left = camera.WorldToWindow(fighter.position - Vec2{2, 0}).x;
      const float right = camera.WorldToWindow(fighter.position + Vec2{2, 0}).x;
      EXPECT_GE(left, 0) << window.x << "x" << window.y << " facing " << facing;
      EXPECT_LE(right, window.x) << window.x << "x" << window.y << " facing " << facing;
    }
  }
}

// Easing by a share of what is left, the camera would creep on by fractions of a pixel for seconds
// after the fighter turned or climbed, and every backdrop with it. It lands on its goal and stands.
TEST_F(BattleScreen, TheCameraComesToRestOnceTheFighterStands) {
  auto& screen = Enter(GameMode::Arena);
  Object& fighter = ada.GetRuntime().GetWorld().Create("fighter");
  screen.cameraman->SetMyPlayer(fighter);
  screen.cameraman->StartCam2();
  const Vec2& camera = Camera::Main(ada.GetRuntime())->GetObject().position;
  const float ahead = ada.Service<session::SyncedConfig>().MapLimit.At("Xgap");
  fighter.position = {10, 0};
  ada.Wait(8);
  struct Move {
    Vec2 to;
    float facing;
  };
  // Turning about swings the look-ahead across the fighter; a crater and a rise move the height.
  for (const Move move : {Move{{10, 0}, -1}, Move{{10, -9}, -1}, Move{{-20, 5}, 1}}) {
    fighter.position = move.to;
    fighter.scale.x = move.facing;
    ada.Step();
    const Vec2 eased = camera;
    ada.Wait(5);
    const Vec2 rest = camera;
    EXPECT_GT(Distance(eased, rest), 0.5f) << "it jumped";
    EXPECT_EQ(rest.x, move.to.x + move.facing * ahead);
    ada.Wait(1);
    EXPECT_EQ(camera.x, rest.x) << "to " << move.to.x << ", " << move.to.y;
    EXPECT_EQ(camera.y, rest.y) << "to " << move.to.x << ", " << move.to.y;
  }
}

// The hint to load and fire is for a player who has never fired; after that, only a shot without
// a load brings it back.
TEST_F(BattleScreen, TheShotHintGoesOnceAShotHasBeenFired) {
  auto& screen = Enter(GameMode::Arena);
  EXPECT_TRUE(ada.Shows("shotHint"));
  screen.tutorial->ShotFired();
  EXPECT_FALSE(ada.Shows("shotHint"));

  auto& again = Enter(GameMode::Arena);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("shotHint"));
  again.notices->LackEnergy(battle_protocol::ErrorCode::NoSkill);
  EXPECT_TRUE(ada.Shows("shotHint"));
}

TEST_F(BattleScreen, WarnsOfTheOwnLowHealthOnly) {
  auto& screen = Enter(GameMode::Arena);
  screen.DamageHit({1, "7"}, {210, 1000}, false);
  screen.HpHeal({2, "8"}, {150, 1000});
  EXPECT_FALSE(ada.Shows("HeartBeat"));
  screen.DamageHit({1, "7"}, {200, 1000}, false);
  screen.HpHeal({2, "8"}, {500, 1000});
  EXPECT_TRUE(ada.Shows("HeartBeat"));
  EXPECT_EQ(ada.TextOf("HpText"), "200/1000");

  screen.controls->ShowWeaponSkill(1);
  screen.controls->ShowMountSkill(5);
  screen.controls->weaponSkill->Beep(15, 25);
  screen.controls->PowRefresh(1);
  screen.controls->StunEffect();
  ada.Shot("battle/low_health");
  screen.HpHeal({1, "7"}, {700, 1000});
  EXPECT_FALSE(ada.Shows("HeartBeat"));
}

// What still sounds: a sound ends early only when its source is stopped.
struct Ears : Speaker {
  void Play(const Recipe& sound, float /*volume*/, const Tracked* source) override {
    sounding.emplace_back(&sound, source);
  }
  void Stop(const Tracked& source) override {
    std::erase_if(sounding, [&](const auto& played) { return played.second == &source; });
  }
  void SetMusic(const Recipe* /*music*/, float /*volume*/) override {}

  std::vector<std::pair<const Recipe*, const Tracked*>> sounding;
};

// The heart beats with the warning at the edges, and falls still with the fighter.
TEST_F(BattleScreen, TheHeartBeatsOnlyWhileItsWarningShows) {
  Ears ears;
  ada.Service<Audio>().SetSpeaker(&ears);
  const auto* beat = &ada.GetRuntime().GetAssets().Table<Recipe>("sounds/battle/heart_beat");
  const auto beating = [&] {
    return std::ranges::count(ears.sounding, beat,
                              &std::pair<const Recipe*, const Tracked*>::first);
  };
  auto& screen = Enter(GameMode::Arena);
  screen.DamageHit({1, "7"}, {150, 1000}, false);
  EXPECT_EQ(beating(), 1);
  screen.DamageHit({1, "7"}, {0, 1000}, true);
  EXPECT_EQ(beating(), 0) << "after the last hit";

  auto& again = Enter(GameMode::Arena);
  again.DamageHit({1, "7"}, {0, 1000}, true);
  EXPECT_EQ(beating(), 0) << "after one hit from full health";
  ada.Service<Audio>().SetSpeaker(nullptr);
}

// A player who joins a battle under way hears how the others stand before their faces come.
TEST_F(BattleScreen, AFaceThatComesLateShowsWhatWasToldBeforeIt) {
  auto& screen = Enter(GameMode::Arena);
  screen.PlayerStartStat({2, "8"}, {300, 1000}, {40, 200});
  screen.DamageHit({3, "9"}, {0, 1000}, true);
  screen.status->PlayerQuit(4);
  screen.HpHeal({5, "10"}, {900, 1000});
  screen.DamageHit({5, "10"}, {600, 1000}, false);
  for (const int tag : {2, 3, 4, 5, 6}) screen.status->Addface({}, tag, "");
  ada.Step();

  const auto bars = [&](int tag) {
    const std::string face = fmt::format("P{}/", tag);
    return std::tuple(ada.Find<ui::Slider>(face + "Slidea").Value(),
                      ada.Find<ui::Slider>(face + "SlideSp").Value(), ada.Shows(face + "Ekis"));
  };
  EXPECT_EQ(bars(2), std::tuple(0.3f, 0.2f, false));
  EXPECT_EQ(bars(3), std::tuple(0.0f, 1.0f, true));
  EXPECT_EQ(bars(4), std::tuple(0.0f, 1.0f, true));
  EXPECT_EQ(bars(5), std::tuple(0.6f, 1.0f, false));
  EXPECT_EQ(bars(6), std::tuple(1.0f, 1.0f, false));
}

// The edges that pulse red at low health stand hidden until then, as large as the window is high:
// named ahead on the countdown, they show at the sizes named.
TEST_F(BattleScreen, NamesTheEdgesOfLowHealthAhead) {
  auto& screen = Enter(GameMode::Arena);
  Runtime& runtime = ada.GetRuntime();
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  screen.NameAhead();
  const auto edges = [](const auto& images) {
    std::set<std::tuple<std::string, float, float>> sizes;
    for (const draw::Image& image : images) {
      if (!image.picture->name.starts_with("battle_client/danger")) continue;
      const Vec2 size = image.transform.Bounds(image.box).size;
      sizes.emplace(image.picture->name, size.x, size.y);
    }
    return sizes;
  };
  const auto named = edges(foreshow.Take());
  screen.DamageHit({1, "7"}, {200, 1000}, false);
  ada.Step();
  DrawList list;
  DrawFrame(runtime, runtime.Service<Input>().window, list);
  std::vector<draw::Image> drawn;
  for (const draw::Command& command : list) {
    if (const auto* image = std::get_if<draw::Image>(&command)) drawn.push_back(*image);
  }
  const auto shown = edges(drawn);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(named, shown);
}

TEST_F(BattleScreen, PacesAFighterThatHasNoServer) {
  auto& screen = Enter(GameMode::Arena);
  screen.controls->DisableShoot();
  ada.Step(130);
  EXPECT_FALSE(ada.CanTap("fireBtn"));
  ada.Step(6);
  EXPECT_TRUE(ada.CanTap("fireBtn"));

  const common::PowerBar& bar = screen.power->Bar();
  screen.power->SetRange(0.2f);
  screen.power->StartFiring();
  screen.power->Start(screen.power->TimerRoutine());
  ada.WaitUntil([&] { return bar.PowerShot >= 0.2f; }, 2);
  ada.WaitUntil([&] { return !bar.isStartFiring; }, 2);
  EXPECT_EQ(ada.Find<ui::Image>("PowerImage").Fill(), 0);
}

TEST_F(BattleScreen, AShieldsBarReportsItsEndOnceAStepAfterItIsEmpty) {
  std::vector<std::string> ended;
  game.Backend().On("SkillEmitRoStop", this,
                    [&](auto&, const net::Json& data) { ended.push_back(data.Text("ShieldIdx")); });
  ada.GetRuntime().Build(
      R"(<Object><BShieldManager sid="s3" ShieldTime="2"/><Slider id="HealthLsider"/></Object>)");
  ada.Wait(2.3f);
  EXPECT_TRUE(ended.empty());
  ada.Wait(3);
  EXPECT_THAT(ended, ElementsAre("s3"));
}

TEST_F(BattleScreen, ShowsTheWindOnTheGaugeAndInTheWeather) {
  auto& screen = Enter(GameMode::Arena);
  const Particles& leaves =
      *ada.GetRuntime().GetWorld().FindByTag("Weather")->FindAllBelow<Particles>().at(0);
  for (const auto& [direction, mirror, slant] : {std::tuple{5, 1, -20}, {6, -1, -160}}) {
    screen.WindController->AssignWind(0.5333f, direction);
    EXPECT_EQ(ada.TextOf("WindText"), "2.65");
    EXPECT_EQ(ada.Find("WinDirection").GetObject().scale.x, mirror);
    EXPECT_FLOAT_EQ(leaves.simulationSpeed, 0.795f);
    EXPECT_EQ(leaves.GetObject().angle, slant);
  }
}

TEST_F(BattleScreen, BriefsAndServesAWar) {
  auto& screen = Enter(GameMode::LandCaravan, battle_protocol::blueTeam);
  EXPECT_TRUE(ada.Reads("To Dispose Attacker"));
  ada.Shot("battle/war_briefing");
  ada.Tap("closeMilitaryBtn");

  screen.warButtons->ShowECannon(true, /*gotCaravan=*/true);
  EXPECT_TRUE(ada.CanTap("CannonBtn"));
  EXPECT_FALSE(ada.Shows("ECannonObj"));
  screen.warButtons->ShowECannon(true, false);
  screen.warButtons->ShowEReload(true);
  screen.warButtons->ShowEtower(true);
  screen.warButtons->ShowLockGate(true);
  EXPECT_TRUE(ada.CanTap("CannonBtn") && ada.CanTap("LockGateObj"));
  screen.notices->LandName("Oakshield", "Greenmarch");
  EXPECT_TRUE(ada.Reads("Greenmarch (Oakshield)"));
  Answer("CaravanGrab", net::Json::Object({{"Grab", 0}}));
  ada.WaitForText("didnt have any resourcess", 1);
  ada.Wait(0.3f);
  ada.Shot("battle/war_buttons");

  screen.exits->SafeLeavingWar();
  ada.Wait(1.1f);
  EXPECT_THAT(heard, testing::Contains("SafeLeavingWar"));
}

// The word of why a war ended gives way to its cease fire, which one who has already taken a way
// out does not get: the plate stood until the scene went, and held the chat's banners all along.
TEST_F(BattleScreen, WhyAWarEndedGoesForOneWhoHasLeftIt) {
  auto& screen = Enter(GameMode::LandWar, battle_protocol::blueTeam);
  ada.Tap("closeMilitaryBtn");
  game.StallBackend(true);
  screen.exits->SafeLeavingWar();
  ada.Wait(1.1f);
  screen.notices->ObsWarOver(battle_protocol::WarOverCode::AttackerAbandoned);
  screen.exits->GameOver();
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("Attacker abandon war")) << "read for a moment";
  Answer("SendChat", net::Json::Object({{"dataChat", "Hear ye"},
                                        {"dataOwner", "Stranger"},
                                        {"dataOwnerId", "99"},
                                        {"dataOwnerCid", "99"},
                                        {"dataType", 3},
                                        {"dataTime", "12:00"}}));
  ada.Wait(6);
  EXPECT_FALSE(ada.Shows("WarOver"));
  EXPECT_TRUE(ada.Shows("ChatTrumpetPosition/Hear ye"));
  ada.Shot("battle/war_over_after_leaving");
}

// Any fault fails the test.
TEST_F(BattleScreen, SkipsNumbersThatNameNothing) {
  auto& screen = Enter(GameMode{9});
  for (const int number : {-1, 99}) {
    screen.status->Addface({}, number, "8");
    screen.status->PlayerQuit(number);
    screen.PlayerStartStat({number, "8"}, {1, 0}, {1, 0});
    screen.SwitchWeaponEmit(number, true, number);
    screen.ChangeRange({.typeAngle = battle_protocol::AimKind{number}, .itemId = number});
    screen.controls->ShowMountSkill(number);
    screen.controls->ItemDistibution({number, 0, 1});
    screen.controls->ItemDelete(number);
    screen.controls->mountSkill->Beep(1, 0);
    screen.notices->LackEnergy(battle_protocol::ErrorCode{number});
    screen.notices->ObsWarOver(battle_protocol::WarOverCode{number});
    screen.DeadCall(ada.GetRuntime().GetWorld().Create("fighter"), {}, number);
  }
  // Nor does a control need a fighter.
  for (const char* key : {"Space", "Left", "1", "C"}) ada.PressKey(key);
  ada.Wait(5);
  EXPECT_FALSE(ada.Shows("WarOver"));
}

}  // namespace
}  // namespace craterwind::test
