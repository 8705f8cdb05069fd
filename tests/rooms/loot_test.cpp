/*
 * Checks the loot screen that follows a battle, and what becomes of loot that finds no room in the
 * bag. Four tests hand the client a made-up result through ShowResult and then read texts, slots
 * or messages from the screen. One paints the outcome pictures by themselves, with no game
 * running. The last plays through the practice backend instead: it fills the bag, wins a real
 * battle and follows the waiting items until a slot comes free.
 */
#include <set>

#include <gtest/gtest.h>

#include "battle_rules/referee/gameplay_manager.h"
#include "desktop/paint/svg.h"
#include "engine/device/input.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"
#include "items/widgets/equipment_slot.h"
#include "practice/battle/battles.h"
#include "practice/items/items.h"
#include "session/network_client.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

// Shows the loot screen with a result of the test's own, which the backend does not hear of.
void ShowResult(Client& client, std::string_view result) {
  // The first event brings up the loot scene and the second fills it, so the scene must have
  // loaded in between. Raise still works on the paused link, and messages still go out: the exit
  // test below counts one at the backend. The result must be valid JSON, as the parse is
  // dereferenced unchecked.
  auto& link = client.Service<session::NetworkClient>();
  link.Raise("LootCorner", net::Json::Object({{"battletype", 1}}));
  link.SetPaused(true);
  client.WaitForScene("LoaderLoot");
  link.Raise("DisplayRewardArena", *net::Json::Parse(result));
  client.Wait(0.5f);
}

// The outcome's picture is drawn in a frame of its own size; what reaches past the frame's edge is
// cut off there in a straight line.
TEST(Loot, EachOutcomePictureStaysInsideItsFrame) {
  constexpr int width = 360, height = 240;
  for (const char* name : {"rooms/trophy", "rooms/broken_shield", "ui/icons/swords"}) {
    const desktop::Bitmap bitmap =
        desktop::Rasterise(GameAssets()->GetPicture(name), width, height);
    // Counts edge pixels whose top byte is over 32 of 255, so a faint trace of smoothing passes.
    // Corners are visited by both loops, which does no harm when the sum must be zero.
    int inkOnEdge = 0;
    for (int y = 0; y < height; ++y) {
      for (const int x : {0, width - 1}) inkOnEdge += (bitmap.Row(y)[x] >> 24) > 32;
    }
    for (int x = 0; x < width; ++x) {
      for (const int y : {0, height - 1}) inkOnEdge += (bitmap.Row(y)[x] >> 24) > 32;
    }
    EXPECT_EQ(inkOnEdge, 0) << name;
  }
}

TEST(Loot, ShowsEveryKindOfRewardEvenWithoutAQuality) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ShowResult(ada, R"({"gameMode": 2, "VictoryClaim": 1, "MyGoldGain": 12345, "MyExpGain": 1700,
      "isReward": true, "RewardType": 3, "RewardId": 70, "RewardQty": 1, "RewardBound": 0,
      "isDungeons": true, "Rewardnumber": 5,
      "id_0": 1, "tc_0": 10, "qty_0": 1, "bound_0": 0, "id_1": 3, "tc_1": 17, "qty_1": 6, "bound_1": 0,
      "id_2": 12, "tc_2": 20, "qty_2": 1, "bound_2": 1, "id_3": 4, "tc_3": 11, "qty_3": 1,
      "bound_3": 0, "id_4": 2, "tc_4": 12, "qty_4": 2, "bound_4": 0,
      "isDrops": true, "DropId": 7, "DropTc": 1, "DropELevel": 3, "DropQty": 1, "DropBound": 1,
      "isDrops2": true, "DropId2": 1, "DropTc2": 13, "DropELevel2": 0, "DropQty2": 1, "DropBound2": 0})");
  ada.ShotEverySize("rooms/loot_all_kinds");
  // And in the full screens that players use most, where the labels must not crowd their plates.
  Vec2& window = ada.Service<Input>().window;
  for (const Vec2 size : {Vec2{1920, 1080}, Vec2{2560, 1440}, Vec2{1280, 720}}) {
    // This is a reference to the device's own size, so the screen has to be arranged anew before
    // each shot.
    window = size;
    ada.Service<ui::Desk>().Arrange();
    ada.Shot(fmt::format("rooms/loot_all_kinds_{}x{}", size.x, size.y));
  }
  EXPECT_EQ(ada.TextOf("Goldtxt"), "12,345");
  // Eight slots: the reward, the five numbered finds and the two drops, in that order, so slot 1
  // holds id_0 with its kind 10.
  const std::vector<Object*> slots = ada.Find("rewardPos").GetObject().Children();
  ASSERT_EQ(slots.size(), 8);
  // Kind 10 has no quality entries: it keeps the commonest grade's frame.
  EXPECT_EQ(slots.at(1)->Part<items::EquipmentSlot>("equipmentSLotReward").GetItem().Quality,
            items::defaultQuality);
  // Kinds 10 to 12 have no table of their own, but a picture each: no slot is an empty box.
  std::set<std::string> pictures;
  for (Object* slot : slots) {
    const auto& shown = slot->Part<items::EquipmentSlot>("equipmentSLotReward");
    EXPECT_FALSE(shown.IconName().empty()) << avatar::Number(shown.GetItem().TypeClass);
    pictures.insert(shown.IconName());
  }
  // A set drops duplicates, so equal counts mean that no two slots share a picture. This holds
  // only while the result above names eight items that look different.
  EXPECT_EQ(pictures.size(), slots.size());
}

