/*
 * Pins down the smithy's arithmetic, what its screen shows for a given tray, and how a backend
 * reply is written into the inventory. The first tests call the rate, binding and shelf functions
 * directly on small values. The TrayReadout tests pass trays through Describe with a small price
 * table and compare the texts, costs and canStrike that come back. The SmithyReplies tests build a
 * Json reply, apply it with ForgeUpdate or SmithyUpdate, and look at both the changed inventory
 * and the returned pieces.
 */
#include <limits>

#include <gmock/gmock.h>

#include "items/model/smithy_replies.h"
#include "items/smithy/tray.h"
#include "practice/items/item_payloads.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using net::Json;

// The id and the level are separate: Stone(1, 2) is id 1 at combine level 2. The maximum of 5
// leaves room to grow, so a test about stones that can't must lower it.
Item Stone(int id, int level, int quantity = 1, int slot = 20) {
  return {.TypeClass = Kind::Material,
          .EquipmenId = id,
          .Quantity = quantity,
          .Numb = slot,
          .CombineLvl = level,
          .CombineLvlMax = 5};
}

// Equip is left unset, so this sword lies in the bag at its slot; its level of 2 picks the third
// entry of a price table.
Item Sword(int slot = 3) {
  return {.TypeClass = Kind::Weapon, .EquipmenId = 3, .Quantity = 1, .Numb = slot, .level = 2};
}

TEST(SmithyRules, ForgeRatesHalveByLevelAndGrowFourfoldByStone) {
  struct Case {
    int level;
    std::vector<int> stones;
    float rate;
  };
  // A level 1 stone is worth 50 at piece level 0, each piece level halves that and each stone
  // level multiplies it by four. At level 3, stones 1, 1, 2 and 3 weigh 1 + 1 + 4 + 16 = 22, and
  // 22 * 100 / 16 = 137.5 is held at 100. Stones of level 0 add nothing.
  for (const auto& [level, stones, rate] :
       {Case{0, {1}, 50}, Case{1, {1}, 25}, Case{2, {2}, 50}, Case{3, {1, 1, 2, 3}, 100},
        Case{2, {0, 0}, 0}, Case{4, {1}, 3.125f}, Case{-1, {1}, 100},
        // Levels that a peer chose, at the edge of an int, end at once.
        Case{std::numeric_limits<int>::max(), {std::numeric_limits<int>::max()}, 0},
        Case{0, {std::numeric_limits<int>::max()}, 100}, Case{300, {1}, 0}}) {
    EXPECT_EQ(ForgeRate(true, level, stones), rate) << level;
  }
  // Without a piece the rate is 0, however good the stone.
  EXPECT_EQ(ForgeRate(false, 0, std::array{5}), 0);
  EXPECT_EQ(ForgeExperience(30.5f, 50), 80.5f);
  // 80 + 50 would be 130; experience stops at 100.
  EXPECT_EQ(ForgeExperience(80, 50), 100);
}

TEST(SmithyRules, ElementGemsTakeOnlyTheirPieces) {
  struct Case {
    int gem, element, level;
    float rate;
  };
  // A rate of 0 means the gem does not take: gem 17 works on element 3 but not on element 0, gem
  // 16 on element 2 stops at level 2, and gem 15 has no rate here.
  for (const auto& [gem, element, level, rate] :
       {Case{17, 3, 1, 10}, Case{17, 3, 2, 5}, Case{16, 0, 0, 5}, Case{16, 2, 1, 3},
        Case{17, 0, 0, 0}, Case{16, 2, 2, 0}, Case{15, 0, 0, 0}}) {
    EXPECT_EQ(ElementRate(gem, element, level), rate) << gem << " on " << element << "/" << level;
  }
}

