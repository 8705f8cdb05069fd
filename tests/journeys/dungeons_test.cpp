// A dungeon past the training ground, played by a party: the loot, the bag, the level up, and the
// room that it comes back to, after a clear, after a wipe and with members lost on the way.
#include <algorithm>

#include <gtest/gtest.h>

#include "battle_rules/fighter/motor_rb.h"
#include "engine/device/audio.h"
#include "engine/device/recipe.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "practice/items/bag.h"
#include "practice/items/items.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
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

battle_rules::MotorRB& FighterOf(Journey& game, Client& player) {
  const int id =
      battle_client::FindBattleScreen(player.GetRuntime())->myMotorRb->GetNetworkObject().Id();
  auto& server = game.hosting->Servers().back()->Service<net::ServerManager>();
  return server.Find(id)->GetObject().Get<battle_rules::MotorRB>();
}

// One of three quits mid-fight and another's client is killed and started again: the one who
// stays clears the dungeon, is paid and meets its room again; the other two are paid nothing and
// are free to play on.
TEST(Dungeons, APartyThatLosesTwoOnTheWayFinishesWithOne) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  Client& cat = game.NewPlayer("Catkins");
  MeetInDungeonRoom(ada, bob);
  OpenList(cat, "openDungeons", "Buzzing Orchard");
  TapWhenReady(cat, "Bugs");
  TapWhenReady(cat, "Ready");
  const Before adaBefore = Take(game, ada);
  const int bobCoins = bob.Character().wallet.coin;
  const int catCoins = cat.Character().wallet.coin;
  StartTogether(game, ada, bob);
  WaitForBattle(cat);
  cat.Wait(3);
  cat.Tap("quitBtn");
  cat.Tap("confirmQuitBtn");
  cat.WaitForTown(60);
  const practice::Account& account = *game.Backend().world.FindAccount(Journey::EmailOf("Bobbin"));
  game.Quit(bob);
  Client& again = game.ReturnPlayer(account);
  again.WaitForTown();

  ada.WaitForScene("LoaderLoot", longestBattle);
  ada.WaitForText("Back to ");
  ExpectPaid(game, ada, adaBefore);
  EXPECT_EQ(again.Character().wallet.coin, bobCoins);
  EXPECT_EQ(cat.Character().wallet.coin, catCoins);
  ada.WaitForText("ROOM ID", 30);
  for (Client* player : {&again, &cat}) {
    OpenList(*player, "openDungeons", "Buzzing Orchard");
    TapWhenReady(*player, "Bugs");
    player->WaitFor("Ready");
  }
}

// All of a party fall: each reads its defeat, is paid the loser's share and no finds, and the room
// takes them back for another go.
TEST(Dungeons, APartyThatFallsMeetsInItsRoomAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  MeetInDungeonRoom(ada, bob);
  const Before adaBefore = Take(game, ada);
  const Before bobBefore = Take(game, bob);
  TapWhenReady(bob, "Ready");
  ada.WaitUntil([&] { return ada.CanTap("StartFight"); });
  ada.Tap("StartFight");
  WaitForBattle(ada);
  WaitForBattle(bob);
  ada.Wait(3);
  for (Client* player : {&ada, &bob}) {
    FighterOf(game, *player).CurseDmgCall(1e7f, battle_protocol::Curse::Hazard);
  }
  for (Client* player : {&ada, &bob}) {
    player->WaitForScene("LoaderLoot", 120);
    player->WaitForText("Back to ");
    EXPECT_TRUE(player->Shows("Defeat"));
    EXPECT_EQ(player->TextOf("Wheretxt"), "Back to your room in");
  }
  for (auto [player, before] : {std::pair{&ada, adaBefore}, {&bob, bobBefore}}) {
    const int gain = player->Character().wallet.coin - before.coins;
    EXPECT_GT(gain, 0);
    EXPECT_EQ(player->TextOf("Goldtxt"), std::to_string(gain));
    EXPECT_EQ(CountOf(game, *player, Kind{17}, 1), before.stones);
  }
  StartTogether(game, ada, bob);
}

// The end asks for the loot under a lock: on a stalled backend the cover says that it waits, gives
// up with a word and asks again, since the player has no other way on. The two asks that the
// backend reads at once when it wakes open the loot screen once.
TEST(Dungeons, TheLootIsAskedForUnderALockOnAStalledBackend) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.Tap("Training Ground");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  ada.WaitForText("Cease fire!", longestBattle);
  game.StallBackend(true);
  ada.Wait(7);
  EXPECT_TRUE(ada.Reads("Counting the spoils..."));
  EXPECT_TRUE(ada.Reads("One moment...")) << "the loot is asked for, and waited for";
  ada.ShotEverySize("battle/loot_waits");
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds + 1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "asked again";
  int loots = 0;
  Tracked listener;
  ada.GetRuntime().GetWorld().sceneLoaded.Connect(&listener, [&](Scene& scene) {
    if (scene.Name() == "LoaderLoot") ++loots;
  });
  game.StallBackend(false);
  ada.WaitForScene("LoaderLoot", 10);
  ada.Wait(3);
  EXPECT_EQ(loots, 1);
  EXPECT_TRUE(ada.Shows("Victory"));
}

