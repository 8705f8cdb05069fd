// The game's main loop: town, room, line-up, battle, loot, town.
#include <gtest/gtest.h>

#include "battle_client/game_manager_rt.h"
#include "battle_client/join/battle_exits.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "items/widgets/equipment_slot.h"
#include "net/multiplayer/server_manager.h"
#include "practice/battle/battles.h"
#include "practice/features/tutorial.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "practice/social/social_world.h"
#include "tests/support/battle_steps.h"
#include "tests/support/journey.h"
#include "tests/support/lobby_steps.h"
#include "tests/support/tactician.h"

namespace craterwind::test {
namespace {

void WaitForLoot(Client& player) {
  player.WaitForScene("LoaderLoot", longestBattle);
  // To the town or, for a party, its room.
  player.WaitForText("Back to ");
  player.Wait(0.5f);
}

ui::Widget* SlotWith(Client& player, items::Kind kind, int id) {
  const Ref<Object> found = player.GetRuntime().GetWorld().FindIf([&](Object& object) {
    const auto* slot = object.Find<items::EquipmentSlot>();
    return slot != nullptr && slot->GetItem().TypeClass == kind && slot->GetItem().EquipmenId == id;
  });
  return found ? found->Find<ui::Widget>() : nullptr;
}

TEST(MainLoop, ANewcomerIsLedThroughTheTutorialIntoTheArenaAndFightsAgain) {
  Journey game;
  Client& ada = game.StartClient({.guestName = "player1"});
  for (const char* button : {"Start", "Play as Guest", "Enter"}) TapWhenReady(ada, button);
  ada.WaitFor("nameField");
  ada.Type("nameField", "Adaline");
  ada.Tap("Create");
  ada.WaitForTown();
  const int coins = ada.Character().wallet.coin;

  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.Shot("rooms/tutorial_menu");
  ada.Tap("Training Ground");
  ada.WaitFor("StartFight");
  ada.Shot("rooms/tutorial_room");
  EXPECT_TRUE(ada.Shows("roomHand"));
  ada.Tap("StartFight");
  ada.WaitForScene("LoaderAdventure");
  ada.Wait(2);
  ada.Shot("rooms/tutorial_line_up");
  Fight(game, ada);
  WaitForLoot(ada);
  ada.Shot("rooms/loot_victory");
  ASSERT_TRUE(ada.Shows("Victory"));
  EXPECT_EQ(ada.TextOf("Goldtxt"), std::to_string(ada.Character().wallet.coin - coins));
  // The first dungeon won brings its pet home.
  EXPECT_EQ(game.Backend().Get<practice::PetCorner>().PetsOf(ada.Character()).slots.at(0).species,
            1);

  ada.WaitForText("Level up!");
  ada.Wait(0.5f);
  ada.Shot("rooms/level_up");
  ada.Tap("ContinueBtn");
  EXPECT_TRUE(ada.Shows("tHand2"));
  ada.Shot("town/tutorial_shop");
  ada.Tap("openShop");
  TapWhenReady(ada, "focus3");
  TapWhenReady(ada, "fishBtn");
  TapWhenReady(ada, "BuyObj");
  TapWhenReady(ada, "confirmBuyBtn");
  ada.WaitForText("Your Purchase Was Successful!");
  ada.Tap("closeShopBtn");
  EXPECT_TRUE(ada.Shows("tHand4"));
  ada.Shot("town/tutorial_bag");
  ada.Tap("openInventory");
  ada.WaitUntil([&] { return SlotWith(ada, items::Kind::Ring, 2) != nullptr; });
  ada.Tap(*SlotWith(ada, items::Kind::Ring, 2));
  TapWhenReady(ada, "EquipBtn");
  ada.Wait(0.5f);
  ada.PressKey("Escape");
  ada.WaitFor("openArena");
  EXPECT_TRUE(ada.Shows("tHand5"));
  ada.Shot("town/tutorial_arena");

  ada.Tap("openArena");
  EXPECT_TRUE(ada.Shows("cardHand"));
  ada.Tap("Skirmish");
  ada.Wait(0.2f);
  ada.ShotEverySize("rooms/tutorial_list");
  // The hand points at the button and leaves the mode's description readable, all the way up
  // and down its bob.
  const auto box = [&](std::string_view id) { return ada.Find<ui::Widget>(id).WindowBox(); };
  EXPECT_TRUE(box("listHand").Intersection(box("listBlurb")).Empty());
  for (int frame = 0; frame < 16; ++frame) {
    const Rect finger =
        ada.Find<ui::Widget>("listHand").GetObject().Part<ui::Widget>("finger").WindowBox();
    EXPECT_TRUE(finger.Intersection(box("listBlurb")).Empty()) << "at frame " << frame;
    EXPECT_TRUE(box("createRoomBtn").Contains(Vec2{finger.Centre().x, finger.Max().y - 1}))
        << "at frame " << frame;
    ada.Wait(0.05f);
  }
  CreateRoom(ada, "First blood");
  ada.Tap("battleItem1");
  ada.Tap("Potion");
  ada.Tap("StartFight");
  ada.WaitForScene("LoaderArena", 3);
  EXPECT_EQ(game.Backend().Get<practice::Battles>().Find(ada.Character())->seats[0].items[0], 2);
  Fight(game, ada);
  WaitForLoot(ada);
  EXPECT_FALSE(ada.Reads("Lost connection to the battle")) << "the server hangs up once it is over";
  ada.WaitForTown();
  EXPECT_EQ(ada.Character().tutorial, practice::Tutorial::Done);
  if (ada.CanTap("ContinueBtn")) ada.Tap("ContinueBtn");
  // Lessons done, the day's sign-in prize is offered.
  ada.WaitFor("closeRewardBtn");
  ada.Tap("closeRewardBtn");

  const int before = ada.Character().wallet.coin;
  ada.Tap("openArena");
  ada.Tap("King of Arena");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  WaitForLoot(ada);
  EXPECT_GT(ada.Character().wallet.coin, before);
  ada.WaitForTown();
}

TEST(MainLoop, TwoPlayersShareARoomThenDuel) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  ada.Character().data.Get<practice::FriendList>().ids = {bob.Character().id};
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Ours alone", "sesame");