TEST(SmithyRules, OnlyWorkThatBindsATradablePieceAsksFirst) {
  EXPECT_FALSE(BindsPiece(boundToOwner, std::array{tradable}));
  EXPECT_FALSE(BindsPiece(tradable, std::array{tradable}));
  EXPECT_TRUE(BindsPiece(tradable, std::array{tradable, boundToOwner}));
  // A piece whose Bound is 2 becomes bound by the work itself, even with no stones at all.
  EXPECT_TRUE(BindsPiece(2, std::vector<int>{}));
  // Two pieces ask only when their bindings differ, since only then does one of them change.
  EXPECT_FALSE(BindsEither(tradable, tradable));
  EXPECT_TRUE(BindsEither(tradable, boundToOwner));
  EXPECT_FALSE(BindsEither(boundToOwner, boundToOwner));

  // Bound 2 would bind a piece from the bag, but a worn one is not asked about.
  Tray worn{.pieces = {Item{.TypeClass = Kind::Weapon, .Bound = 2, .Equip = 1}}};
  EXPECT_FALSE(AsksFirst(Craft::Forge, worn));
  Tray fusion{.stones = {Stone(1, 1)}};
  EXPECT_FALSE(AsksFirst(Craft::Fusion, fusion));
}

TEST(SmithyRules, TheListOffersOnlyStonesThatAreNotOnTheAnvil) {
  Inventory inventory{.BagSlot = 30};
  for (const auto& [slot, quantity] : {std::pair{5, 2}, std::pair{6, 3}}) {
    Item stack = Stone(1, 1, quantity, slot);
    stack.Function = serves::forge;
    inventory.WriteSlot(slot, stack);
  }
  Tray tray;
  // Two stones lie on the anvil from slot 5 and one from slot 6. The stack of 2 is used up and
  // drops off the list, while the stack of 3 is listed with 2 left.
  tray.stones = {Stone(1, 1, 1, 5), Stone(1, 1, 1, 5), Stone(1, 1, 1, 6)};
  const std::vector<Item> listed = OnShelf(inventory, Craft::Forge, Shelf::Materials, tray);
  ASSERT_EQ(listed.size(), 1U);
  EXPECT_EQ(std::pair(listed[0].Numb, listed[0].Quantity), std::pair(6, 2));
  // Once they burn they are gone from the bag already, and the bag is shown as it is.
  tray.burning = true;
  EXPECT_EQ(OnShelf(inventory, Craft::Forge, Shelf::Materials, tray).size(), 2U);
}

class TrayReadout : public testing::Test {
 protected:
  TrayReadout() {
    // Prices are looked up by level, counting from 0: a piece at level 2 costs 200 to forge.
    config.ForgeLv = {100, 150, 200};
    config.FusionLv = {0, 100, 250};
    config.EnergyLv = {0, 40, 80};
    config.SynLv = {0, 200};
    config.ConvertCost = 1500;
  }
  // The default gold covers the prices used here, so canStrike turns on the tray unless a test
  // passes less.
  Readout Shown(Craft craft, const Tray& tray, int gold = 10000, bool ready = true) {
    return Describe(config, craft, tray, {.gold = gold, .imReady = ready});
  }
  session::SyncedConfig config;
};

TEST_F(TrayReadout, ForgeNeedsAPieceAStoneAndTheGold) {
  EXPECT_EQ(Shown(Craft::Forge, {}).rate, "0%");
  const Tray stonesOnly{.stones = {Stone(1, 1)}};
  EXPECT_EQ(Shown(Craft::Forge, stonesOnly).rate, "0.00%");
  EXPECT_FALSE(Shown(Craft::Forge, stonesOnly).canStrike);

  // A level 2 stone on a level 2 piece gives 4 * 100 / 8 = 50.
  Tray tray{.pieces = {Sword()}, .stones = {Stone(1, 2)}};
  const Readout shown = Shown(Craft::Forge, tray);
  EXPECT_EQ(std::tuple(shown.rate, shown.cost, shown.fromLevel, shown.toLevel, shown.canStrike),
            std::tuple("50.00%", "200", "+2", "+3", true));
  EXPECT_FALSE(Shown(Craft::Forge, tray, 199).canStrike);
  // The forge does not wait for the screen: the block stops the player meanwhile.
  EXPECT_TRUE(Shown(Craft::Forge, tray, 10000, false).canStrike);

  // The 60 already gathered and the 50 from the stone pass 100, so the rate is held there and
  // loses its decimals.
  tray.pieces[0]->levelExp = 60;
  EXPECT_EQ(Shown(Craft::Forge, tray).rate, "100%");
  EXPECT_EQ(Shown(Craft::Forge, tray).progressText, "100.000%");
  tray.pieces[0]->level = 21;  // past the cost table
  EXPECT_EQ(Shown(Craft::Forge, tray).cost, "0");
  EXPECT_FALSE(Shown(Craft::Forge, tray).canStrike);
}

