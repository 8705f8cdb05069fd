// A client killed on the way into a battle, on the loot screen and in a room that searches, then
// started again: the others are not held, and nothing is lost or paid twice.
#include <gtest/gtest.h>

#include "battle_client/game_manager_rt.h"
#include "net/multiplayer/server_manager.h"
#include "practice/items/bag.h"
#include "tests/support/battle_steps.h"
#include "tests/support/journey.h"
#include "tests/support/lobby_steps.h"
#include "tests/support/tactician.h"

namespace craterwind::test {
namespace {

// Killed, and started again at once on the same machine.
Client& Restart(Journey& game, Client& client) {
  const practice::Account& account =
      *game.Backend().world.FindAccount(Journey::EmailOf(client.Character().name));
  game.Quit(client);
  Client& again = game.ReturnPlayer(account);
  again.WaitForTown();
  return again;
}

void EnterKingOfArena(Client& player) {
  player.Tap("openArena");
  player.Tap("King of Arena");
  TapWhenReady(player, "StartFight");
  WaitForBattle(player);
}

// The moments run from the match, through the line-up, the join and the countdown, into the fight.
// The rival wins, is paid and goes home; the one killed was paid nothing and fights again at once.
TEST(KilledClient, OnTheWayIntoADuelTheRivalPlaysOnAndTheKilledFightsAgain) {
  for (const float moment : {0.2f, 3.0f, 6.0f, 8.0f, 12.0f, 16.0f}) {
    SCOPED_TRACE(moment);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    Client& bob = game.NewPlayer("Bobbin");
    const int coins = ada.Character().wallet.coin;
    for (Client* player : {&ada, &bob}) {
      player->Tap("openArena");
      player->Tap("Arena Duel");
      TapWhenReady(*player, "StartFight");
    }
    game.Wait(moment);
    Client& again = Restart(game, ada);
    bob.WaitForScene("LoaderLoot", 120);
    bob.WaitForText("Back to town");
    EXPECT_TRUE(bob.Shows("Victory"));
    bob.WaitForTown();
    EXPECT_EQ(again.Character().wallet.coin, coins);
    EnterKingOfArena(again);
  }
}

// Before the battle is ordered the room waits for its leader again; after, the leader goes in
// alone.
TEST(KilledClient, APartyMemberKilledOnTheWayInLeavesTheOtherToFight) {
  for (const float moment : {0.2f, 3.0f, 7.0f, 12.0f}) {
    SCOPED_TRACE(moment);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    Client& bob = game.NewPlayer("Bobbin");
    MeetInDungeonRoom(ada, bob);
    TapWhenReady(bob, "Ready");
    ada.WaitForText("Ready!");
    ada.Tap("StartFight");
    game.Wait(moment);
    Client& again = Restart(game, bob);
    ada.WaitUntil([&] { return ada.SceneName() != "Country" || ada.CanTap("StartFight"); }, 60);
    if (ada.SceneName() == "Country") ada.Tap("StartFight");
    Fight(game, ada);
    ada.WaitForScene("LoaderLoot", longestBattle);
    OpenList(again, "openDungeons", "Buzzing Orchard");
    CreateRoom(again, "Mine");
  }
}

// A party stays one when a member is killed mid-fight: the one left, who is now its leader, meets
// its room again after the loot, as a party does, rather than the town, as a lone fighter does.
TEST(KilledClient, APartyWhoseLeaderIsKilledMidFightHasItsRoomAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  MeetInDungeonRoom(ada, bob);
  TapWhenReady(bob, "Ready");
  ada.WaitForText("Ready!");
  ada.Tap("StartFight");
  WaitForBattle(ada);
  Fight(game, bob);
  Client& again = Restart(game, ada);
  bob.WaitForScene("LoaderLoot", longestBattle);
  // The loot screen says where its countdown leads.
  bob.WaitForText("Back to your room in");
  EXPECT_FALSE(bob.Reads("Back to town"));
  bob.Wait(1);  // the rewards grow into their places
  bob.Shot("rooms/loot_to_room");
  bob.WaitForText("ROOM ID", 30);
  bob.Wait(0.5f);
  if (bob.CanTap("ContinueBtn")) bob.Tap("ContinueBtn");
  bob.Wait(1);
  bob.Shot("rooms/party_room_again");
  EXPECT_TRUE(bob.CanTap("StartFight"));
  EXPECT_FALSE(again.Reads("ROOM ID"));
}

// The loot was paid at the battle's end: the screen that showed it may go unseen.
TEST(KilledClient, OnTheLootScreenTheLootIsKeptOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  ada.Tap("King of Arena");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  ada.WaitForScene("LoaderLoot", longestBattle);
  ada.WaitForText("Back to town");
  const net::Json wallet(ada.Character().wallet);
  const int level = ada.Character().level, experience = ada.Character().experience;
  const std::string bag = net::Json(ada.Character().data.Get<practice::Bag>()).Dump();
  Client& again = Restart(game, ada);
  again.Wait(3);
  EXPECT_EQ(net::Json(again.Character().wallet).Dump(), wallet.Dump());
  EXPECT_EQ(again.Character().level, level);
  EXPECT_EQ(again.Character().experience, experience);
  EXPECT_EQ(net::Json(again.Character().data.Get<practice::Bag>()).Dump(), bag);
  EnterKingOfArena(again);
}

// A member who is killed while its room searches for rivals calls the search off, as a member who
// leaves does: the leader sees the room waiting, and may start again.
TEST(KilledClient, AMemberKilledWhileTheRoomSearchesCallsTheSearchOff) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  OpenList(ada, "openArena", "Clan Battle 3v3");
  CreateRoom(ada, "Ours");
  OpenList(bob, "openArena", "Clan Battle 3v3");
  TapWhenReady(bob, "Ours");
  TapWhenReady(bob, "Ready");
  ada.WaitForText("Ready!");
  ada.Tap("StartFight");
  ada.WaitUntil([&] { return ada.Shows("Timer1"); });
  game.Quit(bob);
  ada.WaitFor("StartFight");
  EXPECT_FALSE(ada.Shows("TimerBox"));
  ada.Wait(1);
  ada.Shot("rooms/member_gone");
}

}  // namespace
}  // namespace craterwind::test
