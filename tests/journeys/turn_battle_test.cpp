// The turn battle from the town, by taps: one player, five bots.
#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "engine/device/audio.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/physics/body.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "fighter_presentation/battle_items.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/socket_modes/turn_battles.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/item_names.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/turn/game_manager.h"
#include "socket_modes/turn/wind_controll.h"
#include "tests/support/journey.h"
#include "tests/support/plates.h"

namespace craterwind::test {
namespace {

socket_modes::GameManager& ManagerOf(Client& client) {
  return client.GetRuntime().GetWorld().FindByTag("GameManager")->Get<socket_modes::GameManager>();
}

TEST(TurnBattle, FromTheTownATurnAShotAPassAndTheWayBack) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForScene("TurnBattle");
  ada.WaitForText("Waiting for the other fighters");
  ada.Shot("socket_modes/turn_waiting");
  ada.WaitForText("Battle begins", 15);
  ada.WaitForText("Your turn", 20);
  auto& manager = ManagerOf(ada);
  EXPECT_EQ(manager.myTag, "P1");
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  EXPECT_TRUE(ada.Reads("14"));
  EXPECT_TRUE(ada.Reads("Round 1 · Turn 1"));
  ada.Shot("socket_modes/turn_own");
  ada.Hold("Button5");
  ada.Wait(0.6f);
  ada.Release();
  EXPECT_FALSE(manager.timerOn);
  // The backend launches the shot; the client flies it and reports where it lands.
  World& world = ada.GetRuntime().GetWorld();
  ada.WaitUntil([&] { return static_cast<bool>(world.FindByName("TurnShot")); }, 3);
  ada.WaitUntil([&] { return !world.FindByName("TurnShot"); }, 10);
  ada.WaitForText("Bot P4's turn", 15);
  ada.Shot("socket_modes/turn_bot");

  // The next own turn passes.
  ada.WaitForText("Your turn", 60);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  ada.Tap("Pass");
  EXPECT_TRUE(ada.Reads("Turn passed"));
  ada.WaitForText("Bot P4's turn", 10);
}

// The banner says that the turn is over in the frame in which its countdown runs out, not once the
// backend has given the next.
TEST(TurnBattle, AnOwnTurnThatRunsOutSaysSoAtOnce) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& manager = ManagerOf(ada);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  ada.WaitUntil([&] { return !manager.timerOn; }, 16);
  EXPECT_FALSE(ada.Reads("Your turn"));
  EXPECT_TRUE(ada.Reads("Time's up"));
  ada.Shot("socket_modes/turn_ran_out");
  ada.WaitForText("Bot P4's turn", 10);
}

// FIRE stops the countdown and hides it: a charge begun as it shows 0 is the player's to finish,
// and the bar's whole rise still fires. The backend took the turn from under it, "Time's up".
TEST(TurnBattle, AChargeBegunAsTheCountdownEndsStillFires) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& manager = ManagerOf(ada);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  ada.Wait(14.5f);
  ASSERT_TRUE(manager.timerOn);
  ada.Hold("Button5");
  ada.Wait(1.7f);  // the bar's rise to its top
  ada.Release();
  World& world = ada.GetRuntime().GetWorld();
  ada.WaitUntil([&] { return static_cast<bool>(world.FindByName("TurnShot")); }, 3);
  EXPECT_FALSE(ada.Reads("Time's up"));
  EXPECT_FALSE(ada.Reads("Your shot came too late"));
}

// One who leaves in another's turn is told of above the banner, which still says whose it is.
TEST(TurnBattle, ALeaverIsToldOfBesideTheOwnTurn) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Borislav");
  for (Client* player : {&ada, &bo}) player->Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  ada.WaitUntil([&] { return ManagerOf(ada).timerOn; }, 3);
  bo.Tap("leaveBtn");
  bo.Tap("confirmQuitBtn");
  ada.WaitForText("Borislav left the battle", 3);
  EXPECT_EQ(ada.TextOf("banner"), "Your turn");
  ada.Shot("socket_modes/turn_leaver_in_own_turn");
  ada.Wait(4);
  EXPECT_FALSE(ada.Reads("Borislav left the battle"));
}

// On a stalled backend the own turn's end says that it waits for the next turn, and gives up with a
// word that frees the door; a shot waits for its launch alike. "Time's up" stood alone for ever.
TEST(TurnBattle, AnOwnTurnOnAStalledBackendSaysThatItWaits) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& manager = ManagerOf(ada);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  ada.Tap("Pass");
  ada.Wait(2);
  EXPECT_FALSE(ada.Reads("One moment...")) << "the next turn is not due yet";
  ada.Wait(2);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.ShotEverySize("socket_modes/turn_pass_waits");
  EXPECT_FALSE(ada.CanTap("leaveBtn"));
  ada.Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
  EXPECT_TRUE(ada.CanTap("leaveBtn"));
  link.SetPaused(false);
  ada.WaitForText("Your turn", 90);
  EXPECT_FALSE(ada.Reads("One moment..."));

  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  link.SetPaused(true);
  ada.Hold("Button5");
  ada.Wait(0.6f);
  ada.Release();
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "the shot waits for its launch";
  link.SetPaused(false);
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.Reads("One moment..."));
}