TEST_F(TrayReadout, FusionWantsFourAlikeThatCanStillGrow) {
  Tray tray;
  for (auto& stone : tray.stones) stone = Stone(1, 1);
  EXPECT_EQ(std::pair(Shown(Craft::Fusion, tray).rate, Shown(Craft::Fusion, tray).cost),
            std::pair(std::string("80.00%"), std::string("100")));
  // Stones at their maximum still show the price of their level, but the rate falls to 0 and the
  // strike is refused.
  for (auto& stone : tray.stones) stone->CombineLvl = stone->CombineLvlMax = 2;
  EXPECT_EQ(Shown(Craft::Fusion, tray).cost, "250");
  EXPECT_EQ(Shown(Craft::Fusion, tray).rate, "0.00%");
  EXPECT_FALSE(Shown(Craft::Fusion, tray).canStrike);
  // Same level, different id: the four are no longer alike, so no price is shown.
  tray.stones[3] = Stone(6, 2);
  EXPECT_EQ(Shown(Craft::Fusion, tray).cost, "0");
}

TEST_F(TrayReadout, EvolutionCountsEveryStoneAndNeverDividesByZero) {
  Item weapon{
      .TypeClass = Kind::Weapon, .EquipmenId = 3, .EnergyLvl = 6, .EnergyExp = 40, .EnergyMx = 100};
  // Three stones of 10 each bring 40 to 70 out of 100, and the cost is three times the level 1
  // price of 40.
  Item stones = Stone(11, 1, 3);
  stones.FunctionPer = 10;
  Readout shown = Shown(Craft::Energy, {.pieces = {weapon}, .stones = {stones}});
  EXPECT_EQ(std::tuple(shown.fromLevel, shown.toLevel, shown.progressText, shown.cost),
            std::tuple("VI", "VII", "70/100", "120"));
  EXPECT_FLOAT_EQ(shown.progress, 0.7f);
  weapon.EnergyLvl = 7;
  // With a maximum of 0 the progress must come out as 0, not as a division by it, and both level
  // names are blank.
  weapon.EnergyMx = 0;
  shown = Shown(Craft::Energy, {.pieces = {weapon}});
  EXPECT_EQ(std::tuple(shown.fromLevel, shown.toLevel, shown.progress), std::tuple("", "", 0.0f));
}

TEST_F(TrayReadout, ConvertWantsTwoPiecesOfOneKind) {
  const Item worn{.TypeClass = Kind::Ring, .EquipmenId = 1, .Equip = 1};
  // The same worn ring in both places is no pair; a copy lying in bag slot 7 is.
  EXPECT_FALSE(Shown(Craft::Convert, {.pieces = {worn, worn}}).canStrike);
  Item inBag = worn;
  inBag.Equip = 0;
  inBag.Numb = 7;
  EXPECT_TRUE(Shown(Craft::Convert, {.pieces = {worn, inBag}}).canStrike);
  // Grouped as every other price in the game is.
  EXPECT_EQ(Shown(Craft::Convert, {.pieces = {worn, inBag}}).cost, "1,500");
  EXPECT_FALSE(Shown(Craft::Convert, {.pieces = {worn, inBag}}, 1499).canStrike);
  EXPECT_FALSE(Shown(Craft::Convert, {.pieces = {worn, Sword()}}).canStrike);
}

TEST_F(TrayReadout, SynthesisShowsTheLineThatItsStoneRolls) {
  Item piece = Sword();
  // Each line holds its number, its value and its maximum. Stone 8 picks the third line and stone
  // 6 the first.
  piece.Synthesis = {{1, 12, 40}, {2, 3, 40}, {3, 30, 30}};
  const Readout shown = Shown(Craft::Synthesis, {.pieces = {piece}, .stones = {Stone(8, 3)}});
  EXPECT_EQ(shown.line, "N.DEF: 30/30");
  EXPECT_EQ(shown.lineColor, (Color{0, 155, 255}));
  EXPECT_EQ(SynthesisText(piece, 6), "N.ATK: 12/40");
  // The colour is asked for by stone id alone, so it does not depend on the piece's values.
  EXPECT_EQ(SynthesisColor(6), (Color{255, 255, 255}));
}

