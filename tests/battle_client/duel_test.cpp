// Two clients, the backend and a battle server, from the order to the last shot.
#include <gtest/gtest.h>

#include "avatar/avatar_builder.h"
#include "battle_client/camera/camera_controller_ro.h"
#include "battle_client/controls/power_meter.h"
#include "battle_client/hud/round_clock.h"
#include "engine/core/text.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"
#include "engine/ui/slider.h"
#include "net/multiplayer/client_manager.h"
#include "practice/battle/quick_battle.h"
#include "practice/rooms/room.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "session/deployment.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "terrain/click_and_destroy_optimized.h"
#include "tests/battle_client/battle_game.h"
#include "tests/support/readable_names.h"
#include "tests/support/tactician.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;
using terrain::ClickAndDestroyOptimized;

// Which of a grid of points over the arena have ground.
std::vector<bool> Survey(const terrain::PaintableLayer& layer) {
  std::vector<bool> solid;
  for (float x = -27.9f; x < 28; x += 0.25f) {
    for (float y = -9.9f; y < 2; y += 0.25f) solid.push_back(layer.IsOccupied({x, y}));
  }
  return solid;
}

std::vector<bool> GroundOf(Runtime& runtime) {
  const auto digger = runtime.GetWorld().FindByType<ClickAndDestroyOptimized>();
  return Survey(runtime.IsServer() ? *digger->primaryLayer : *digger->secondaryLayer);
}

void ExpectBars(Client& client, const battle_rules::MotorRB& fighter) {
  const std::string face = fmt::format("P{}/", fighter.TagNumber());
  EXPECT_FLOAT_EQ(client.Find<ui::Slider>(face + "Slidea").Value(),
                  Clamp01(fighter.Hp().Fraction()));
  EXPECT_FLOAT_EQ(client.Find<ui::Slider>(face + "SlideSp").Value(),
                  Clamp01(fighter.Sp().Fraction()));
  EXPECT_EQ(client.Shows(face + "Ekis"), fighter.isDead);
}

// Shoots, and returns how far the projectile moves along x in the first moments.
float FlightOfAShot(Client& player) {
  Shoot(player, 0.35f);
  Ref<Object> shot;
  player.WaitUntil(
      [&] { return bool(shot = player.GetRuntime().GetWorld().FindByName("Projectile")); }, 3);
  const float from = shot->position.x;
  player.Wait(0.3f);
  const float moved = shot->position.x - from;
  player.WaitUntil([&] { return !shot; }, 10);
  return moved;
}

// The widest names that the backend takes, of a guild's and two fighters', on the faces over the
// field and on the fighters' plates.
TEST(Duel, TheWidestNamesReadOnTheFacesAndThePlates) {
  BattleGame game;
  const std::string guildName(practice::Guilds::longestName, 'W');
  game.Backend().world.data.Get<practice::GuildBook>().Find("1")->guildName = guildName;
  const auto inGuild = [&](practice::Character& character) {
    character.guildId = "1";
    character.guildName = guildName;
    character.guildPos = 9;  // of the longest title, "Lieutenant General"
  };
  const std::string wide(14, 'W');
  const std::string mixed = "ЩШЖΩΨΦŴÆЮMWŴЩЖ";
  Client& ada = game.NewPlayer(wide, inGuild);
  Client& bert = game.NewPlayer(mixed, inGuild);
  game.Order(ada, {.map = 1, .teams = {{{&ada.Character()}, {&bert.Character()}}}});
  game.WaitForPlay(ada);
  ada.Wait(0.2f);
  ada.ShotEverySize("battle/long_names");
  // A face is narrower than a plate, and may cut a name short.
  ExpectNamesWhole(ada, {wide, mixed, guildName}, "battle/long_names", {"NameTag"});
  // The other stands near the window's right edge, where the plate's guild line ran off it.
  DrawList list;
  const Vec2 window = ada.GetRuntime().Service<Input>().window;
  DrawFrame(ada.GetRuntime(), window, list);
  TextMetrics& metrics = ada.GetRuntime().Service<ui::Desk>().Metrics();
  int plates = 0;
  for (const draw::Command& command : list) {
    const auto* text = std::get_if<draw::Text>(&command);
    if (text == nullptr || (text->line != guildName && text->line != "Lieutenant General"))
      continue;
    const Rect box = text->transform.Bounds(
        {text->at, {metrics.Width(text->line, text->font), text->font.size}});
    if (box.size.y < 8) continue;  // the radar draws the field again, a few pixels tall
    ++plates;
    EXPECT_GE(box.min.x, 0) << text->line;
    EXPECT_LE(box.Max().x, window.x) << text->line;
  }
  EXPECT_EQ(plates, 4);
}

