/*
 * Checks the item rules against small hand-made inputs: what worn pieces add to a character's
 * stats, which quality, name and shelf an item gets, what it yields as a rebate, and how the
 * inventory takes in backend replies. The stat, rebate and quality tests fill a synced config and
 * an outfit, then compare exact totals. The reply tests change a practice bag, turn it into a
 * reply and hand that to an inventory which already holds an earlier one, so leftovers of the old
 * state would show. Both fixtures are built anew for each test, so changes to them do not carry
 * over.
 */
#include <gmock/gmock.h>

#include "items/model/grades.h"
#include "items/model/inventory.h"
#include "items/model/item_texts.h"
#include "items/model/rebate.h"
#include "items/model/shelves.h"
#include "items/model/stats.h"
#include "items/shop/shop_cache.h"
#include "practice/items/item_payloads.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using enum Stat;
using net::Json;
using testing::ElementsAre;
using testing::IsEmpty;

// Rates that floats hold exactly, so that every total can be checked by hand.
class ItemRules : public testing::Test {
 protected:
  ItemRules() {
    // The tests below read attack from the first entry, defence from the second, hit points from
    // the 400 and `sp` from the 40, which SpValue divides by 10 to give 4.
    config.BaseStat = {100, 20, 0, 0, 0, 0, 0, 0, 400, 40, 0};
    config.AgiStat = 5;
    config.HpStat = 7;
    config.SpValue = 10;
    config.BaseLevel = config.WeaponLevel = config.WeaponQuality = config.ArmorPlus = 0.5f;
    config.ArmorQuality = config.JewelLevel = config.MountLevel = 0.25f;
    config.WeaponAtk = {3, 10, 40};
    config.ArmorType[5] = config.ArmorType[6] = 1;
    config.ArmorStat["1_def"] = 8;
    config.JewelStat["2_agi"] = 64;
    // A decoy: earring 5 must not pick it up merely because its id matches the key.
    config.JewelStat["5_atk"] = 99;
    config.JewelStat["10_atk"] = 11;
    config.MountnStat["3_hp"] = 16;
    config.ElementTwo = 2;
    config.ElementAttri1[1] = 6;  // hit points, which a synthesis line calls 10
    config.ElementValue1[1] = 30;
  }

  // Replaces whatever the kind held, so level, element and synthesis start from their defaults
  // again. The reference points into the outfit: changes made through it count in the next Total.
  Item& Wear(Kind kind, int id) {
    return outfit[kind] = {.TypeClass = kind, .EquipmenId = id, .Quality = 1, .Equip = 1};
  }
  Totals Total(int level = 1, Kind inHand = Kind::Weapon) const {
    return TotalStats(config, level, outfit, inHand);
  }

  session::SyncedConfig config;
  Outfit outfit;
};

// Levels compound from level 1: at level 3 hit points are 400 * 1.5 * 1.5 = 900, and HpStat's 7 is
// added after the growth. The knife is the 3 at the front of WeaponAtk, which an empty LongWeapon
// hand does not get. The mount grows the same way: 16 * 1.25 * 1.25 = 25.
TEST_F(ItemRules, BaseStatsGrowByLevelAndAnEmptyHandHoldsTheKnife) {
  EXPECT_EQ(Total()[Atk], 100 + 3);
  EXPECT_EQ(Total()[Def], 20);
  EXPECT_EQ(Total().sp, 4);
  EXPECT_EQ(Total(3)[Hp], 900 + 7);
  EXPECT_EQ(Total(1, Kind::LongWeapon)[Atk], 100);
  outfit.MountId = 3;
  outfit.MountLevel = 3;
  EXPECT_EQ(Total()[Hp], 407 + 25);
}