class SmithyReplies : public testing::Test {
 protected:
  SmithyReplies() {
    inventory.BagSlot = 30;
    // Each stack starts at 5, so any other quantity shows that a reply wrote to that slot.
    for (int slot = 1; slot <= 4; ++slot) inventory.WriteSlot(slot, Stone(1, 1, 5));
    inventory.worn[Kind::Weapon] = {.TypeClass = Kind::Weapon, .EquipmenId = 2, .Equip = 1};
  }
  static Json Reply(int forger) {
    Json reply = Json::Object({{"Forger", forger}, {"YSuccess", 1}});
    return reply;
  }
  Inventory inventory;
};

TEST_F(SmithyReplies, AForgeRewritesTheWornPieceAndOnlyTheNamedStones) {
  // ESlot 0 points at the worn piece of the kind in ETC, not at a bag slot.
  Json reply = Reply(1).Set("ETC", 1).Set("ESlot", 0);
  Item forged = inventory.worn[Kind::Weapon];
  forged.level = 4;
  practice::WriteItem(reply, forged, "", "");
  for (int holder = 1; holder <= 4; ++holder) {
    // Four stones are written into the reply, but only the first names a slot, 2. The holders with
    // 0 must leave the bag alone, so slot 1 keeps its 5.
    reply.Set(fmt::format("FSlot{}", holder), holder == 1 ? 2 : 0);
    practice::WriteItem(reply, Stone(1, 1, 4), "", fmt::format("Item{}", holder));
  }
  const CraftResult result = ForgeUpdate(inventory, reply);
  EXPECT_EQ(inventory.worn[Kind::Weapon].level, 4);
  EXPECT_EQ(inventory.BagItemDic[2].Quantity, 4);
  EXPECT_EQ(inventory.BagItemDic[1].Quantity, 5);
  ASSERT_EQ(result.pieces.size(), 1U);
  EXPECT_TRUE(result.pieces[0].Worn());
}

TEST_F(SmithyReplies, NumbersThatNameNothingAreSkippedAndTheRestStillApplies) {
  // Kind 17 with slot 0 names no worn piece and is skipped. Kind 99 does not stop the second item,
  // because its bag slot 3 is valid.
  Json reply = Reply(2).Set("ETC1", 17).Set("ESlot1", 0).Set("ETC2", 99).Set("ESlot2", 3);
  practice::WriteItem(reply, Sword(), "", "Item1");
  practice::WriteItem(reply, Stone(1, 1, 2), "", "Item2");
  const std::vector<Item> worn = inventory.worn.pieces;
  const CraftResult result = SmithyUpdate(inventory, reply);
  EXPECT_EQ(inventory.worn.pieces, worn);
  EXPECT_EQ(inventory.BagItemDic[3].Quantity, 2);
  EXPECT_TRUE(result.pieces.empty());

  // Slot -1 is skipped as well, while the sword lands in slot 5 and is reported as a piece.
  reply.Set("ESlot1", -1).Set("ETC2", 1).Set("ESlot2", 5);
  practice::WriteItem(reply, Sword(), "", "Item2");
  EXPECT_EQ(SmithyUpdate(inventory, reply).pieces.size(), 1U);
  EXPECT_EQ(inventory.BagItemDic[5].EquipmenId, 3);
}

TEST_F(SmithyReplies, AReplyThatCannotBeReadChangesNothing) {
  Json reply = Reply(5).Set("ETC1", 1).Set("ESlot1", 1).Set("ETC2", 1).Set("ESlot2", 2);
  practice::WriteItem(reply, Sword(1), "", "Item1");
  practice::WriteItem(reply, Sword(2), "", "Item2");
  // Only the second item is unreadable. Slot 1 must stay untouched all the same, so the whole
  // reply has to be read before anything is written.
  reply.Set("EquipmenIdItem2", "many");
  const auto before = inventory.BagItemDic;
  EXPECT_ANY_THROW(SmithyUpdate(inventory, reply));
  EXPECT_EQ(inventory.BagItemDic, before);
  // A reply without any item keys throws too.
  EXPECT_ANY_THROW(ForgeUpdate(inventory, Reply(9)));
}

}  // namespace
}  // namespace craterwind::items