TEST(Duel, BothClientsSeeWhatTheServerDecides) {
  BattleGame game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bert = game.NewPlayer("Bertram", [](practice::Character& character) {
    character.look.mount = battle_protocol::mount::horse;
  });
  game.Order(ada, {.map = 1, .teams = {{{&ada.Character()}, {&bert.Character()}}}});
  ada.WaitForText("The gates open in");
  ada.Shot("battle/loading");
  ada.WaitUntil([&] { return ada.Shows("Timertxt") && ada.TextOf("Timertxt") == "4"; });
  ada.Shot("battle/countdown");
  game.WaitForPlay(ada);
  ada.Wait(0.2f);
  ada.Shot("battle/start");
  auto& red = game.FighterOf(ada);
  auto& blue = game.FighterOf(bert);
  const std::vector<bool> whole = GroundOf(game.Server());

  const float start = red.GetObject().position.x;
  ada.KeyDown("D");
  ada.Wait(1);
  ada.KeyUp("D");
  ada.Wait(1);
  EXPECT_GT(red.GetObject().position.x, start + 1);
  const Ref<Object> seenByBert = bert.GetRuntime().GetWorld().FindRoot(red.Cid());
  EXPECT_LT(Distance(seenByBert->position, red.GetObject().position), 0.05f);

  ada.PressKey("Space");
  ada.WaitForText("No skill use", 1);
  EXPECT_GT(FlightOfAShot(ada), 0.5f);
  EXPECT_FALSE(ada.Shows("shotHint"));
  EXPECT_LT(FlightOfAShot(bert), -0.5f);
  EXPECT_EQ(bert.TextOf("SpText"), Shortest(blue.spEnergy) + "/" + Shortest(blue.stats.SpStat));

  red.GetObject().Add<Tactician>(ScreenOf(ada).myMotorRb, Skill{});
  bert.WaitUntil([&] { return blue.Life < blue.stats.HpStat; }, 300);
  bert.Wait(0.25f);
  EXPECT_EQ(bert.TextOf("HpText"), Shortest(blue.Life) + "/" + Shortest(blue.stats.HpStat));
  bert.Shot("battle/hit");

  blue.Life = 1;
  bert.WaitForText("You have fallen", 60);
  EXPECT_FALSE(bert.Shows("fireBtn"));
  bert.Wait(2.5f);
  bert.Shot("battle/fallen");
  ada.WaitForText("Cease fire!", 5);
  ada.Wait(0.5f);
  ada.Shot("battle/game_over");

  const std::vector<bool> dug = GroundOf(game.Server());
  EXPECT_NE(dug, whole);
  for (Client* client : {&ada, &bert}) {
    ExpectBars(*client, red);
    ExpectBars(*client, blue);
    // The picture's edge is softened, so a point at the surface may differ from the start.
    const std::vector<bool> seen = GroundOf(client->GetRuntime());
    int wrong = 0;
    for (std::size_t i = 0; i < dug.size(); ++i) wrong += whole[i] && seen[i] != dug[i];
    EXPECT_EQ(wrong, 0);
  }

  Tracked listener;
  int lootRequests = 0;
  game.Backend().On("LootGame", &listener, [&](auto&, const auto&) { ++lootRequests; });
  ada.Wait(5);
  EXPECT_EQ(lootRequests, 2);
}

TEST(Duel, TheCameraMovesToALivingAllyAndALeaverIsCrossedOut) {
  BattleGame game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bert = game.NewPlayer("Bertram");
  Client& cleo = game.NewPlayer("Cleopatra");
  game.Order(ada, {.teams = {{{&ada.Character(), &bert.Character(), &cleo.Character()}}},
                   .bots = {.count = 3}});
  game.WaitForPlay(ada);
  ada.Wait(3);
  ada.Shot("battle/three_a_side");

  const std::string leaver = cleo.Character().Cid();
  game.Quit(cleo);
  ada.WaitUntil([&] { return ada.Shows("P3/Ekis"); }, 5);
  ada.Step();
  const World& world = ada.GetRuntime().GetWorld();
  EXPECT_FALSE(world.FindRoot(leaver));

  game.FighterOf(ada).GetObject().position.y = -20;
  ada.WaitForText("You have fallen", 2);
  ada.Wait(7);
  const Ref<Object> ally = world.FindRoot(bert.Character().Cid());
  EXPECT_NEAR(world.FindByTag("MainCamera")->position.x, ally->position.x + 12, 1);
}