// On a slow backend the town is held, and says so, until the seat or the give-up. A seat that
// comes after the give-up is given back: the player stays in the town, where the others see him
// again, the table holds no seat for him, and the next tap seats him.
TEST(TurnBattle, TheTurnsButtonWaitsInTheOpen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Bo");
  const auto seesAda = [&] {
    return static_cast<bool>(bo.GetRuntime().GetWorld().FindRoot(ada.Character().Cid()));
  };
  bo.WaitUntil(seesAda, 3);
  ada.TapUnanswered("openTurns", "openShop");
  game.Wait(3);
  EXPECT_EQ(ada.Service<session::UserAccountManager>().SceneName, "Country");
  EXPECT_FALSE(game.Backend().Get<practice::TurnBattles>().Seated(ada.Character()));
  EXPECT_TRUE(seesAda()) << "Adaline is in the town for the others too";
  ada.Tap("openTurns");
  ada.WaitForScene("TurnBattle");
}

// The door is open while the table gathers, and the seat it gives up can be taken again: its
// question tells of the seat, as no turn nor reward is there to lose yet. The battle has the
// battle's music, and the town its own again after.
TEST(TurnBattle, TheDoorLeadsBackToTheTownWhileTheTableGathers) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const auto& audio = ada.Service<Audio>();
  EXPECT_EQ(audio.Music(), "music/town");
  ada.Tap("openTurns");
  ada.WaitForText("Waiting for the other fighters");
  EXPECT_EQ(audio.Music(), "music/battle");
  ada.Tap("leaveBtn");
  EXPECT_TRUE(ada.Reads("Leave the table?"));
  EXPECT_TRUE(ada.Reads("The battle will begin without you."));
  EXPECT_FALSE(ada.Reads("Your turns will pass, and you will get no reward."));
  EXPECT_EQ(ada.TextOf("cancelQuitBtn"), "Stay");
  ada.Shot("socket_modes/turn_leave_gathering");
  ada.Tap("cancelQuitBtn");
  ada.Tap("leaveBtn");
  ada.Tap("confirmQuitBtn");
  ada.WaitForTown();
  EXPECT_EQ(audio.Music(), "music/town");
  ada.Tap("openTurns");
  ada.WaitForText("Battle begins", 15);
}

// On a slow backend the door holds the battle, and says so, until the town or the give-up: the
// battle went on looking as if the tap had not been heard, and the player tapped again and again.
// The word stands above the power bar and the aim, at every size: it sat on the bar's lower edge.
TEST(TurnBattle, TheDoorWaitsInTheOpenOnASlowBackend) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Battle begins", 15);
  ada.Tap("leaveBtn");
  ada.TapUnanswered("confirmQuitBtn", "leaveBtn");
  ada.WaitForTown();
  ada.Tap("openTurns");
  ada.WaitForText("Waiting for the other fighters");
  ada.Tap("leaveBtn");
  game.StallBackend(true);
  ada.Tap("confirmQuitBtn");
  ada.Wait(1);
  ASSERT_TRUE(ada.Reads("One moment..."));
  ada.ShotEverySize("socket_modes/turn_door_waits");
  game.StallBackend(false);
  ada.WaitForTown();
}

// A seat taken just before the table starts: the start reaches the newcomer while its battle's
// scene still loads, and waits for it.
TEST(TurnBattle, ASeatTakenAsTheTableStartsSeesTheBattle) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Bo");
  ada.Tap("openTurns");
  // The seat is given when the link takes it, which names the scene to load.
  ada.WaitUntil(
      [&] { return ada.Service<session::UserAccountManager>().SceneName == "TurnBattle"; }, 3);
  game.Wait(game.Backend().Table("turns").Float("GatherSeconds") - 0.2f);
  bo.Tap("openTurns");
  auto& battles = game.Backend().Get<practice::TurnBattles>();
  game.Wait(0.5f);
  ASSERT_NE(battles.TableOf(bo.Character()), nullptr) << "the table has started with Bo";
  EXPECT_EQ(battles.TableOf(bo.Character()), battles.TableOf(ada.Character()));
  bo.WaitForText("Battle begins", 5);
  EXPECT_EQ(ManagerOf(bo).myTag, "P4");
  EXPECT_FALSE(bo.Reads("Waiting for the other fighters"));
  for (const char* tag : {"P1", "P2", "P3", "P4", "P5", "P6"}) {
    EXPECT_TRUE(static_cast<bool>(bo.GetRuntime().GetWorld().FindByTag(tag))) << tag;
  }
}