// Only the weapon in hand adds attack: long weapon 2 takes WeaponAtk[2], so 100 + 40 = 140.
// Synthesis lines count from both weapons in either case. Two lines of one code add up, 4 + 1 = 5
// defence, and the unknown code 99 adds nothing.
TEST_F(ItemRules, OneWeaponGivesItsStatsButBothTheirSynthesis) {
  Item& bow = Wear(Kind::Weapon, 1);
  bow.EnergyLvl = 2;
  bow.level = 2;
  bow.Synthesis = {{.code = 10, .value = 6}, {.code = 99, .value = 500}};
  Wear(Kind::LongWeapon, 2).Synthesis = {{.code = 3, .value = 4}, {.code = 3, .value = 1}};
  for (const auto& [inHand, attack] : {std::pair{Kind::Weapon, 145}, {Kind::LongWeapon, 140}}) {
    EXPECT_EQ(Total(1, inHand)[Atk], attack);
    EXPECT_EQ(Total(1, inHand)[Hp], 407 + 6);
    EXPECT_EQ(Total(1, inHand)[Def], 20 + 5);
  }
}

// Quality 3 is two steps above 1: 8 * 1.25 * 1.25 = 12.5, of which 12 counts. Once both pieces
// have id 5, ArmorPlus adds half to each: 12.5 * 1.5 = 18.75, counted as 18, and 8 * 1.5 = 12.
TEST_F(ItemRules, AMatchingHelmetAndArmourBothGain) {
  Wear(Kind::Helmet, 5).Quality = 3;
  Wear(Kind::Armour, 6);
  EXPECT_EQ(Total()[Def], 20 + 12 + 8);
  Wear(Kind::Armour, 5);
  EXPECT_EQ(Total()[Def], 20 + 18 + 12);
}

// A jewel grows once for each level, with no level free: 64 * 1.25^3 = 125. Stats of the ring that
// have no config entry are still listed, as 0. The wedding ring has id 2 as well, yet reads the
// "10_atk" entry instead of the ring's "2_agi".
TEST_F(ItemRules, AJewelsIdPicksItsStats) {
  Item& ring = Wear(Kind::Ring, 2);
  ring.level = 3;
  EXPECT_THAT(PieceStats(config, ring),
              ElementsAre(Bonus{Agi, 125}, Bonus{Crt, 0}, Bonus{Luck, 0}, Bonus{Hp, 0}));
  EXPECT_THAT(PieceStats(config, Wear(Kind::Earring, 5)), IsEmpty());
  Wear(Kind::WeddingRing, 2);
  EXPECT_EQ(Total()[Atk], 103 + 11);
}

TEST_F(ItemRules, AnElementCountsOnlyWhileItsPartnerWearsTheSame) {
  Item& weapon = Wear(Kind::Weapon, 1);
  weapon.Element = weapon.ElementLevel = 2;
  weapon.level = 1;
  EXPECT_EQ(Total()[Hp], 407);
  Wear(Kind::Helmet, 5).Element = 2;
  EXPECT_EQ(Total()[Hp], 407 + 90);
  // A match does not work both ways: the helmet switches the weapon's element on while its own
  // stays off.
  EXPECT_FALSE(outfit.ElementActivated(Kind::Helmet));
  // Clears the slot in the outfit itself, since `weapon` is a reference to it. The helmet left
  // alone then gives no hit points.
  weapon = {};
  EXPECT_EQ(Total()[Hp], 407);
}