// After the player's fall the camera follows an ally; when that one leaves, it follows the next.
TEST(Duel, TheCameraFollowsAnotherAllyWhenTheFollowedOneLeaves) {
  BattleGame game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bert = game.NewPlayer("Bertram");
  Client& cleo = game.NewPlayer("Cleopatra");
  game.Order(ada, {.teams = {{{&ada.Character(), &bert.Character(), &cleo.Character()}}},
                   .bots = {.count = 3}});
  game.WaitForPlay(ada);
  const auto& camera =
      ada.GetRuntime().GetWorld().FindByTag("MainCamera")->Get<battle_client::CameraControllerRO>();
  game.FighterOf(ada).GetObject().position.y = -20;
  ada.WaitForText("You have fallen", 2);
  ada.Wait(5);
  const Ref<Object> followed = camera.player;
  ASSERT_TRUE(followed && followed->name != ada.Character().Cid());
  Client& leaver = followed->name == bert.Character().Cid() ? bert : cleo;
  Client& stayer = &leaver == &bert ? cleo : bert;
  game.Quit(leaver);
  ada.WaitUntil([&] { return !followed; }, 5);
  ada.Step(2);
  EXPECT_EQ(camera.player ? camera.player->name : "nobody", stayer.Character().Cid());
  EXPECT_TRUE(camera.gameStart);
}

// What the dialog promises: a leaver is paid nothing, alive or fallen, and the rival wins as it
// would have. Once the outcome is known, the way out is no longer offered as a forfeit. One whose
// link to the battle drops has left it as well, though still linked to the backend, and is paid
// nothing for the battle that goes on without it.
TEST(Duel, ALeaverGetsNoRewardAndTheRivalWins) {
  struct Case {
    bool againstBot = false;
    bool fallsFirst = false;
    bool drops = false;
  };
  for (const auto& [againstBot, fallsFirst, drops] :
       {Case{.againstBot = true}, Case{}, Case{.fallsFirst = true}, Case{.drops = true}}) {
    SCOPED_TRACE(
        fmt::format("against a bot {}, falls first {}, drops {}", againstBot, fallsFirst, drops));
    BattleGame game;
    Client& ada = game.NewPlayer("Adaline");
    Client& bert = game.NewPlayer("Bertram");
    if (againstBot) {
      ada.Tap("openArena");
      ada.Tap("Arena Duel");
      ada.WaitFor("StartFight");
      ada.Tap("StartFight");
      ada.WaitForScene("MapRT");
    } else {
      game.Order(ada, {.battleType = 7, .teams = {{{&ada.Character()}, {&bert.Character()}}}});
    }
    game.WaitForPlay(ada);
    const int coin = ada.Character().wallet.coin;
    const int experience = ada.Character().experience;
    const int bertsCoin = bert.Character().wallet.coin;
    ScreenOf(ada).clock->TimerStart(5, 15);
    if (fallsFirst) {
      game.FighterOf(ada).CurseDmgCall(1e7f, battle_protocol::Curse::Hazard);
      ada.WaitForText("You have fallen", 2);
    }
    if (drops) {
      ada.Service<net::ClientManager>().Disconnect();
      ada.WaitForText("Lost connection to the battle", 2);
    } else {
      ada.Tap("quitBtn");
      ada.Tap("confirmQuitBtn");
      ada.WaitForTown(60);
    }
    if (!againstBot) {
      bert.WaitForText("Cease fire!", 10);
      EXPECT_FALSE(bert.CanTap("quitBtn"));
      bert.WaitForTown(30);
      EXPECT_GT(bert.Character().wallet.coin, bertsCoin);
    }
    // Not left on a battle screen that has lost its battle.
    if (drops) ada.WaitForTown(30);
    EXPECT_EQ(ada.Character().wallet.coin, coin);
    EXPECT_EQ(ada.Character().experience, experience);
  }
}

