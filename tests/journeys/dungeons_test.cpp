// A dungeon past the training ground, cleared by a party: the loot, the bag, the level up, and the
// room that it comes back to.
#include <gtest/gtest.h>

#include "practice/items/bag.h"
#include "practice/items/items.h"
#include "tests/support/battle_steps.h"
#include "tests/support/journey.h"
#include "tests/support/lobby_steps.h"

namespace craterwind::test {
namespace {

using items::Kind;

int CountOf(Journey& game, Client& player, Kind kind, int id) {
  int count = 0;
  for (const items::Item& item :
       game.Backend().Get<practice::Items>().BagOf(player.Character()).slots) {
    if (item.TypeClass == kind && item.EquipmenId == id) count += item.Quantity;
  }
  return count;
}

struct Before {
  int coins, stones, fish;
};

Before Take(Journey& game, Client& player) {
  return {player.Character().wallet.coin, CountOf(game, player, Kind{17}, 1),
          CountOf(game, player, Kind{18}, 1)};
}

// Buzzing Orchard's finds: four enhance stones and two fish.
void ExpectPaid(Journey& game, Client& player, const Before& before) {
  EXPECT_TRUE(player.Shows("Victory"));
  EXPECT_EQ(player.TextOf("Goldtxt"),
            std::to_string(player.Character().wallet.coin - before.coins));
  EXPECT_EQ(CountOf(game, player, Kind{17}, 1), before.stones + 4);
  EXPECT_EQ(CountOf(game, player, Kind{18}, 1), before.fish + 2);
  EXPECT_EQ(player.TextOf("Wheretxt"), "Back to your room in");
}

void StartTogether(Journey& game, Client& owner, Client& member) {
  TapWhenReady(member, "Ready");
  owner.WaitUntil([&] { return owner.CanTap("StartFight"); });
  owner.Tap("StartFight");
  Fight(game, owner);
  Fight(game, member);
}

TEST(Dungeons, APartyClearsOneAndMeetsInItsRoomAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob =
      game.NewPlayer("Bobbin", [](practice::Character& character) { character.level = 40; });
  MeetInDungeonRoom(bob, ada);
  const Before adaBefore = Take(game, ada);
  const Before bobBefore = Take(game, bob);
  StartTogether(game, bob, ada);

  for (Client* player : {&ada, &bob}) {
    player->WaitForScene("LoaderLoot", longestBattle);
    player->WaitForText("Back to ");
  }
  ada.Wait(0.5f);
  ada.Shot("rooms/dungeon_loot");
  ExpectPaid(game, ada, adaBefore);
  ExpectPaid(game, bob, bobBefore);

  // The newcomer's first level comes up over the room, and the room is still theirs.
  ada.WaitForText("Level up!", 20);
  EXPECT_EQ(ada.Character().level, 2);
  ada.Wait(1);
  ada.Shot("rooms/dungeon_level_up");
  ada.Tap("ContinueBtn");
  StartTogether(game, bob, ada);
  ada.WaitForScene("LoaderLoot", longestBattle);
  ada.WaitForText("Back to ");
  EXPECT_TRUE(ada.Shows("Victory"));
}

}  // namespace
}  // namespace craterwind::test