// The pieces stay on as the loop goes through the kinds, so Total then meets a full outfit of wild
// numbers at a wild level. A loop that ran once per level or quality would take two billion turns
// here.
TEST_F(ItemRules, WildNumbersGiveNothingAndDoNotStall) {
  for (const int wild : {-5, 2'000'000'000}) {
    for (int kind = 1; kind <= lastClass; ++kind) {
      Item& piece = Wear(static_cast<Kind>(kind), wild);
      piece.level = piece.Quality = piece.EnergyLvl = piece.EnergyExp = wild;
      EXPECT_EQ(ItemName(piece), "");
      EXPECT_GE(RebateFor(config, piece).stones.Quantity, 0);
    }
    EXPECT_NO_THROW(Total(wild));
  }
}

// Food pays gold per unit, 5 * 25 = 125. The egg's 3 stones are not RebateQuality[3], which is 4.
// The sword adds that 4, RebateLevel[6] = 20 and 2 for its EnergyExp of 29, and its stones are
// tradable as it is.
TEST_F(ItemRules, RebatesGoByKind) {
  config.RebateGold[2] = 25;
  config.RebateQuality = {0, 1, 3, 4};
  config.RebateLevel[6] = 20;
  EXPECT_EQ(RebateFor(config, {.TypeClass = Kind::MountFood, .Quantity = 5, .Quality = 2}).gold,
            125);
  const Item egg = RebateFor(config, {.TypeClass = Kind::Egg, .Quality = 3}).stones;
  EXPECT_EQ(std::pair(egg.EquipmenId, egg.Quantity), std::pair(5, 3));
  const Item sword{
      .TypeClass = Kind::Weapon, .Quality = 3, .Bound = tradable, .level = 6, .EnergyExp = 29};
  const Item stones = RebateFor(config, sword).stones;
  EXPECT_EQ(std::tuple(stones.EquipmenId, stones.Quantity, stones.Bound),
            std::tuple(11, 4 + 20 + 2, tradable));
}

TEST_F(ItemRules, EachScreenSharesQualitiesBetweenItsOwnKinds) {
  config.Quality["quality_4_2"] = "3";
  config.Quality["quality_5_2"] = "4";
  config.Quality["quality_2_7"] = "2";
  config.Quality["quality_1_3"] = "5";
  config.Quality["quality_8_3"] = "1";
  struct Case {
    Kind kind;
    int id, inBag, onLoot, inProfile;
  };
  // The loot screen draws a find without an entry in the commonest grade's frame.
  constexpr int none = defaultQuality;
  // Hair and kind 10 borrow the "quality_4_2" entry in the bag only. A long weapon borrows
  // "quality_1_3" in the bag and on loot, while the profile reads "quality_8_3". Without an entry,
  // bag and profile give 0.
  for (const auto& [kind, id, inBag, onLoot, inProfile] : {
           Case{Kind::Hair, 2, 3, none, 0},
           {static_cast<Kind>(10), 2, 3, none, 0},
           {Kind::Earring, 2, 4, 4, 4},
           {Kind::Armour, 7, 2, 2, 2},
           {Kind::LongWeapon, 3, 5, 5, 1},
           {Kind::Ring, 9, 0, none, 0},  // no entry at all
       }) {
    SCOPED_TRACE(Number(kind));
    EXPECT_EQ(CatalogueItem(config, kind, id).Quality, inBag);
    EXPECT_EQ(LootItem(config, kind, id).Quality, onLoot);
    EXPECT_EQ(ItemQuality(config, kind, id, quality::Profile), inProfile);
  }
}

// Text that is no number counts as missing and gives the caller's default, but a synced "0" is a
// real value and must not be replaced by it.
TEST_F(ItemRules, AQualityThatIsNotSyncedTakesTheScreensDefault) {
  config.Quality["quality_5_1"] = "rare";
  EXPECT_EQ(ItemQuality(config, Kind::Ring, 1, quality::OwnKind, 4), 4);
  EXPECT_EQ(ItemQuality(config, Kind::Ring, 2, quality::OwnKind, 4), 4);
  config.Quality["quality_5_2"] = "0";
  EXPECT_EQ(ItemQuality(config, Kind::Ring, 2, quality::OwnKind, 4), 0);
}

// Level 3 ends tier 1 and level 4 opens tier 2; past 20 the tier falls back to 0. An evolution
// past 6 shows the weapon's own quality, here 2.
TEST(Grades, BandsEndWhereTheNextBegins) {
  for (const auto& [level, tier] : {std::pair{0, 0}, {3, 1}, {4, 2}, {19, 5}, {20, 6}, {21, 0}}) {
    EXPECT_EQ(ItemTier(level), tier) << level;
  }
  for (const auto& [evolution, quality] : {std::pair{0, 1}, {2, 1}, {4, 3}, {6, 5}, {7, 2}}) {
    EXPECT_EQ(ShownQuality({.TypeClass = Kind::LongWeapon, .Quality = 2, .EnergyLvl = evolution}),
              quality);
  }
  EXPECT_EQ(EvolutionMark(7).text, "I");
  EXPECT_EQ(ItemName({.TypeClass = Kind::Chest, .EquipmenId = 10}), "Queen Treasure");
  EXPECT_EQ(ItemName({.TypeClass = Kind::Chest, .EquipmenId = 16}), "");
}

// As the backend rules: only helmets and armour are cut for one figure, and the shop's rows say
// which; what it does not sell goes by its mark. Without the page that would tell, nobody knows.
TEST(ShopCache, TellsWhatIsCutForTheOtherFigure) {
  ShopCache shop;
  shop.Keep({.DataType = static_cast<int>(ShopPage::Armour),
             .rows = {{.IGender = forBothGenders, .IType = Kind::Armour, .IId = 33},
                      {.IGender = 2, .IType = Kind::Armour, .IId = 22}}});
  constexpr int male = 1;
  // A mark of 0 or of the player's own figure gives false even for armour 22, whose row says 2.
  // With mark 2, a row for both genders overrules the mark, and armour 31, which has no row, goes
  // by it. The helmet page was not kept, so the answer is empty, which callers must tell apart
  // from false.
  const struct {
    Kind kind;
    int id, mark;
    std::optional<bool> cut;
  } cases[] = {
      {Kind::Ring, 2, 2, false},           {Kind::Armour, 22, 0, false},
      {Kind::Armour, 22, male, false},     {Kind::Armour, 33, 2, false},
      {Kind::Armour, 22, 2, true},         {Kind::Armour, 31, 2, true},
      {Kind::Helmet, 22, 2, std::nullopt},
  };
  for (const auto& [kind, id, mark, cut] : cases) {
    const Item piece{.TypeClass = kind, .EquipmenId = id, .Gender = mark};
    EXPECT_EQ(shop.CutForOtherFigure(piece, male), cut) << Number(kind) << " " << id;
  }
}

// The view decides as much as the item does: the same stone lies among the materials in one view
// and in the bag in another.
TEST(Shelves, EachViewListsWhatItCanUse) {
  const Item ring{.TypeClass = Kind::Ring};
  const Item energyStone{.TypeClass = Kind::Material, .Function = 3, .CanCombine = 1};
  EXPECT_EQ(ShelfOf(ring, View::Forge), Shelf::Equipment);
  EXPECT_EQ(ShelfOf(ring, View::Energy), Shelf::None);
  EXPECT_EQ(ShelfOf(energyStone, View::Energy), Shelf::Materials);
  EXPECT_EQ(ShelfOf(energyStone, View::Fusion), Shelf::Bag);
  EXPECT_EQ(ShelfOf({.TypeClass = Kind::Chest}, View::Inventory, BagTab::Materials), Shelf::None);
}

class Replies : public testing::Test {
 protected:
  Replies() {
    bag.slots = {{.TypeClass = Kind::Chest, .EquipmenId = 1, .Quantity = 2}, {}};
    bag.worn[Kind::Cape] = {.TypeClass = Kind::Cape, .EquipmenId = 4, .Equip = 1};
    inventory.UpdateInventory(Full());
  }
  // Built from the bag as it is now, so a test changes `bag` first and calls this after. Slots
  // count from 1 in replies: `bag.slots[1]` arrives as BagItemDic.at(2).
  Json Full() const { return practice::FullInventory(character, bag, 0); }

  practice::Character character;
  practice::Bag bag;
  Inventory inventory;
};

TEST_F(Replies, AnInactiveClassKeepsItsPiece) {
  inventory.UpdateInventory(Full().Set("C_4", Json::Object({{"Activated", 0}})));
  EXPECT_EQ(inventory.worn[Kind::Cape].EquipmenId, 4);
}

TEST_F(Replies, EveryFieldSurvivesTheSaveAndTheWire) {
  Item& stone = bag.slots[1] = {Kind::Material, 2, 3, 4, tradable, 2};
  stone.Numb = 2;
  stone.levelExp = stone.FunctionPer = 12.5f;
  stone.Function = stone.CanCombine = stone.CombineLvl = stone.CombineLvlMax = 1;
  stone.Synthesis = {{1, 2, 3}, {}, {}, {}, {11, 5, 6}};
  // A copy is needed because the next line replaces the whole bag, and `stone` refers into the old
  // one.
  const Item sent = stone;
  bag = net::FromJson<practice::Bag>(*Json::Parse(Json(bag).Dump()));
  inventory.UpdateInventory(Full());
  EXPECT_EQ(inventory.BagItemDic.at(2), sent);
  EXPECT_TRUE(inventory.worn[Kind::Cape].Worn());
}

// The bag draws dyed hair and a dyed cape in their colours, whichever reply brought them there; a
// backend that sends no colour for a slot leaves it undyed.
TEST_F(Replies, ADyedPieceKeepsItsColourInTheBag) {
  const Item hair{.TypeClass = Kind::Hair, .EquipmenId = 3, .Quantity = 1, .ItemId = 7};
  bag.slots[1] = hair;
  inventory.UpdateInventory(Full());
  EXPECT_EQ(inventory.BagItemDic.at(2).ItemId, 7);

  Json unequipped = Json::Object({{"Slot", 1}});
  practice::WriteItem(unequipped, {.TypeClass = Kind::Cape, .EquipmenId = 4, .ItemId = 5}, "", "");
  inventory.UpdateUnEquip(unequipped.Set("TypeClass", Number(Kind::Cape)));
  EXPECT_EQ(inventory.BagItemDic.at(1).ItemId, 5);

  // Slot 0 stands for no second slot, so only slot 2 is rewritten.
  inventory.UpdateDelete(practice::TwoSlots(bag, 2, 0));
  EXPECT_EQ(inventory.BagItemDic.at(2).ItemId, 7);

  const Json full = Full();
  // Copies the reply without one key. The inventory still holds colour 7 for that slot, so the 0
  // shows that a missing colour resets it.
  Json plain = Json::Object();
  for (std::size_t i = 0; i < full.Keys().size(); ++i) {
    if (full.Keys()[i] != "Slot2_ItemId") plain.Set(full.Keys()[i], full.Items()[i]);
  }
  inventory.UpdateInventory(plain);
  EXPECT_EQ(inventory.BagItemDic.at(2).ItemId, 0);
}

TEST_F(Replies, ASynthesisLineThatIsNoNumberIsEmpty) {
  inventory.UpdateInventory(Full()
                                .Set("Slot1_Synthesis1", "NONE")
                                .Set("Slot1_Synthesis2", "")
                                .Set("Slot1_Synthesis3", "7"));
  EXPECT_THAT(inventory.BagItemDic.at(1).Synthesis,
              ElementsAre(SynthesisLine{}, SynthesisLine{}, SynthesisLine{.code = 7},
                          SynthesisLine{}, SynthesisLine{}));
}

TEST_F(Replies, ABrokenOneChangesNothing) {
  const auto before = inventory.BagItemDic;
  // Makes the replies differ from what the inventory holds, so one applied in part would show. In
  // the second, slot 1 is valid and slot 2 is not: both must be read before either is written.
  bag.slots[0].Quantity = 9;
  EXPECT_ANY_THROW(inventory.UpdateInventory(Full().Set("BagSlot", 2'000'000'000)));
  EXPECT_ANY_THROW(inventory.UpdateDelete(practice::TwoSlots(bag, 1, 2).Set("EquipmenIdBag2", "")));
  EXPECT_ANY_THROW(inventory.UpdateChest(practice::TwoSlots(bag, 1, 2)));
  EXPECT_EQ(inventory.BagItemDic, before);
}

TEST_F(Replies, ANumberThatIsNoClassWritesOnlyTheSlot) {
  Json reply = Json::Object({{"Slot", 2}});
  practice::WriteItem(reply, {.TypeClass = Kind::Material, .EquipmenId = 1}, "", "");
  inventory.UpdateUnEquip(reply);
  // The chest in slot 1 and the material now in slot 2.
  EXPECT_EQ(inventory.Contents().size(), 2);
}

TEST_F(Replies, ARewardInSlotZeroIsShownButNotListed) {
  Json reply = practice::TwoSlots(bag, 1, 0).Set("Qty", 3).Set("EquipmenIdBag2", 7);
  const Item reward = inventory.UpdateChest(reply);
  EXPECT_EQ(std::pair(reward.EquipmenId, reward.Quantity), std::pair(7, 3));
  EXPECT_EQ(inventory.Contents().size(), 1);
}

}  // namespace
}  // namespace craterwind::items