// A fall where the camera does not look is told in words; one in view needs none.
TEST(Duel, AnUnseenFallIsTold) {
  BattleGame game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bert = game.NewPlayer("Bertram");
  game.Order(ada, {.map = 1, .teams = {{{&ada.Character()}, {&bert.Character()}}}});
  game.WaitForPlay(ada);
  ada.Wait(3);
  EXPECT_FALSE(ada.Reads("has fallen"));
  battle_rules::MotorRB& rival = game.FighterOf(bert);
  rival.legs.PlaceAt({27, 2});
  ada.Wait(1);
  ASSERT_FALSE(
      Camera::Main(ada.GetRuntime())
          ->View()
          .Contains(ada.GetRuntime().GetWorld().FindRoot(bert.Character().Cid())->WorldPosition()));
  rival.CurseDmgCall(1e7f, battle_protocol::Curse::Hazard);
  ada.WaitForText("Bertram has fallen", 2);
  ada.Shot("battle/unseen_fall");
}

// The beam takes a life with no shot to show for it: a bot that walks into it in full view is told
// of too, where it only vanished.
TEST(Duel, AFallToTheBeamInViewIsTold) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Arena, 1);
  game.WaitForPlay(ada);
  ada.Wait(1);
  battle_rules::MotorRB& bot = *game.Referee().roster.emotorRb.at(0);
  bot.legs.PlaceAt(game.FighterOf(ada).GetObject().WorldPosition() + Vec2{3, 1});
  ada.Wait(1);
  EXPECT_FALSE(ada.Reads("has fallen"));
  ASSERT_TRUE(Camera::Main(ada.GetRuntime())->View().Contains(bot.GetObject().WorldPosition()));
  bot.CurseDmgCall(1e7f, battle_protocol::Curse::Hazard);
  ada.WaitForText("has fallen", 2);
  ada.Shot("battle/beam_fall");
}

// Turning about, a player presses the new way before letting go of the old, and the fighter goes on
// the way that is still held, whichever of the two was pressed first.
TEST(Walking, GoesOnTheWayStillHeldWhenTheOtherIsLetGo) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Arena, 5);
  game.WaitForPlay(ada);
  battle_rules::MotorRB& fighter = game.FighterOf(ada);
  struct Roll {
    const char* first;
    const char* second;
  };
  for (const Roll roll : {Roll{"D", "A"}, Roll{"A", "D"}}) {
    SCOPED_TRACE(fmt::format("{} then {}", roll.first, roll.second));
    ada.KeyDown(roll.first);
    ada.Wait(0.4f);
    ada.KeyDown(roll.second);
    ada.Wait(0.2f);
    ada.KeyUp("D");
    ada.Wait(0.3f);
    const float from = fighter.GetObject().position.x;
    ada.Wait(0.6f);
    EXPECT_TRUE(fighter.legs.IsWalking());
    EXPECT_LT(fighter.GetObject().position.x, from - 0.3f);
    ada.KeyUp("A");
    ada.Wait(0.3f);
    EXPECT_FALSE(fighter.legs.IsWalking());
  }
}

TEST(Join, AnEarlyCallForReadinessIsAnsweredOnceWhenTheFighterStarts) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Arena, 5);
  ada.Service<session::NetworkClient>().Raise("GetReady", {});
  ada.WaitUntil([&] { return !!ScreenOf(ada).myMotorRb; }, 30);
  // Well before the backend's own two calls, which follow "TagReady".
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("Connected!"));
  game.WaitForPlay(ada);
  EXPECT_EQ(game.hosting->Servers().back()->Logged("ImReady "), 1);
}

TEST(Join, ATapOnAFighterAsksForItsProfile) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Arena, 5);
  game.WaitForPlay(ada);
  ada.Wait(2);
  Tracked listener;
  std::string asked;
  ada.Service<avatar::AvatarRequests>().viewProfile.Connect(
      &listener, [&](const std::string& cid) { asked = cid; });
  const Vec2 chest = ScreenOf(ada).myMotorRb->GetObject().position + Vec2{0, 1};
  ada.Service<Input>().Post(PointerEvent{PointerEvent::Kind::Down, 0,
                                         Camera::Main(ada.GetRuntime())->WorldToWindow(chest)});
  ada.Step(2);
  EXPECT_EQ(asked, ada.Character().Cid());
}

