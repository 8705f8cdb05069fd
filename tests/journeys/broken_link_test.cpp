// A player's link to the backend that breaks for a moment, while the battle server still holds the
// fight: the client connects again on its own, and the player goes on where he was.
#include <gtest/gtest.h>

#include "battle_server/lobby/lobby_network.h"
#include "battle_server/reports.h"
#include "practice/battle/battles.h"
#include "practice/rooms/rooms.h"
#include "tests/support/battle_steps.h"
#include "tests/support/journey.h"
#include "tests/support/lobby_steps.h"

namespace craterwind::test {
namespace {

// Both fight in the first dungeon, the owner's fighter by itself and the member's not yet.
void StartDungeon(Journey& game, Client& owner, Client& member) {
  MeetInDungeonRoom(owner, member);
  TapWhenReady(member, "Ready");
  owner.WaitUntil([&] { return owner.CanTap("StartFight"); });
  owner.Tap("StartFight");
  Fight(game, owner);
  WaitForBattle(member);
}

// Of the one who signed in first, whose link to the backend is the oldest.
void BreakFirstLink(Journey& game, Client& first) {
  game.network->Sever(game.Backend().server.Port(), 0);
  first.Wait(2);
  ASSERT_EQ(first.GetRuntime().Logged("Connect failed 1"), 1);
}

TEST(BrokenLink, AFighterWhoseLinkBrokeFightsOnAndIsPaid) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob =
      game.NewPlayer("Bobbin", [](practice::Character& character) { character.level = 40; });
  StartDungeon(game, bob, ada);
  ada.Wait(3);
  BreakFirstLink(game, ada);
  EXPECT_EQ(ada.SceneName(), "MapRT");
  EXPECT_NE(game.Backend().Get<practice::Battles>().Find(ada.Character()), nullptr);
  Fight(game, ada);

  ada.WaitForScene("LoaderLoot", longestBattle);
  ada.WaitForText("Back to ");
  EXPECT_TRUE(ada.Shows("Victory"));
  EXPECT_EQ(ada.TextOf("Wheretxt"), "Back to your room in");
}

// Each connection made from now on never signs in.
void KeepFromSigningIn(Journey& game) {
  game.network->uptap = [](std::string& message) {
    if (const auto at = message.find("\"signIn\""); at != std::string::npos) {
      message.replace(at, 8, "\"signUp\"");
    }
  };
}

// The end has come, and the client asks for its loot a few seconds later: a break then still leads
// to the loot screen, and back to the room.
TEST(BrokenLink, ABreakAtTheEndOfABattleLeadsToItsLoot) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob =
      game.NewPlayer("Bobbin", [](practice::Character& character) { character.level = 40; });
  StartDungeon(game, bob, ada);
  Fight(game, ada);
  const auto& battles = game.Backend().Get<practice::Battles>();
  ada.WaitUntil([&] { return battles.Find(ada.Character()) == nullptr; }, longestBattle);
  ASSERT_EQ(ada.SceneName(), "MapRT");
  BreakFirstLink(game, ada);
  ada.WaitForScene("LoaderLoot");
  ada.WaitForText("Back to ");
  EXPECT_TRUE(ada.Shows("Victory"));
  EXPECT_EQ(ada.TextOf("Wheretxt"), "Back to your room in");
}

// From the match, through the line-up and the join, onto the field: a break at any moment leaves
// the player in the battle, which both fight to its end.
TEST(BrokenLink, APlayerOnTheWayIntoADuelStaysOnIt) {
  for (const float moment : {0.2f, 3.0f, 8.0f, 16.0f}) {
    SCOPED_TRACE(moment);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    Client& bob = game.NewPlayer("Bobbin");
    for (Client* player : {&ada, &bob}) {
      player->Tap("openArena");
      player->Tap("Arena Duel");
      TapWhenReady(*player, "StartFight");
    }
    game.Wait(moment);
    BreakFirstLink(game, ada);
    Fight(game, bob);
    Fight(game, ada);
    for (Client* player : {&ada, &bob}) player->WaitForScene("LoaderLoot", longestBattle);
    EXPECT_NE(ada.Shows("Victory"), bob.Shows("Victory"));
  }
}

// One that does not come back in time gives its place up, as a quit does: the battle server lets
// its fighter go, rather than keep a target that nobody plays.
TEST(BrokenLink, AFighterWhoseLinkStaysBrokenLeavesTheBattle) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob =
      game.NewPlayer("Bobbin", [](practice::Character& character) { character.level = 40; });
  StartDungeon(game, bob, ada);
  KeepFromSigningIn(game);
  const practice::Character& character = ada.Character();
  BreakFirstLink(game, ada);
  const auto& battles = game.Backend().Get<practice::Battles>();
  ada.Wait(15);
  EXPECT_NE(battles.Find(character), nullptr);
  ada.WaitUntil([&] { return battles.Find(character) == nullptr; }, 10);
  ada.WaitForText("Lost connection to the battle", 5);
}

// A battle that ends while she is away was hers to its end, but her room lets her go with it,
// rather than keep a place for one who never came back.
TEST(BrokenLink, AFighterWhoNeverCameBackIsGoneFromHerRoomWithTheBattle) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  StartDungeon(game, bob, ada);
  KeepFromSigningIn(game);
  const practice::Character& character = ada.Character();
  BreakFirstLink(game, ada);
  TestRuntime& server = *game.hosting->Servers().back();
  const auto& room = *server.GetWorld().FindByType<battle_server::LobbyNetwork>()->rooms.Ordered();
  server.Service<battle_server::Reports>().GameOutcome(room, 1, 0, {});
  auto& rooms = game.Backend().Get<practice::Rooms>();
  bob.Wait(5);
  EXPECT_NE(rooms.RoomOf(character), nullptr);
  bob.WaitUntil([&] { return rooms.RoomOf(character) == nullptr; }, 10);
  EXPECT_EQ(game.Backend().Get<practice::Battles>().Find(character), nullptr);
}

}  // namespace
}  // namespace craterwind::test