// A fighter that walks off the island falls into the deadly zone, where only its own client sees
// it: it dies on every screen, and its turns are gone.
TEST(TurnBattle, AFighterWhoWalksOffTheMapDiesOnEveryScreen) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  game.Backend().Get<practice::TurnBattles>().nextMap = 2;  // the snow, open to the left
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Bo");
  ada.Tap("openTurns");
  bo.Tap("openTurns");
  ada.WaitForText("Your turn", 30);
  auto& manager = ManagerOf(ada);
  ada.WaitUntil([&] { return manager.timerOn; }, 3);
  ada.Hold("Button1");
  ada.WaitUntil([&] { return !manager.IsAlive("P1"); }, 14);
  ada.Release();
  EXPECT_FALSE(manager.timerOn);
  bo.WaitUntil([&] { return !ManagerOf(bo).IsAlive("P1"); }, 3);
  bo.WaitForText("Your turn", 10);
  EXPECT_TRUE(ada.Reads("HP 0"));
  bo.Shot("socket_modes/turn_fallen");
  // The round goes round past the fallen seat.
  bo.WaitUntil([&] { return ManagerOf(bo).timerOn; }, 3);
  bo.Tap("Pass");
  ada.WaitForText("Bot P6's turn", 60);
  ada.WaitForText("Bo's turn", 20);
}

socket_modes::WindControll& WindOf(Client& client) {
  return client.GetRuntime()
      .GetWorld()
      .FindByName("WindManager")
      ->Get<socket_modes::WindControll>();
}

// The gauge reads five times the strength, the last wind moves beside it, the weather speeds up
// with it, and a shot in the zone drifts with it.
TEST(TurnBattle, TheWindShowsBesideTheLastAndPushesShots) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForScene("TurnBattle");
  auto& wind = WindOf(ada);
  World& world = ada.GetRuntime().GetWorld();
  const auto speedOf = [&](std::string_view id) {
    const Ref<Object> holder =
        world.FindIf([&](Object& object) { return static_cast<bool>(object.FindId(id)); });
    return holder->FindId(id)->Get<Particles>().simulationSpeed;
  };
  EXPECT_EQ(ada.TextOf("WindText"), "0.00");
  wind.AssignWind(1.234f, 6);
  EXPECT_EQ(ada.TextOf("WindText"), "6.15");
  EXPECT_EQ(ada.TextOf("PrevWind"), "0.00");
  EXPECT_GT(ada.Find("PrevDirect").GetObject().scale.x, 0) << "the calm before pointed right";
  EXPECT_LT(ada.Find("WinDirection").GetObject().scale.x, 0);
  EXPECT_FLOAT_EQ(speedOf("WindParticles2"), 1.845f);
  EXPECT_FLOAT_EQ(speedOf("LeaveParticles3"), 2.46f);
  const auto& zone = wind.GetObject().Get<ForceArea>();
  EXPECT_FLOAT_EQ(zone.magnitude, 1.23f);
  EXPECT_EQ(zone.angle, 180);

  Object& shot = world.Instantiate("socket_modes/turn_shot", {.position = {0, 20}});
  ada.Wait(0.5f);
  EXPECT_LT(shot.Get<Body>().Velocity().x, -0.4f) << "blown to the left";

  wind.AssignWind(0.03f, 5);
  EXPECT_EQ(ada.TextOf("PrevWind"), "6.15");
  EXPECT_LT(ada.Find("PrevDirect").GetObject().scale.x, 0);
  EXPECT_EQ(zone.angle, 0);
  EXPECT_FLOAT_EQ(speedOf("LeaveParticles1"), 0.1f) << "leaves never quite stop";
  ada.Shot("socket_modes/turn_wind_gauge");
}

// The fighter of a slot as one client shows it; its hull wears its tag too.
Object& FighterOf(Client& client, std::string_view tag) {
  Object* found = client.GetRuntime().GetWorld().FindByTag(tag).Get();
  while (found->Parent() != nullptr && found->Parent()->tag == tag) found = found->Parent();
  return *found;
}

// A fighter whose ground gave way under it falls into the deadly zone as its turn is given, within
// the second before its controls: no countdown starts for the fallen, whose pass would then reach
// the table in the next fighter's turn.
TEST(TurnBattle, AFighterThatFallsAsItsTurnBeginsStartsNoCountdown) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& manager = ManagerOf(ada);
  ASSERT_FALSE(manager.timerOn) << "the second before the controls";
  FighterOf(ada, "P1").position = {0, -30};
  ada.WaitUntil([&] { return !manager.IsAlive("P1"); }, 1);
  ada.Wait(1.5f);
  EXPECT_FALSE(manager.timerOn);
  EXPECT_FALSE(ada.Reads("14"));
  ada.WaitForText("Bot P4's turn", 5);
  bool refused = false;
  for (int tenth = 0; tenth < 160; ++tenth) {
    ada.Wait(0.1f);
    refused = refused || ada.Reads("It is not your turn");
  }
  EXPECT_FALSE(refused);
  EXPECT_FALSE(ada.Reads("Time's up"));
}