// Counts the sounds played of one recipe.
struct Ears : Speaker {
  explicit Ears(const Recipe& sound) : sound(sound) {}
  void Play(const Recipe& played, float /*volume*/, const Tracked* /*source*/) override {
    if (&played == &sound) ++heard;
  }
  void Stop(const Tracked& /*source*/) override {}
  void SetMusic(const Recipe* /*music*/, float /*volume*/) override {}

  const Recipe& sound;
  int heard = 0;
};

// A result asked for again after a give-up is answered twice once the backend wakes, and over a
// socket the second answer may come frames after the first: the outcome sounded with each.
TEST(Dungeons, TheLootScreensResultAnsweredTwiceSoundsOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.Tap("Training Ground");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  ada.WaitForScene("LoaderLoot", longestBattle);
  Ears ears(ada.GetRuntime().GetAssets().Table<Recipe>("sounds/ui/victory"));
  ada.Service<Audio>().SetSpeaker(&ears);
  ada.WaitForText("Back to town in", 5);
  EXPECT_TRUE(ada.Shows("Victory"));
  ada.Service<session::NetworkClient>().Emit("GetArenaReward");
  ada.Wait(1);
  EXPECT_TRUE(ada.Shows("Victory"));
  EXPECT_EQ(ears.heard, 1);
  ada.Service<Audio>().SetSpeaker(nullptr);
}

// The loot screen's way on waits under a lock too: on a stalled backend "Back to town in 0" stood
// alone for ever. It now says that it waits, gives up with a word and asks again, and the town
// opens once the backend wakes.
TEST(Dungeons, TheLootScreensWayOnIsAskedForUnderALock) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.Tap("Training Ground");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  ada.WaitForScene("LoaderLoot", longestBattle);
  ada.WaitForText("Back to town in", 5);
  game.StallBackend(true);
  ada.Wait(9);
  EXPECT_TRUE(ada.Reads("One moment...")) << "the way on is asked for, and waited for";
  ada.ShotEverySize("rooms/loot_waits");
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds + 1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "asked again";
  int towns = 0;
  Tracked listener;
  ada.GetRuntime().GetWorld().sceneLoaded.Connect(&listener, [&](Scene& scene) {
    if (scene.Name() == "Country") ++towns;
  });
  game.StallBackend(false);
  ada.WaitForScene("Country", 20);
  ada.Wait(3);
  EXPECT_EQ(towns, 1);
}

// A result that comes while the loot screen's lock says that it gave up is the one asked for: asked
// again after it, the outcome's fanfare played a second time over the gains.
TEST(Dungeons, ALootResultThatComesAsTheLockGivesUpIsNotAskedForAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.Tap("Training Ground");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  int asks = 0;
  game.Backend().On("GetArenaReward", &game.Backend(), [&](auto&, auto&) { ++asks; });
  ada.WaitForScene("LoaderLoot", longestBattle);
  game.StallBackend(true);
  ASSERT_EQ(asks, 0);
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds + 1);
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Shows("Victory"); }, session::RequestLock::gaveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds + 1);
  EXPECT_EQ(asks, 1);
  EXPECT_FALSE(ada.Reads("One moment..."));
}

// A backend that wakes from a short stall at a battle's end tells of the pet that followed the
// player home, in the battle, and opens the loot screen under that notice in the same moment: the
// notice keeps clear of the gains there.
TEST(Dungeons, ANoticeOfTheBattlesEndKeepsClearOfTheGains) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.Tap("Training Ground");
  TapWhenReady(ada, "StartFight");
  Fight(game, ada);
  ada.WaitForText("Cease fire!", longestBattle);
  game.StallBackend(true);
  ada.Wait(8);
  game.StallBackend(false);
  ada.WaitForScene("LoaderLoot", 10);
  ada.Wait(0.5f);
  ASSERT_TRUE(ada.Reads("Jellybean followed you home! Meet it in your Pets"));
  ASSERT_TRUE(ada.Shows("Rewards"));
  ada.ShotEverySize("rooms/loot_under_a_notice");
  const Rect notice = ada.Find("sharedNotice").WindowBox();
  const Rect gains = ada.Find("Rewards").WindowBox();
  EXPECT_TRUE(notice.Intersection(gains).Empty())
      << "the notice at " << notice.min.y << " to " << notice.Max().y << ", the gains at "
      << gains.min.y << " to " << gains.Max().y;
  // Nor does it cover the trophy's rim, the top of its picture; nor the countdown at the foot.
  const std::vector<ui::Image*> pictures =
      ada.Find("Victory").GetObject().FindAllBelow<ui::Image>();
  const auto cup = std::ranges::find_if(
      pictures, [](const ui::Image* picture) { return picture->Box().size == Vec2{360, 240}; });
  ASSERT_NE(cup, pictures.end());
  const Rect trophy = (*cup)->WindowBox();
  EXPECT_LT(notice.Max().y, trophy.min.y) << "the trophy's picture from " << trophy.min.y;
  EXPECT_LE(ada.Find("countdown").WindowBox().Max().y, 720);
}

}  // namespace
}  // namespace craterwind::test