  OpenList(bob, "openArena", "Skirmish");
  for (const char* password : {"barley", "sesame"}) {
    TapWhenReady(bob, "Ours alone");
    bob.WaitFor("okPass");
    bob.Type("roomPassword", password);
    bob.Shot("rooms/password_dialog");
    bob.Tap("okPass");
    bob.WaitForText(password[0] == 's' ? "ROOM ID" : "Invalid Password");
  }
  TapWhenReady(ada, "kickBtn");
  bob.WaitForText("You have been kicked!");
  TapWhenReady(bob, "closeButtonArena");

  ada.Tap("Invite");
  TapWhenReady(ada, "InviteBtn");
  ada.Tap("closeInvite");
  bob.WaitFor("acceptBtn");
  bob.Wait(1);
  bob.Shot("rooms/invitation");
  bob.Tap("acceptBtn");
  ada.WaitFor("kickBtn");
  EXPECT_FALSE(ada.CanTap("StartFight"));
  TapWhenReady(bob, "Ready");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  Fight(game, bob);
  WaitForLoot(ada);
  WaitForLoot(bob);
  EXPECT_EQ(ada.Shows("Victory"), bob.Shows("Victory"));

  // They find each other in their room again.
  for (Client* player : {&bob, &ada}) {
    player->WaitForText("ROOM ID");
    player->Wait(0.5f);
    if (player->CanTap("ContinueBtn")) player->Tap("ContinueBtn");
    LeaveRoom(*player);
    CloseList(*player);
  }
  for (Client* player : {&bob, &ada}) {
    player->Tap("openArena");
    player->Tap("Arena Duel");
    TapWhenReady(*player, "StartFight");
  }
  ada.WaitForScene("LoaderArena", 1);
  ada.WaitForText("Bobbin");
  Fight(game, ada);
  WaitForLoot(ada);
  WaitForLoot(bob);
  bob.Shot("rooms/loot_defeat");
  EXPECT_TRUE(ada.Shows("Victory"));
  EXPECT_TRUE(bob.Shows("Defeat"));
  EXPECT_TRUE(ada.Shows("itemName"));
  EXPECT_FALSE(bob.Shows("itemName"));
}

// The backend stalls as the battle ends, so that it reads the client's request for its loot before
// the battle server's outcome, as a stalled process reads its connections in turn: the request
// waits for the outcome, and the player sees what the battle brought rather than the town.
TEST(MainLoop, AnOutcomeThatComesAfterTheLootIsAskedForStillOpensTheLootScreen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const int coins = ada.Character().wallet.coin;
  ada.Tap("openArena");
  ada.Tap("King of Arena");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  const Ref<battle_rules::GameplayManager> referee =
      game.hosting->Servers().back()->GetWorld().FindByType<battle_rules::GameplayManager>();
  ada.WaitUntil([&] { return referee->gameState >= battle_rules::GameState::Decided; },
                longestBattle);
  game.StallBackend(true);
  const Ref<battle_client::GameManagerRT> screen =
      battle_client::FindBattleScreen(ada.GetRuntime());
  ada.WaitUntil([&] { return screen->exits->Left(); });
  // The request has gone, and the battle server has covered the field and let the player go: the
  // cover says what comes.
  ada.Wait(8);
  EXPECT_TRUE(ada.Shows("The battle is over"));
  EXPECT_FALSE(ada.Shows("Waiting for connection to server."));
  ada.Shot("battle/loot_on_its_way");
  game.StallBackend(false);
  WaitForLoot(ada);
  EXPECT_TRUE(ada.Shows("Victory") || ada.Shows("Defeat"));
  EXPECT_GT(ada.Character().wallet.coin, coins);
}

TEST(MainLoop, APartyWhoseServerDiesIsBackInItsRoom) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  MeetInDungeonRoom(ada, bob);
  TapWhenReady(bob, "Ready");
  ada.WaitForText("Ready!");
  ada.Tap("StartFight");
  WaitForBattle(ada);

  game.hosting->Crash(*game.hosting->Servers().back());
  TapWhenReady(bob, "Ready");
  TapWhenReady(ada, "StartFight");
  WaitForBattle(bob);
}

// Its fighter and the field vanish with the server; the player hears why on the way to the town.
TEST(MainLoop, APlayerWhoseServerDiesMidBattleIsToldSo) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  ada.Tap("King of Arena");
  TapWhenReady(ada, "StartFight");
  WaitForBattle(ada);
  game.hosting->Crash(*game.hosting->Servers().back());
  ada.WaitForText("Lost connection to the battle");
  // On the loader that leads to the town, the notice and the logo both read.
  ada.WaitUntil([&] { return ada.Shows("titleLogo"); });
  ASSERT_TRUE(ada.Shows("sharedNotice"));
  ada.Shot("battle/server_lost");
  const auto box = [&](std::string_view id) { return ada.Find<ui::Widget>(id).WindowBox(); };
  EXPECT_TRUE(box("sharedNotice").Intersection(box("titleLogo")).Empty());
  ada.WaitForTown();
}

}  // namespace
}  // namespace craterwind::test