// A blue seat stands facing the red ones: its read-out shows its aim, and its shot flies their way.
// Every seat holds its weapon as the weapon's family does.
// Its skill's button is off, as its other controls are, until its first turn.
TEST(TurnBattle, ABlueSeatFacesAndShootsTheRedOnesWay) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.look.gunId = 0;  // held in both hands
    c.look.weaponType = At(session::WeaponAtype, 0);
  });
  Client& bo = game.NewPlayer("Bo", [](practice::Character& c) {
    c.look.gunId = 3;  // whose skill is dShield
    c.look.weaponType = At(session::WeaponAtype, 3);
  });
  ada.Tap("openTurns");
  bo.Tap("openTurns");
  bo.WaitForText("Battle begins", 15);
  auto& fighter = FighterOf(bo, "P4").Get<socket_modes::PlayerManager>();
  EXPECT_FALSE(fighter.facingRight);
  EXPECT_EQ(FighterOf(bo, "P1").Get<socket_modes::PlayerManager>().state.WeaponType,
            At(session::WeaponAtype, 0));
  ada.WaitForText("Your turn", 20);
  ada.WaitUntil([&] { return ManagerOf(ada).timerOn; }, 3);
  EXPECT_TRUE(bo.Shows("dShield"));
  EXPECT_FALSE(bo.Find<ui::Button>("dShield").Interactable());
  ada.Tap("Pass");
  bo.WaitForText("Your turn", 10);
  bo.WaitUntil([&] { return ManagerOf(bo).timerOn; }, 3);
  EXPECT_TRUE(bo.Find<ui::Button>("dShield").Interactable());
  EXPECT_TRUE(bo.Reads("58°"));
  bo.Hold("Button5");
  bo.Wait(0.6f);
  bo.Release();
  World& world = bo.GetRuntime().GetWorld();
  bo.WaitUntil([&] { return static_cast<bool>(world.FindByName("TurnShot")); }, 3);
  EXPECT_LT(world.FindByName("TurnShot")->Get<Body>().Velocity().x, 0);
}

// Out of turn every control that a press could not use shows so, and no key spends anything; in the
// own turn the arrow keys turn the barrel, as the aim buttons' arrows say.
TEST(TurnBattle, OutOfTurnTheControlsRestAndTheArrowsAimInTheOwn) {
  namespace item = socket_modes::battle_item;
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Bo", [](practice::Character& c) {
    practice::BattleItemShop::SlotsOf(c) = {item::heal, 0, 0};
  });
  ada.Tap("openTurns");
  bo.Tap("openTurns");
  ada.WaitForText("Your turn", 20);
  ada.WaitUntil([&] { return ManagerOf(ada).timerOn; }, 3);
  const char* const controls[] = {"Button3", "Button4", "Button5", "Slot_Battle1", "Triden",
                                  "Double",  "Bomb",    "Button1", "Button2"};
  const auto usable = [&bo](const char* name) { return bo.Find<ui::Button>(name).Interactable(); };
  for (const char* name : controls) EXPECT_FALSE(usable(name)) << name;
  EXPECT_EQ(bo.Find<ui::Button>("Button3").Keys().front(), "Up");
  EXPECT_EQ(bo.Find<ui::Button>("Button4").Keys().front(), "Down");
  auto& fighter = FighterOf(bo, "P4").Get<socket_modes::PlayerManager>();
  const float sp = fighter.state.sp.SpCurrent;
  for (const char* key : {"Up", "I", "Down", "K", "Space", "Z", "1", "3"}) {
    bo.KeyDown(key);
    bo.Wait(0.3f);
    bo.KeyUp(key);
  }
  EXPECT_TRUE(bo.Reads("58°"));
  EXPECT_EQ(fighter.state.sp.SpCurrent, sp);
  EXPECT_EQ(bo.Find<fighter_presentation::BattleItems>("Slot_Battle1").ItemId, item::heal);
  EXPECT_FALSE(bo.GetRuntime().GetWorld().FindByName("TurnShot"));

  ada.Tap("Pass");
  bo.WaitForText("Your turn", 10);
  bo.WaitUntil([&] { return ManagerOf(bo).timerOn; }, 3);
  for (const char* name : controls) EXPECT_TRUE(usable(name)) << name;
  bo.KeyDown("Up");
  bo.Wait(0.5f);
  bo.KeyUp("Up");
  const std::string raised = bo.TextOf("Text1");
  EXPECT_NE(raised, "58°");
  bo.KeyDown("Down");
  bo.Wait(1);
  bo.KeyUp("Down");
  EXPECT_NE(bo.TextOf("Text1"), raised);
}