// A find as a dungeon gives it, with its longest names, reads on the smallest screen as the
// game's body text does: its name neither cut nor under 16 pixels.
TEST(Loot, ADungeonsFindsReadAtFourByThree) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ShowResult(ada, R"({"gameMode": 2, "VictoryClaim": 1, "MyGoldGain": 2200, "MyExpGain": 1700,
      "isReward": false, "isDungeons": true, "Rewardnumber": 3,
      "id_0": 4, "tc_0": 17, "qty_0": 2, "bound_0": 0, "id_1": 16, "tc_1": 17, "qty_1": 1,
      "bound_1": 0, "id_2": 13, "tc_2": 20, "qty_2": 1, "bound_2": 0,
      "isDrops": true, "DropId": 14, "DropTc": 4, "DropELevel": 0, "DropQty": 1, "DropBound": 0, "isDrops2": false})");
  Vec2& window = ada.Service<Input>().window;
  window = {1024, 768};
  ada.Service<ui::Desk>().Arrange();
  ada.Shot("rooms/loot_dungeon_1024x768");
  // The tighter side decides: 1024 / 1280 is 0.8 and 768 / 720 about 1.07, so the scale is 0.8 and
  // a name needs a font size of at least 20 to reach 16 pixels.
  const float scale = std::min(window.x / 1280, window.y / 720);
  const std::vector<Object*> slots = ada.Find("rewardPos").GetObject().Children();
  // Three numbered finds and one drop; the reward and the second drop are switched off.
  ASSERT_EQ(slots.size(), 4);
  for (Object* slot : slots) {
    const auto& name = slot->Part<ui::Text>("itemName");
    EXPECT_GE(name.lettering.font.size * scale, 16) << name.GetText();
    EXPECT_FALSE(name.Overflows()) << name.GetText();
  }
}

// Mode 3 with claim 2 is neither won nor lost, and its result carries no gold, experience or
// items, which here must raise no fault.
TEST(Loot, AWarShowsNoGains) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ShowResult(ada, R"({"gameMode": 3, "VictoryClaim": 2})");
  ada.Shot("rooms/loot_draw");
  EXPECT_FALSE(ada.Shows("Rewards") || ada.Shows("Victory") || ada.Shows("Defeat"));
  EXPECT_EQ(ada.TextOf("Timertxt"), "7");
}

TEST(Loot, AFaultyOrRepeatedResultStillLeavesOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  int exits = 0;
  game.Backend().On("ExitLobby", &game.Backend(), [&](auto&, auto&) { ++exits; });
  // Announced before the result arrives, because the missing gold is noticed while it is being
  // shown. The second result lacks it too, but its mode 3 needs none.
  ada.GetRuntime().ExpectFault("MyGoldGain");
  ShowResult(ada, R"({"gameMode": 1, "VictoryClaim": 0})");
  ada.Service<session::NetworkClient>().Raise(
      "DisplayRewardArena", net::Json::Object({{"gameMode", 3}, {"VictoryClaim", 0}}));
  // With the half second in ShowResult, this is 7.5 seconds after the first result: the fault must
  // not cut the stay short. At 10.5 seconds exactly one exit has gone out, so the repeated result
  // added none.
  ada.Wait(7);
  EXPECT_EQ(exits, 0);
  ada.Wait(3);
  EXPECT_EQ(exits, 1);
}

TEST(Loot, ThatFindsAFullBagIsKeptUntilThereIsRoom) {
  using items::Kind;
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const auto& stock = game.Backend().Get<practice::Items>();
  practice::Bag& bag = stock.BagOf(ada.Character());
  // Every slot must be taken before the battle ends, or the loot would go straight into the bag.
  std::ranges::fill(bag.slots, stock.Make(Kind::Ring, 3));
  game.Backend().Get<practice::Battles>().Order(
      {.mode = battle_protocol::GameMode::Adventure, .map = 0, .teams = {{{&ada.Character()}}}});
  ada.WaitForScene("MapRT");
  ada.WaitForText("Round ", 60);
  // Wins the battle at once through the referee of the newest server, the one this order started,
  // so the loot is granted by the backend itself.
  game.hosting->Servers()
      .back()
      ->GetWorld()
      .FindByType<battle_rules::GameplayManager>()
      ->ending.WinPortalCondition();
  ada.WaitForText("loot is kept until there is room", 30);
  ada.Wait(0.5f);
  ada.Shot("rooms/loot_bag_full");
  EXPECT_TRUE(ada.Shows("itemName"));
  ASSERT_FALSE(bag.waiting.empty());
  // A copy, since the discards below change the bag's own list.
  const std::vector<items::Item> kept = bag.waiting;
  // Waiting loot must also be in the character's data as written to JSON, or it would be lost when
  // that is loaded again.
  EXPECT_EQ(practice::FeatureData(ada.Character().data.ToJson()).Get<practice::Bag>().waiting,
            kept);

  ada.WaitForTown();
  // Throws away a ring of the kind that fills the bag, then gives the backend a moment to answer.
  const auto discard = [&](int slot) {
    ada.Service<session::NetworkClient>().Emit(
        "DeleteItem",
        net::Json::Object(
            {{"InventoryType", Kind::Ring}, {"InventoryId", 3}, {"SlotNumber", slot}}));
    ada.Wait(0.2f);
  };
  discard(1);  // its rebate takes the slot
  EXPECT_EQ(bag.waiting, kept);
  discard(2);
  // Now slot 2 is free: the first waiting item moves in, and just that one, so the rest keep
  // waiting.
  EXPECT_TRUE(ada.Reads("is in your bag now"));
  EXPECT_EQ(bag.Slot(2), kept.front());
  EXPECT_EQ(bag.waiting.size(), kept.size() - 1);
}

}  // namespace
}  // namespace craterwind::test