TEST(Tutorial, BringsInTheControlsStepByStep) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Adventure, 0);
  game.WaitForPlay(ada);
  ada.Wait(2);
  EXPECT_TRUE(ada.Shows("walkHand"));
  EXPECT_FALSE(ada.Shows("fireBtn"));
  ada.Shot("battle/tutorial_walk");

  ada.Hold("WalkRight");
  ada.WaitUntil([&] { return ada.Shows("loadHand"); }, 10);
  ada.Release();
  ada.Shot("battle/tutorial_load");
  // It stands on the Load button, and keeps off the skill button right above, or it seems to
  // point at that one.
  const Rect hand = ada.Find<ui::Widget>("loadHand").WindowBox();
  EXPECT_TRUE(ada.Find<ui::Widget>("AddBtn").WindowBox().Contains(hand.Centre()));
  EXPECT_TRUE(hand.Intersection(ada.Find<ui::Widget>("MountBtn").WindowBox()).Empty());
  // Nor does its bob cover the button's word, which says what the button does, nor its own words
  // the rim of the bars beside the button.
  const Rect word = ada.Find<ui::Widget>("loadWord").WindowBox();
  const Rect bars = ada.Find<ui::Widget>("consoleBars").WindowBox();
  for (int step = 0; step < 8; ++step) {
    EXPECT_TRUE(ada.Find<ui::Widget>("loadHand").WindowBox().Intersection(word).Empty()) << step;
    EXPECT_TRUE(ada.Find<ui::Widget>("Load a shot").WindowBox().Intersection(bars).Empty()) << step;
    ada.Wait(0.1f);
  }
  ada.Tap("AddBtn");
  ada.WaitUntil([&] { return ada.Shows("fireHand"); }, 1);
  ada.Hold("fireBtn");
  ada.Wait(1);
  ada.Shot("battle/tutorial_fire");
  ada.Release();
  ada.WaitUntil([&] { return !ada.Shows("fireHand"); }, 2);
  ada.WaitUntil([&] { return ada.Shows("loadHand"); }, 3);

  game.Referee().ending.WinPortalCondition();
  ada.WaitForText("Cease fire!");
  EXPECT_FALSE(ada.Shows("loadHand"));
}

TEST(QuickBattle, TakesAGuestFromTheTitleIntoPlayWithoutATap) {
  BattleGame game;
  EXPECT_THROW(practice::QuickBattle(game.Backend(), 1, 7, "guest"), Error);
  const practice::QuickBattle quick(game.Backend(), 1, 3, "guest");
  Client& guest = game.StartClient({.guestName = "guest"});
  guest.Service<session::Deployment>().autoEnter = true;
  game.WaitForPlay(guest);

  // The first slot holds a potion, the second a bomb.
  guest.PressKey("X");
  guest.WaitUntil([&] { return guest.Shows("ItemLabel"); }, 1);
  EXPECT_EQ(guest.Find<ui::Image>("item1/IconTrans").PictureName(), "");
  guest.Wait(2);
  guest.Shot("battle/item_in_hand");
}

// A sign-in that lands in a battle knows the own guild rank at once, as the town does from the own
// figure, so that an officer is an officer wherever he goes on from there.
TEST(QuickBattle, ASignInIntoABattleKnowsTheOwnGuildRank) {
  BattleGame game;
  const practice::QuickBattle quick(game.Backend(), 1, 3, "guest");
  practice::Character& character = game.Backend().world.characters.back();
  character.guildId = "1";
  character.guildPos = 9;
  Client& guest = game.StartClient({.guestName = "guest"});
  guest.Service<session::Deployment>().autoEnter = true;
  game.WaitForPlay(guest);
  const auto& session = guest.Service<session::UserAccountManager>();
  EXPECT_EQ(session.MyGuildId, "1");
  EXPECT_EQ(session.MyGuildRank, 9);
}

// A rank that the sign-in gives without a guild, or outside the ranks, is none, as the town takes a
// figure's: a guildless player with a leader's number would be offered an officer's tools.
TEST(QuickBattle, ASignInKeepsNoRankWithoutAGuildOrOutsideTheRanks) {
  for (const auto& [guild, rank] : {std::pair{"0", 10}, {"1", 42}, {"1", -1}}) {
    BattleGame game;
    const practice::QuickBattle quick(game.Backend(), 1, 3, "guest");
    practice::Character& character = game.Backend().world.characters.back();
    character.guildId = guild;
    character.guildPos = rank;
    Client& guest = game.StartClient({.guestName = "guest"});
    guest.Service<session::Deployment>().autoEnter = true;
    game.WaitForPlay(guest);
    EXPECT_EQ(guest.Service<session::UserAccountManager>().MyGuildRank, 0) << guild << " " << rank;
  }
}

}  // namespace
}  // namespace craterwind::test