// What a hit puts on lasts as many of the victim's turns as it says, and a hit ends invisibility;
// the manager counts them down as each of the fighter's turns begins.
TEST(TurnBattle, StatusesLastTheirTurnsAndAHitEndsInvisibility) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Battle begins", 15);
  auto& manager = ManagerOf(ada);
  Object& p4 = FighterOf(ada, "P4");
  Object& poison = *p4.FindId("PoisonObj");
  manager.Invithis("P4");
  EXPECT_EQ(p4.alpha, 0) << "another's fighter is gone from sight";
  manager.Hitz(10, 0, 0, 0, "P4", socket_modes::skill::Boomerang, 2);
  EXPECT_EQ(p4.alpha, 1);
  EXPECT_TRUE(poison.Shown());
  manager.WhoTurnNow("P4", false);
  EXPECT_TRUE(poison.Shown()) << "one of its two turns is over";
  manager.WhoTurnNow("P1", false);
  EXPECT_TRUE(poison.Shown()) << "another's turn counts nothing";
  manager.WhoTurnNow("P4", false);
  EXPECT_FALSE(poison.Shown());

  // Ice holds a fighter through two turns, and thaws at the third.
  auto& fighter = p4.Get<socket_modes::PlayerManager>();
  manager.IceHitz(1, "P4");
  for (const int left : {2, 1, 0}) {
    manager.WhoTurnNow("P4", false);
    EXPECT_EQ(fighter.Freeze, left);
  }
}

// Seats stand three units apart, so the plates of neighbours keep apart only if a long name
// shrinks.
TEST(TurnBattle, ThePlatesOfNeighboursKeepApart) {
  Journey game;
  std::vector<Client*> players;
  for (const char* name : {"WWWWWWWWWWWWWW", "MWMWMWMWMWMWMW", "WMWMWMWMWMWMWM"}) {
    players.push_back(&game.NewPlayer(name));
  }
  for (Client* player : players) player->Tap("openTurns");
  Client& ada = *players.front();
  ada.WaitForText("Battle begins", 15);
  // The faces along the top carry the same names, which must be read whole there too.
  ada.Wait(1);
  ada.Shot("socket_modes/turn_long_names");
  // From the left edge to the right of all that floats over a fighter, in world units.
  const auto extent = [&](const char* tag) {
    Object& canvas = *FighterOf(ada, tag).FindId("Canvas");
    const float toWorld = std::abs(canvas.WorldScale().x) / canvas.Get<ui::Canvas>().unit;
    float half = 0;
    for (Object* child : canvas.Children()) {
      auto* widget = child->Shown() ? child->Find<ui::Widget>() : nullptr;
      if (widget == nullptr) continue;
      half = std::max(half, widget->Measure({ui::unbounded, ui::unbounded}).x / 2);
    }
    const float x = canvas.WorldPosition().x;
    return std::pair{x - half * toWorld, x + half * toWorld};
  };
  for (const auto& [one, other] :
       {std::pair{"P1", "P2"}, {"P2", "P3"}, {"P4", "P5"}, {"P5", "P6"}}) {
    const auto [oneLeft, oneRight] = extent(one);
    const auto [otherLeft, otherRight] = extent(other);
    EXPECT_TRUE(oneRight <= otherLeft || otherRight <= oneLeft)
        << one << " spans " << oneLeft << " to " << oneRight << ", " << other << " " << otherLeft
        << " to " << otherRight;
  }
}

// A name of ordinary length reads on one line under its face: eleven letters were parted in the
// middle of the word, as "Bramb" over "lewick".
TEST(TurnBattle, AFaceShowsANameOfOrdinaryLengthOnOneLine) {
  Journey game;
  const std::vector<std::string> names{"Bramblewick", "Gwendolynne", "Bartholomew"};
  std::vector<Client*> players;
  for (const std::string& name : names) players.push_back(&game.NewPlayer(name));
  for (Client* player : players) player->Tap("openTurns");
  Client& ada = *players.front();
  ada.WaitForText("Battle begins", 15);
  ada.Wait(1);
  ada.Shot("socket_modes/turn_ordinary_names");
  std::size_t checked = 0;
  for (int holder = 1; holder <= 6; ++holder) {
    const auto& tag = ada.Find<ui::Text>(fmt::format("IconTrans{}/NameTag", holder));
    if (std::ranges::find(names, tag.GetText()) == names.end()) continue;
    ++checked;
    EXPECT_EQ(tag.ShownLines(), 1) << tag.GetText();
    EXPECT_FALSE(tag.IsCut()) << tag.GetText();
    EXPECT_GE(tag.DrawnSize(), 12) << tag.GetText();
  }
  EXPECT_EQ(checked, names.size());
}

// The plates hang at the town's size, as they do in the city, though the camera stands farther
// off: neither covers the head under it.
TEST(TurnBattle, NamePlatesAreTheTownsSize) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const float town = TownNamePixels(ada);
  ada.Tap("openTurns");
  ada.WaitForText("Battle begins", 15);
  const float turn = NamePixels(ada, *FighterOf(ada, "P1").FindId("Canvas"));
  EXPECT_NEAR(turn / town, 1, 0.15f) << turn << " pixels in the battle, " << town << " in the town";
}

// At the map's left edge the camera stops, and the own plate, its turn mark over it, would stand
// behind the small chat in the top-left corner; it sinks just below the chat instead.
TEST(TurnBattle, TheOwnPlateKeepsFromUnderTheChatAtTheMapsEdge) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 20);
  ada.WaitUntil([&] { return ManagerOf(ada).timerOn; }, 3);
  ada.Hold("Button1");
  ada.Wait(4);
  ada.Release();
  ada.Wait(1.5f);
  ada.Shot("socket_modes/turn_plate_at_the_edge");
  // The plate's box is in its canvas's pixels, from the point that the canvas hangs at.
  Object& canvas = *FighterOf(ada, "P1").FindId("Canvas");
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  const float scale = Distance(camera.WorldToWindow({0, 0}), camera.WorldToWindow({1, 0})) /
                      canvas.Get<ui::Canvas>().unit;
  const Rect local = canvas.Children().front()->Find<ui::Widget>()->WindowBox();
  const Rect plate{camera.WorldToWindow(canvas.WorldPosition()) + local.min * scale,
                   local.size * scale};
  const Rect chat =
      ada.GetRuntime().GetWorld().FindByName("SmallChatView")->Find<ui::Widget>()->WindowBox();
  EXPECT_TRUE(plate.Intersection(chat).Empty())
      << "the plate's top at " << plate.min.y << ", the chat's bottom at " << chat.Max().y;
}

// The Pass button stands in the top-right corner during the own turn, where a seat's plate comes at
// the map's right end on high ground: the plate sinks just below it too.
TEST(TurnBattle, APlateKeepsFromUnderThePassButton) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 20);
  ada.WaitUntil([&] { return ManagerOf(ada).timerOn; }, 3);
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  const Rect pass = ada.Find<ui::Button>("Pass").WindowBox();
  // The plate hangs from its canvas's point, which is put just under the button.
  Object& canvas = *FighterOf(ada, "P2").FindId("Canvas");
  canvas.SetWorldPosition(camera.WindowToWorld({pass.min.x + pass.size.x / 2, pass.Max().y - 2}));
  ada.Step(2);
  const float scale = Distance(camera.WorldToWindow({0, 0}), camera.WorldToWindow({1, 0})) /
                      canvas.Get<ui::Canvas>().unit;
  const Rect local = canvas.Children().front()->Find<ui::Widget>()->WindowBox();
  const Rect plate{camera.WorldToWindow(canvas.WorldPosition()) + local.min * scale,
                   local.size * scale};
  EXPECT_TRUE(plate.Intersection(pass).Empty())
      << "the plate's top at " << plate.min.y << ", the button's bottom at " << pass.Max().y;
}

// A fighter that walks up to a neighbour stands its plate on the neighbour's: the plate of the
// fighter whose turn it is is read whole over every other, and the own one over the rest.
TEST(TurnBattle, ThePlateOfTheTurnStandsOverItsNeighboursAndTheOwnOverTheRest) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 20);
  // Where each seat's name is drawn first, which is its plate: the faces along the top come later.
  const auto drawn = [&] {
    DrawList list;
    DrawFrame(ada.GetRuntime(), {1920, 1080}, list);
    std::map<std::string, int> first;
    int at = 0;
    for (const draw::Command& command : list) {
      if (const auto* line = std::get_if<draw::Text>(&command)) first.try_emplace(line->line, at);
      ++at;
    }
    return first;
  };
  const auto expectOver = [&](const std::string& top, const std::vector<std::string>& under) {
    const std::map<std::string, int> first = drawn();
    for (const std::string& name : under) {
      ASSERT_TRUE(first.contains(name) && first.contains(top)) << name;
      EXPECT_GT(first.at(top), first.at(name)) << top << " under " << name;
    }
  };
  expectOver("Adaline", {"Bot P2", "Bot P3", "Bot P4", "Bot P5", "Bot P6"});
  ada.WaitForText("Bot P4's turn", 25);
  expectOver("Bot P4", {"Adaline", "Bot P2", "Bot P3", "Bot P5", "Bot P6"});
  expectOver("Adaline", {"Bot P2", "Bot P3", "Bot P5", "Bot P6"});
}

// Three players, P1 and P2 against P4, and three bots. Every client shows each turn's countdown
// and wind; a skill and an item show on the others' screens, a heal on every HP bar; a leaver's
// seat passes its turns; a kill, one outcome and the loot.
TEST(TurnBattle, ThreePlayersAgainstBotsSkillsItemsAHealALeaverAKillAndTheLoot) {
  Journey game;
  auto& battles = game.Backend().Get<practice::TurnBattles>();
  battles.nextSeed = 4;
  namespace item = socket_modes::battle_item;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    practice::BattleItemShop::SlotsOf(c) = {item::invisibility, 0, 0};
  });
  Client& bo = game.NewPlayer("Bo", [](practice::Character& c) {
    practice::BattleItemShop::SlotsOf(c) = {0, item::heal, 0};
  });
  Client& cy = game.NewPlayer("Cyra");
  const std::vector<Client*> everyone{&ada, &bo, &cy};
  for (Client* player : everyone) player->Tap("openTurns");
  for (Client* player : everyone) player->WaitForScene("TurnBattle");
  ada.WaitForText("Battle begins", 15);
  EXPECT_EQ(ManagerOf(ada).myTag, "P1");
  EXPECT_EQ(ManagerOf(bo).myTag, "P4");
  EXPECT_EQ(ManagerOf(cy).myTag, "P2");

  // Ada's turn: her countdown, and the same wind on every client, in its zone and on its gauge.
  ada.WaitForText("Your turn", 20);
  ada.WaitUntil([&] { return ManagerOf(ada).timerOn; }, 3);
  EXPECT_TRUE(ada.Reads("14"));
  const auto wind = [](Client& client) -> socket_modes::WindControll& {
    return client.GetRuntime()
        .GetWorld()
        .FindByName("WindManager")
        ->Get<socket_modes::WindControll>();
  };
  for (Client* player : {&bo, &cy}) {
    EXPECT_EQ(wind(*player).windforce, wind(ada).windforce);
    EXPECT_EQ(wind(*player).WindDirect, wind(ada).WindDirect);
  }
  const auto& zone = wind(ada).GetObject().Get<ForceArea>();
  EXPECT_NEAR(zone.magnitude, wind(ada).windforce, 0.006f);
  EXPECT_EQ(zone.angle, wind(ada).WindDirect);
  ada.ShotEverySize("socket_modes/turn_wind");

  // A skill and an item, shown to the others: the trident's icon, and Ada gone from their sight.
  ada.Tap("Triden");
  ada.Tap("Slot_Battle1");
  bo.WaitUntil([&] { return FighterOf(bo, "P1").alpha == 0; }, 3);
  EXPECT_EQ(FighterOf(ada, "P1").alpha, 0.5f) << "her own screen shows her faintly";
  EXPECT_FALSE(FighterOf(cy, "P1").FindId("SkillPosition")->Children().empty());
  bo.Shot("socket_modes/turn_others_skill");
  ada.Hold("Button5");
  ada.Wait(0.6f);
  ada.Release();

  // Bo passes; Cyra passes too, and then leaves for the town: her seat passes its turns.
  bo.WaitForText("Your turn", 30);
  bo.WaitUntil([&] { return ManagerOf(bo).timerOn; }, 3);
  bo.Tap("Pass");
  cy.WaitForText("Your turn", 30);
  cy.WaitUntil([&] { return ManagerOf(cy).timerOn; }, 3);
  cy.Tap("Pass");
  ada.WaitForText("Bot P5's turn", 15);
  cy.Tap("leaveBtn");
  EXPECT_TRUE(cy.Reads("Leave the battle?"));
  EXPECT_TRUE(cy.Reads("Your turns will pass, and you will get no reward."));
  EXPECT_EQ(cy.TextOf("cancelQuitBtn"), "Fight on");
  cy.Shot("socket_modes/turn_leave");
  cy.Tap("confirmQuitBtn");
  cy.WaitForTown();
  // The others are told at once, and see her face marked; her fighter stands on.
  ada.WaitForText("Cyra left the battle", 3);
  const Ref<Object> cyraFace = ada.GetRuntime().GetWorld().FindByTag("FP2");
  EXPECT_TRUE(cyraFace->FindId("LeftMark")->Shown());
  EXPECT_LT(cyraFace->FindId("Portrait")->alpha, 1);
  EXPECT_FALSE(ada.GetRuntime().GetWorld().FindByTag("FP4")->FindId("LeftMark")->Shown());
  EXPECT_TRUE(ManagerOf(bo).IsAlive("P2"));
  ada.Shot("socket_modes/turn_leaver");
  ada.WaitForText("Cyra has left", 60);
  ada.WaitForText("Bot P5's turn", 6);

  // A heal on every bar, once Bo has been hurt.
  auto& hp = FighterOf(ada, "P4").Get<socket_modes::HpLife>();
  ada.WaitUntil([&] { return hp.CurrentHp < hp.WholeHp; }, 120);
  bo.WaitForText("Your turn", 60);
  const float hurt = hp.CurrentHp;
  bo.WaitUntil([&] { return ManagerOf(bo).timerOn; }, 3);
  bo.Tap("Slot_Battle2");
  ada.WaitUntil([&] { return hp.CurrentHp > hurt; }, 3);
  bo.Tap("Pass");

  // Bo's side is worn down on the backend's word: the next blow on it kills.
  for (int seat = 3; seat < 6; ++seat) battles.TableOf(ada.Character())->fighters[seat].hp = 1;
  // The dead are hidden away.
  const auto killed = [&] {
    return std::ranges::any_of(std::array{"P4", "P5", "P6"}, [&](const char* tag) {
      return !ManagerOf(ada).IsAlive(tag) && FighterOf(ada, tag).alpha == 0;
    });
  };
  ada.WaitUntil(killed, 300);
  EXPECT_TRUE(ada.GetRuntime().GetWorld().FindByName("Tomb")) << "a tomb where the fighter fell";
  ada.Shot("socket_modes/turn_kill");
  ada.WaitForText("Victory", 400);
  EXPECT_TRUE(bo.Reads("Defeat"));
  ada.WaitForScene("LoaderLoot", 10);
  bo.WaitForScene("LoaderLoot", 10);
}

// The end asks for the loot through the battle's lock: on a stalled backend the outcome says that
// it waits, gives up with a word and asks again, since the player has no other way out; the door,
// whose warning of a lost reward is untrue by then, stays shut. The two asks that the backend reads
// at once when it wakes open the loot screen once.
TEST(TurnBattle, TheLootIsAskedForUnderTheLockAndOpensOnceAfterAGiveUp) {
  Journey game;
  auto& battles = game.Backend().Get<practice::TurnBattles>();
  battles.nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Battle begins", 15);
  for (int seat = 3; seat < 6; ++seat) battles.TableOf(ada.Character())->fighters[seat].hp = 1;
  ada.WaitForText("Victory!", 400);
  Tracked listener;
  int asks = 0;
  game.Backend().server.received.Connect(
      &listener, [&](net::SocketPeer&, const std::string& event, const net::Json&) {
        if (event == "LootGame") ++asks;
      });
  // A repeated end, as a late copy of the backend's, asks nothing more.
  ada.Player().Emit(std::string(battle_protocol::turn_event::end),
                    net::Json::Object({{"VictoryTeam", 1}}));
  ada.Wait(0.5f);
  game.StallBackend(true);
  ada.Wait(5);
  EXPECT_TRUE(ada.Reads("One moment...")) << "the loot is asked for, and waited for";
  ada.ShotEverySize("socket_modes/turn_loot_waits");
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("QuitPanel")) << "no warning of a lost reward over a battle won";
  ada.Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
  ada.Wait(session::RequestLock::gaveUpSeconds + 1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "asked again";
  int loots = 0;
  ada.GetRuntime().GetWorld().sceneLoaded.Connect(&listener, [&](Scene& scene) {
    if (scene.Name() == "LoaderLoot") ++loots;
  });
  game.StallBackend(false);
  ada.WaitForScene("LoaderLoot", 10);
  // The second answer may come frames after the first, over the loot screen that the first opened.
  ada.Player().Emit("LootCorner", net::Json::Object({{"battletype", 0}}));
  ada.Wait(3);
  EXPECT_EQ(loots, 1);
  EXPECT_EQ(ada.SceneName(), "LoaderLoot");
  EXPECT_EQ(asks, 2) << "once at the end, and once more after the give-up";
}

// A refusal told as the shared notice and a line of the chat in its banner may come at once, and
// neither hides the other.
TEST(TurnBattle, ANoticeAndTheChatsBannersKeepApart) {
  Journey game;
  game.Backend().Get<practice::TurnBattles>().nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Your turn", 40);
  auto& link = ada.Service<session::NetworkClient>();
  const auto hear = [&](const std::string& message) {
    link.Raise("SendChat", net::Json::Object({{"dataChat", message},
                                              {"dataOwner", "Stranger"},
                                              {"dataOwnerId", "99"},
                                              {"dataOwnerCid", "99"},
                                              {"dataType", 3},
                                              {"dataTime", "12:00"}}));
  };
  hear("Hear ye");
  ada.Wait(0.5f);
  link.Raise("ErrorData", net::Json::Object({{"Error", "It is not your turn"}, {"Color", 0}}));
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Reads("Hear ye"));
  EXPECT_TRUE(ada.Reads("It is not your turn"));
  ada.ShotEverySize("socket_modes/turn_notice_and_banner");
}

// The outcome stands where the chat's banners stand, over the field and then on the loot screen,
// which covers them: a line that comes meanwhile waits, and is raised in the town.
TEST(TurnBattle, TheOutcomeHoldsTheChatsBanners) {
  Journey game;
  auto& battles = game.Backend().Get<practice::TurnBattles>();
  battles.nextSeed = 3;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openTurns");
  ada.WaitForText("Battle begins", 15);
  for (int seat = 3; seat < 6; ++seat) battles.TableOf(ada.Character())->fighters[seat].hp = 1;
  ada.WaitForText("Victory!", 400);
  ada.Service<session::NetworkClient>().Raise("SendChat",
                                              net::Json::Object({{"dataChat", "Well fought"},
                                                                 {"dataOwner", "Stranger"},
                                                                 {"dataOwnerId", "99"},
                                                                 {"dataOwnerCid", "99"},
                                                                 {"dataType", 3},
                                                                 {"dataTime", "12:00"}}));
  ada.Wait(1);
  const auto banners = [&] {
    return ada.Service<session::MenuHub>().chat->GetObject().Part("ChatTrumpetPosition").Children();
  };
  EXPECT_TRUE(banners().empty()) << "a banner lies on the outcome";
  ada.Shot("socket_modes/turn_outcome_holds_banners");
  ada.WaitForScene("LoaderLoot", 10);
  ada.Wait(1);
  EXPECT_TRUE(banners().empty()) << "a banner stands under the loot screen";
  ada.WaitForScene("Country", 60);
  ada.WaitForText("Well fought", 5);
  EXPECT_EQ(banners().size(), 1U);
}

}  // namespace
}  // namespace craterwind::test
