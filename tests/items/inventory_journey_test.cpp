#include <functional>
#include <numeric>
#include <string_view>
#include <tuple>

#include <gmock/gmock.h>

#include "avatar/look.h"
#include "engine/draw/sprite.h"
#include "items/inventory/equipment_manager.h"
#include "items/model/bag_upgrade.h"
#include "items/model/rebate.h"
#include "items/stable/mount_manager.h"
#include "practice/items/items.h"
#include "practice/social/social_world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/wallet.h"
#include "tests/items/food_tray.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::EquipmentSlot;
using items::Kind;
using testing::HasSubstr;

// Things from the starter kit.
struct Thing {
  Kind kind;
  int id;
};
constexpr Thing sword{Kind::Weapon, 3};
constexpr Thing tradableHammer{Kind::Weapon, 7};
constexpr Thing helmet{Kind::Helmet, 33};
constexpr Thing armour{Kind::Armour, 33};
constexpr Thing ring{Kind::Ring, 1};
constexpr Thing egg{Kind::Egg, 1};
constexpr Thing chests{Kind::Chest, 1};
constexpr Thing lastChest{Kind::Chest, 12};
constexpr Thing fish{Kind::MountFood, 1};

class InventoryJourney : public testing::Test {
 protected:
  explicit InventoryJourney(const std::function<void(practice::Character&)>& prepare = {},
                            net::Transport transport = net::Transport::Memory)
      : game(transport), ada(game.NewPlayer("Adaline", prepare)) {}

  void Open() {
    ada.Tap("openInventory");
    ada.Wait(0.2f);
  }
  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  EquipmentSlot* InBag(Thing thing) {
    for (auto* slot : ada.Find("BagTransform").GetObject().FindAllBelow<EquipmentSlot>()) {
      const items::Item& item = slot->GetItem();
      if (slot->Shown() && item.TypeClass == thing.kind && item.EquipmenId == thing.id) return slot;
    }
    return nullptr;
  }
  void Tap(Thing thing, int times = 1) {
    const Ref<EquipmentSlot> slot = InBag(thing);
    while (times-- > 0) ada.Tap(slot->GetObject().Get<ui::Widget>());
    ada.Wait(0.3f);
  }
  void DoubleTap(std::string_view holder) {
    ada.Tap(holder);
    Tap(holder);
  }

  practice::Items& Stock() { return game.Backend().Get<practice::Items>(); }
  practice::Bag& Bag() { return Stock().BagOf(ada.Character()); }
  void FillBag() {
    while (Bag().Add(Stock().Make(Kind::Ring, 3)) > 0) {
    }
  }
  // The screen shows what the backend would send into a battle.
  void ExpectBattleStats(int weapon = 0) {
    const auto stats = Stock().BuildFighter(ada.Character()).stats.at(weapon);
    EXPECT_THAT(ada.Texts(),
                testing::IsSupersetOf(
                    {fmt::format("N.Atk: {}", stats.atk), fmt::format("N.Def: {}", stats.def),
                     fmt::format("Hp: {}", stats.hp), fmt::format("Sp: {}", stats.sp)}));
  }
  avatar::Look Posed() {
    return ada.Find("CharacterEquip").GetObject().FindAllBelow<avatar::PlayerData>().at(0)->look;
  }
  avatar::CharManager& AdaAsSeenBy(Client& viewer) {
    const Ref<Object> avatar = viewer.GetRuntime().GetWorld().FindRoot(ada.Character().Cid());
    return avatar->Get<avatar::CharManager>();
  }

  Journey game;
  Client& ada;
};

TEST_F(InventoryJourney, EquippingChangesStatsAndFigureForEveryone) {
  Client& bob = game.NewPlayer("Bobbins");
  Open();
  ada.Shot("items/inventory");
  ExpectBattleStats();
  const int attack = Stock().BuildFighter(ada.Character()).stats[0].atk;

  Tap(sword);
  EXPECT_EQ(ada.TextOf("ItemNametxt"), "Sheild And Sword");
  EXPECT_TRUE(ada.Reads("N.Atk: 104"));  // 60, at evolution II and forged twice
  EXPECT_TRUE(ada.Reads("Required Same Element With Helmit Equipment"));
  ada.Shot("items/card_weapon");
  Tap("weaponSkillPos");
  ada.Shot("items/card_skill");
  Tap("EquipBtn");
  Tap(helmet, 2);
  Tap(armour, 2);
  Tap("HideCupTog");
  Tap("HideCapeTog");
  ada.Shot("items/inventory_equipped");
  ExpectBattleStats();
  EXPECT_GT(Stock().BuildFighter(ada.Character()).stats[0].atk, attack);
  for (const avatar::Look& look :
       {Posed(), AdaAsSeenBy(ada).playerData->look, AdaAsSeenBy(bob).playerData->look}) {
    EXPECT_EQ(std::tuple(look.GunId, look.WeaponEnergyLevel, look.CupId, look.CharacterId),
              std::tuple(3, 2, 33, 33));
    EXPECT_EQ(std::pair(look.HideCup, look.HideCape), std::pair(0, 1));
  }

  Tap("WeaponPos");
  EXPECT_TRUE(ada.Reads("[Activated]"));
  EXPECT_FALSE(ada.Shows("DeleteBtn"));
  Tap("UnEquipBtn");
  EXPECT_NE(InBag(sword), nullptr);
  EXPECT_EQ(AdaAsSeenBy(bob).playerData->look.GunId, 0);
  ExpectBattleStats();

  Tap("switchBtn");
  EXPECT_EQ(Posed().GunId, 1);
  ExpectBattleStats(1);

  for (const char* holder : {"HelmitPos", "ArmorPos", "CapaPos", "HairPos", "EyePos", "LongPos"}) {
    DoubleTap(holder);
  }
  ada.Shot("items/inventory_bare");
  ExpectBattleStats(1);
}

TEST_F(InventoryJourney, ATradableItemAsksBeforeItBinds) {
  Open();
  Tap(tradableHammer, 2);
  ada.Shot("items/confirm_equip");
  Tap("cancelEquipBtn");
  EXPECT_NE(InBag(tradableHammer), nullptr);
  Tap(tradableHammer, 2);
  Tap("confirmEquipBtn");
  EXPECT_EQ(ada.Character().look.gunId, 7);
  EXPECT_EQ(Bag().worn[Kind::Weapon].Bound, items::boundToOwner);
}

TEST_F(InventoryJourney, ChestsOpenAndEggsHatch) {
  Client& bob = game.NewPlayer("Bobbins");
  Open();
  Tap(chests);
  ada.Shot("items/card_chest");
  Tap("OpenChestBtn");
  ada.Wait(0.3f);
  ada.Shot("items/chest_reward");
  Tap("closeChestBtn");
  EXPECT_EQ(ada.Find<EquipmentSlot>("EquipmentPos").GetItem().Quantity, 2);
  Tap(lastChest);
  Tap("OpenChestBtn");
  Tap("closeChestBtn");
  EXPECT_FALSE(ada.Shows("WholeItem"));
  EXPECT_EQ(InBag(lastChest), nullptr);

  // The stable presents the new mount.
  Tap(egg);
  Tap("OpenEggBtn");
  ada.Wait(1.6f);
  EXPECT_TRUE(ada.Shows("MountPanel"));
  EXPECT_EQ(ada.TextOf("DetailName"), "Emerald Dragon");
  EXPECT_TRUE(ada.Shows("MountRestBtn"));
  ada.Shot("items/hatched_in_stable");
  // A meal there shows in the bag beneath: four of the five fish, too few for a level.
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("amount/minusBtn");
  Tap("FeedBtnEmit");
  Tap("closeMountBtn");
  ASSERT_NE(InBag(fish), nullptr);
  EXPECT_EQ(InBag(fish)->GetItem().Quantity, 1);
  EXPECT_EQ(InBag(egg), nullptr);
  EXPECT_EQ(AdaAsSeenBy(ada).Rig().mountId, 3);
  EXPECT_EQ(AdaAsSeenBy(bob).Rig().mountId, 3);
  ExpectBattleStats();
}

TEST_F(InventoryJourney, DeletingPaysTheRebateThatWasShown) {
  Open();
  const int coins = ada.Character().wallet.coin;
  Tap(fish);
  Tap("DeleteBtn");
  EXPECT_EQ(ada.TextOf("goldTxt"), "125");
  Tap("confirmDeleteBtn");
  EXPECT_EQ(InBag(fish), nullptr);
  EXPECT_EQ(ada.Service<session::Wallet>().Manager_Coin, coins + 125);

  Tap(sword);
  Tap("DeleteBtn");
  ada.Shot("items/confirm_delete");
  const items::Item shown = ada.Find<EquipmentSlot>("iconData").GetItem();
  Tap("confirmDeleteBtn");
  const Ref<EquipmentSlot> stones = InBag({shown.TypeClass, shown.EquipmenId});
  EXPECT_EQ(stones->GetItem().Quantity, shown.Quantity);
}

TEST_F(InventoryJourney, ARebateThatTheWalletCannotTakeKeepsTheItem) {
  Open();
  ada.Character().wallet.coin = practice::mostInWallet - 100;
  Tap(fish);
  Tap("DeleteBtn");
  Tap("confirmDeleteBtn");
  EXPECT_TRUE(ada.Reads("Your wallet is full"));
  EXPECT_NE(InBag(fish), nullptr);
  EXPECT_EQ(ada.Character().wallet.coin, practice::mostInWallet - 100);
}

// A weapon evolved to the top pays back more energy stones than a stack holds.
TEST_F(InventoryJourney, ABigRebateComesInWholeStacksOrNotAtAll) {
  items::Item weapon = Stock().Make(Kind::Weapon, 5);
  weapon.EnergyLvl = avatar::lastEvolution;
  weapon.EnergyExp = 24'300;
  weapon.level = 20;
  const items::Rebate rebate = items::RebateFor(Stock().Config(), weapon);
  ASSERT_GT(rebate.stones.Quantity, 2 * practice::Bag::mostInStack);
  const auto stonesInBag = [&] {
    std::vector<int> stacks;
    for (const items::Item& item : Bag().slots) {
      if (item.TypeClass == rebate.stones.TypeClass && item.EquipmenId == rebate.stones.EquipmenId)
        stacks.push_back(item.Quantity);
    }
    return stacks;
  };
  const auto deleteIt = [&](int slot) {
    ada.Service<session::NetworkClient>().Emit(
        "DeleteItem", items::DeleteDataItem{Kind::Weapon, weapon.EquipmenId, slot});
    ada.Wait(0.2f);
  };
  Open();

  // No room for all of it: the weapon stays, and nothing is paid.
  const int full = Bag().Add(weapon);
  FillBag();
  const std::string before = net::Json(Bag()).Dump();
  deleteIt(full);
  EXPECT_TRUE(ada.Reads("Bag Is Full!"));
  EXPECT_EQ(net::Json(Bag()).Dump(), before);
  ada.Wait(1);

  for (int slot = 1; slot <= Bag().Size(); ++slot) {
    if (slot != full && Bag().Slot(slot).TypeClass == Kind::Ring) Bag().Slot(slot) = {};
  }
  deleteIt(full);
  const std::vector<int> stacks = stonesInBag();
  EXPECT_EQ(std::accumulate(stacks.begin(), stacks.end(), 0), rebate.stones.Quantity);
  EXPECT_THAT(stacks, testing::Each(testing::Le(practice::Bag::mostInStack)));
  // The screen shows every stack.
  int shown = 0;
  for (auto* slot : ada.Find("BagTransform").GetObject().FindAllBelow<EquipmentSlot>()) {
    const items::Item& item = slot->GetItem();
    if (slot->Shown() && item.TypeClass == rebate.stones.TypeClass &&
        item.EquipmenId == rebate.stones.EquipmenId) {
      shown += item.Quantity;
    }
  }
  EXPECT_EQ(shown, rebate.stones.Quantity);
}

TEST_F(InventoryJourney, AFullBagRefusesUntilItIsEnlarged) {
  FillBag();
  Open();
  Tap("Fashion");
  EXPECT_EQ(InBag(ring), nullptr);
  EXPECT_EQ(ada.TextOf("BagSlotTxt"), "30 / 30");
  Tap("All");
  DoubleTap("CapaPos");
  EXPECT_TRUE(ada.Reads("Bag Is Full!"));
  ada.Shot("items/bag_full");
  ada.Wait(1);
  Bag().Slot(InBag({Kind::Material, 1})->GetItem().Numb).Quantity = practice::Bag::mostInStack;
  Bag().Slot(InBag({Kind::Material, 6})->GetItem().Numb).Quantity = practice::Bag::mostInStack;
  Tap(chests);
  Tap("OpenChestBtn");
  EXPECT_TRUE(ada.Reads("Bag Is Full!"));
  EXPECT_EQ(Bag().Slot(InBag(chests)->GetItem().Numb).Quantity, 3);
  Tap("closeCardBtn");
  ada.Wait(1);

  ada.Character().wallet.gem = 100;
  Tap("upgradeBagBtn");
  EXPECT_TRUE(ada.Reads("Add 10 slots for"));
  ada.Shot("items/enlarge_bag");
  Tap("confirmUpgradeBtn");
  DoubleTap("CapaPos");
  EXPECT_EQ(ada.TextOf("BagSlotTxt"), "31 / 40");
  Tap("upgradeBagBtn");
  Tap("confirmUpgradeBtn");
  EXPECT_TRUE(ada.Reads("Insufficient Funds!"));
}

// A drop shows the colour that the piece takes; colour 0 dyes nothing and shows the piece's own.
TEST_F(InventoryJourney, HairAndCapeTakeTheColourOfTheDropThatOthersSee) {
  struct Dyed {
    const char* holder;
    int color;
    int avatar::Look::* shown;
    int practice::Look::* kept;
    std::array<const char*, 2> parts;
  };
  Client& bob = game.NewPlayer("Bobbins");
  Open();
  const auto drawn = [&](const Dyed& dyed) {
    const auto* figure =
        ada.Find("CharacterEquip").GetObject().FindAllBelow<avatar::PlayerData>().at(0);
    std::string pictures;
    for (const char* part : dyed.parts) {
      pictures += figure->GetObject().Part<Sprite>(part).PictureName();
    }
    return pictures;
  };
  for (const auto& dyed : {Dyed{"HairPos",
                                7,
                                &avatar::Look::Hair_ItemId,
                                &practice::Look::hairColor,
                                {"hairFront", "hairBack"}},
                           Dyed{"CapaPos",
                                5,
                                &avatar::Look::Capa_ItemId,
                                &practice::Look::capaColor,
                                {"cape", "wings"}},
                           Dyed{"HairPos",
                                0,
                                &avatar::Look::Hair_ItemId,
                                &practice::Look::hairColor,
                                {"hairFront", "hairBack"}}}) {
    Tap(dyed.holder);
    Tap("ColorBtn");
    const std::string button = fmt::format("color{}", dyed.color);
    const std::string drop = ada.Find(button).GetObject().Part<ui::Image>("drop").PictureName();
    Tap(button);
    ada.Shot(fmt::format("items/colours_{}{}", dyed.holder, dyed.color));
    EXPECT_EQ(Posed().*dyed.shown, dyed.color) << dyed.holder;
    EXPECT_EQ(AdaAsSeenBy(bob).playerData->look.*dyed.shown, dyed.color) << dyed.holder;
    EXPECT_EQ(ada.Character().look.*dyed.kept, dyed.color) << dyed.holder;
    EXPECT_THAT(drawn(dyed), HasSubstr(drop.substr(drop.find('#')))) << drop;
    Tap("colorDoneBtn");
  }
}

TEST_F(InventoryJourney, EscapeClosesOneThingAtATime) {
  Open();
  Tap(ring);
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("WholeItem"));
  Tap(ring);
  Tap("closeInventoryBtn");
  EXPECT_FALSE(ada.Shows("WholeItem"));
}

TEST_F(InventoryJourney, DialogsGoWithTheInventoryWhoeverClosesIt) {
  Open();
  Tap(tradableHammer, 2);
  ASSERT_TRUE(ada.Shows("confirmEquipBtn"));
  ada.Find("InventoryPanel").Hide();
  EXPECT_FALSE(ada.Shows("confirmEquipBtn"));
}

TEST_F(InventoryJourney, ACardOffersNothingForAnItemOfTheShop) {
  Open();
  auto& card =
      ada.GetRuntime().GetWorld().FindByTag("ItemDetail")->Get<items::ItemsDetailManager>();
  for (const Thing thing : {chests, egg, sword}) {
    card.LoadStart(Stock().Make(thing.kind, thing.id), {.isInShop = true});
    ASSERT_TRUE(ada.Shows("WholeItem"));
    for (const char* button : {"OpenChestBtn", "OpenEggBtn", "EquipBtn", "DeleteBtn"}) {
      EXPECT_FALSE(ada.Shows(button)) << button;
    }
  }
}

// Numbers that no table has, as a peer or a broken backend might send them.
TEST_F(InventoryJourney, ACardOfUnknownNumbersShowsNoNameAndNoGrade) {
  Open();
  auto& card =
      ada.GetRuntime().GetWorld().FindByTag("ItemDetail")->Get<items::ItemsDetailManager>();
  for (const int wild : {-3, 2'000'000'000}) {
    for (int kind = 0; kind <= 22; ++kind) {
      card.LoadStart({.TypeClass = static_cast<Kind>(kind),
                      .EquipmenId = wild,
                      .Quantity = wild,
                      .Quality = wild,
                      .level = wild,
                      .EnergyLvl = wild,
                      .Element = wild,
                      .ElementLevel = wild,
                      .Synthesis = {{.code = wild, .value = wild, .max = wild}}});
      ada.Wait(0.05f);
      EXPECT_EQ(ada.TextOf("ItemNametxt"), "") << kind;
      EXPECT_FALSE(ada.Shows("elementObjPanel")) << kind;
      if (!items::IsWeapon(static_cast<Kind>(kind))) {
        EXPECT_FALSE(ada.Shows("QualityPos")) << kind;
      }
    }
  }
  // Two weapon ids are drawn but were never given a name or a skill.
  card.LoadStart({.TypeClass = Kind::Weapon, .EquipmenId = 9});
  ada.Wait(0.05f);
  EXPECT_FALSE(ada.Shows("SkillPanel"));
}

// Empty synthesis lines make no rows: a piece without any says so once.
TEST_F(InventoryJourney, APieceShowsOnlyItsSynthesisLines) {
  Open();
  auto& card =
      ada.GetRuntime().GetWorld().FindByTag("ItemDetail")->Get<items::ItemsDetailManager>();
  for (const auto& [lines, rows] :
       {std::pair{std::vector<items::SynthesisLine>{}, 0},
        {std::vector<items::SynthesisLine>(5), 0},
        {std::vector<items::SynthesisLine>{{1, 24, 40}, {}, {8, 9, 30}, {}, {}}, 2}}) {
    card.LoadStart({.TypeClass = Kind::Armour, .EquipmenId = 3, .Synthesis = lines});
    ada.Wait(0.05f);
    EXPECT_FALSE(ada.Reads("NONE"));
    EXPECT_EQ(ada.Shows("NoSyn"), rows == 0);
    if (rows > 0) {
      EXPECT_EQ(ada.Find("SynPanel").GetObject().Children().size(), rows);
    }
  }
}

TEST_F(InventoryJourney, ReloadsForASmithyTabAddNoSockets) {
  Open();
  for (int reload = 0; reload < 2; ++reload) {
    ada.Service<session::NetworkClient>().Emit("UpdateInventory", items::Smithyj{3});
    ada.Wait(0.2f);
  }
  EXPECT_EQ(std::ssize(ada.Find("BagTransform").ShownChildren()), Bag().Size());
}

TEST_F(InventoryJourney, EveryRefusalLiftsTheBlockAndSaysWhy) {
  Open();
  for (const auto& [event, text] : {std::pair{"NoBag", "Bag is Full!"},
                                    {"FullEvolution", "Maximum Level!"},
                                    {"DataNotCorrect", "Unknown Items!"},
                                    {"NothingToChange", "Nothing to Convet Same All Data!"}}) {
    ada.GetRuntime().GetWorld().FindByType<items::EquipmentManager>()->BlockPanelShow();
    ada.Player().Emit(event);
    ada.Wait(0.2f);
    EXPECT_TRUE(ada.Reads(text));
    EXPECT_FALSE(ada.Shows("Blockpanel"));
    ada.Wait(1.2f);
    EXPECT_FALSE(ada.Reads(text));
  }
}

// A bag given up on would read as empty: it offers to ask again over its sockets.
TEST_F(InventoryJourney, ABagGivenUpOnOffersToAskAgain) {
  game.StallBackend(true);
  Open();
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.ShotEverySize("items/bag_ask_again");
  game.StallBackend(false);
  Tap("Ask again");
  ada.WaitUntil([&] { return !ada.TextOf("BagSlotTxt").empty(); });
  EXPECT_EQ(std::ssize(ada.Find("BagTransform").ShownChildren()), Bag().Size());
  EXPECT_FALSE(ada.Shows("Ask again"));
}

TEST_F(InventoryJourney, OnlyAStaleBagIsAskedForAgain) {
  Open();
  Tap("closeInventoryBtn");
  FillBag();
  Open();
  EXPECT_EQ(ada.TextOf("BagSlotTxt"), "17 / 30");
  Tap("closeInventoryBtn");
  ada.Player().Emit("ShopSuccess");
  ada.Wait(0.1f);
  Open();
  EXPECT_EQ(ada.TextOf("BagSlotTxt"), "30 / 30");
}

// A chest or an egg answered after its give-up was opened all the same; once the player has closed
// the bag its reveal does not open over the town, and the bag shows what came when next opened.
TEST_F(InventoryJourney, ALateChestOrEggOpensNothingOverTheTown) {
  const auto held = [&](Thing thing) {
    int count = 0;
    for (const items::Item& item : Bag().slots) {
      if (item.Occupied() && item.TypeClass == thing.kind && item.EquipmenId == thing.id)
        count += item.Quantity;
    }
    return count;
  };
  // The stable has its mounts already, and learns of the new one from the hatching alone.
  Tap("openMount");
  Tap("closeMountBtn");
  for (const auto& [thing, button, reveal] :
       {std::tuple{chests, "OpenChestBtn", "KChestDetail"}, {egg, "OpenEggBtn", "MountPanel"}}) {
    SCOPED_TRACE(button);
    const int before = held(thing);
    Open();
    Tap(thing);
    game.StallBackend(true);
    Tap(button);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    Tap("closeInventoryBtn");
    game.StallBackend(false);
    ada.WaitUntil([&] { return held(thing) == before - 1; });
    ada.Wait(2);
    EXPECT_FALSE(ada.Shows(reveal));
    EXPECT_FALSE(ada.Shows("InventoryPanel"));
  }
  Tap("openMount");
  EXPECT_FALSE(ada.Shows(fmt::format("PetLock{}", egg.id + 2))) << "the hatched mount";
  Tap("closeMountBtn");
  // Asked for while the bag is open, the same shows at once.
  Open();
  Tap(chests);
  Tap("OpenChestBtn");
  EXPECT_TRUE(ada.Shows("KChestDetail"));
}

// The bag's refusals are shared with the stable, the pet corner and the smithy, and its notice
// stands outside its panel: it speaks for the bag's own requests only, and not for one answered
// after the give-up once the player has closed the bag.
TEST_F(InventoryJourney, TheBagSaysItsRefusalsOnlyOverItself) {
  Object& bag = ada.GetRuntime().GetWorld().FindByType<items::EquipmentManager>()->GetObject();
  const auto bagSays = [&] { return bag.Part("ErrorText").Shown(); };
  FillBag();
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    Open();
    // Nor is there room for what the chest's prize would stack on.
    for (const int material : {1, 6}) {
      Bag().Slot(InBag({Kind::Material, material})->GetItem().Numb).Quantity =
          practice::Bag::mostInStack;
    }
    Tap(chests);
    game.StallBackend(true);
    Tap("OpenChestBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    if (closed) Tap("closeInventoryBtn");
    game.StallBackend(false);
    ada.Wait(0.3f);
    EXPECT_EQ(bagSays(), !closed);
    ada.Wait(2);
    if (!closed) Tap("closeInventoryBtn");
  }

  // The stable's refusal is the stable's to say.
  Bag().mounts = {1};
  Tap("openMount");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  ada.Character().wallet.coin = 0;
  Tap("FeedBtnEmit");
  EXPECT_TRUE(ada.Reads("Insufficient Funds!"));
  EXPECT_FALSE(bagSays());
}

// The stable hears "Insufficient Funds!" as the bag does: the bag's, answered after its give-up,
// leaves the meal that the stable waits for to its own answer.
TEST_F(InventoryJourney, TheBagsLateRefusalLeavesTheStablesMeal) {
  Bag().mounts = {1};
  ada.Character().wallet.gem = 0;
  Tap("openMount");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  // As asked from the bag before the stable opened.
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  bagLock.Ask("UpgradeBag");
  ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds);
  ASSERT_TRUE(bagLock.GaveUp());
  game.StallBackend(true);
  Tap("FeedBtnEmit");
  link.SetPaused(false);
  ada.Wait(0.3f);
  auto& stableLock = ada.GetRuntime()
                         .GetWorld()
                         .FindByType<items::MountManager>()
                         ->GetObject()
                         .Part<session::RequestLock>("Blockpanel");
  EXPECT_FALSE(ada.Reads("Insufficient Funds!"));
  EXPECT_TRUE(stableLock.Held()) << "the meal still waits";
  game.StallBackend(false);
  ada.WaitUntil([&] { return !stableLock.Held(); });
  EXPECT_FALSE(ada.Reads("Insufficient Funds!"));
}

// A request given up on is answered later, by its success or by a refusal told as a notice, as a
// rebate that the wallet cannot take: either way it owes nothing, and the next refusal that the bag
// shares with other screens is the next request's, here its own.
TEST_F(InventoryJourney, ALateAnswerLeavesTheNextSharedRefusalToItsRequest) {
  Open();
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  ada.Character().wallet.gem = 0;
  for (const bool notice : {true, false}) {
    SCOPED_TRACE(notice ? "refused by a notice" : "sold");
    ada.Character().wallet.coin = notice ? practice::mostInWallet - 100 : 0;
    game.StallBackend(true);
    Tap(notice ? fish : ring);
    Tap("DeleteBtn");
    Tap("confirmDeleteBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    game.StallBackend(false);
    ada.Wait(0.3f);
    ASSERT_EQ(ada.Reads("Your wallet is full"), notice);
    ASSERT_EQ(InBag(ring) == nullptr, !notice);
    ada.Wait(2);

    Tap("upgradeBagBtn");
    Tap("confirmUpgradeBtn");
    EXPECT_FALSE(bagLock.Held()) << "the upgrade's refusal was taken for the late one's";
    EXPECT_TRUE(ada.Reads("Insufficient Funds!"));
    ada.Wait(2);
  }
}

// A request given up on and asked again may be answered late, with success: what it tells is kept,
// but the bag still waits for the request asked since, and takes no third.
TEST_F(InventoryJourney, ALateSuccessLeavesTheRequestAskedSince) {
  Open();
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  auto& link = ada.Service<session::NetworkClient>();
  ada.Character().wallet.gem = 1000;
  const int size = Bag().Size();
  link.SetPaused(true);
  Tap("upgradeBagBtn");
  Tap("confirmUpgradeBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  game.StallBackend(true);
  Tap(sword);
  Tap("EquipBtn");
  ASSERT_TRUE(bagLock.Held());
  link.SetPaused(false);
  ada.Wait(0.3f);
  EXPECT_GT(Bag().Size(), size);
  EXPECT_TRUE(bagLock.Held()) << "the equip still waits";
  EXPECT_FALSE(ada.CanTap("closeInventoryBtn"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !bagLock.Held(); }, 5);
  ada.Wait(0.3f);
  EXPECT_EQ(Posed().GunId, sword.id);
}

// A request that another's notice let go of is still out, and owed: its late answer, a refusal or
// a success, is its own and leaves the equip asked since waiting; once answered it owes nothing,
// and the next refusal is the next request's.
TEST_F(InventoryJourney, ARequestLetGoByANoticeKeepsItsLateAnswer) {
  Open();
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  auto& stableLock = ada.GetRuntime()
                         .GetWorld()
                         .FindByType<items::MountManager>()
                         ->GetObject()
                         .Part<session::RequestLock>("Blockpanel");
  auto& link = ada.Service<session::NetworkClient>();
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused, after another's refusal" : "upgraded, after a pet won");
    ada.Character().wallet.gem = refused ? 0 : 1000;
    link.SetPaused(true);
    // A refusal notice is another's when a request asked before is still out: here the stable's.
    if (refused) stableLock.Ask("OpenMount", items::MountJeta{.Bagdataz = 1});
    bagLock.Ask("UpgradeBag");
    ada.Wait(0.3f);
    // The pet's word comes from the backend: a success that the client raises itself lets go of
    // no lock.
    if (refused) {
      ada.Service<session::SharedNotice>().ErrorProfile("Too many wrong passwords",
                                                        session::NoticeColor::Refusal);
    } else {
      link.Raise("ErrorData",
                 net::Json::Object({{"Error", "A pet followed you home"},
                                    {"Color", static_cast<int>(session::NoticeColor::Success)}}));
    }
    ASSERT_FALSE(bagLock.Held());
    ada.Wait(2.5f);
    game.StallBackend(true);
    Tap(refused ? sword : tradableHammer);
    Tap("EquipBtn");
    if (!refused) Tap("confirmEquipBtn");
    ASSERT_TRUE(bagLock.Held());
    link.SetPaused(false);
    ada.Wait(0.3f);
    EXPECT_TRUE(bagLock.Held()) << "the equip still waits";
    game.StallBackend(false);
    ada.WaitUntil([&] { return !bagLock.Held(); }, 5);
    ada.Wait(2);
    if (refused) Tap("closeMountBtn");
  }
  EXPECT_EQ(Posed().GunId, tradableHammer.id);
  ada.Character().wallet.gem = 0;
  Tap("upgradeBagBtn");
  Tap("confirmUpgradeBtn");
  EXPECT_FALSE(bagLock.Held());
  EXPECT_TRUE(ada.Reads("Insufficient Funds!"));
}

// A refusal notice that is not the upgrade's own lets go of it while it is out: the late refusal
// of a friend request given up on, which answers that older request, or a notice that the client
// raises itself. The upgrade's refusal, when it comes, is its own and leaves the equip asked since
// waiting.
TEST_F(InventoryJourney, ANoticeThatIsAnothersLeavesTheRequestOwed) {
  Client& ben = game.NewPlayer("Benedict");
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  auto& link = ada.Service<session::NetworkClient>();
  const auto openProfileOf = [&](const std::string& cid) {
    ada.Service<session::MenuHub>().OpenProfile(cid);
    ada.WaitFor("closeProfileBtn");
    ada.Wait(0.3f);
  };
  ada.Character().wallet.gem = 0;
  for (const bool friendRequest : {true, false}) {
    SCOPED_TRACE(friendRequest ? "a friend request's late refusal" : "the client's own notice");
    Open();
    if (friendRequest) {
      openProfileOf(ben.Character().Cid());
      ada.WaitFor("Add friend");
      // Befriended meanwhile from another device: the request is refused by a notice alone.
      ada.Character().data.Get<practice::FriendList>().ids = {ben.Character().id};
      link.SetPaused(true);
      ada.Tap("Add friend");
      ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
      ada.Tap("closeProfileBtn");
      game.StallBackend(true);
    } else {
      link.SetPaused(true);
    }
    Tap("upgradeBagBtn");
    Tap("confirmUpgradeBtn");
    ASSERT_TRUE(bagLock.Held());
    if (friendRequest) {
      link.SetPaused(false);
      ada.Wait(0.3f);
      EXPECT_FALSE(ada.Reads("Already your friend")) << "said over the bag";
      // The upgrade's refusal waits on the link.
      link.SetPaused(true);
      game.StallBackend(false);
      ada.Wait(0.3f);
    } else {
      openProfileOf("nobody");
      ASSERT_TRUE(ada.Reads("There is no such player"));
      ada.Tap("closeProfileBtn");
      ada.Wait(2);
    }
    ASSERT_FALSE(bagLock.Held());
    game.StallBackend(true);
    Tap(friendRequest ? sword : tradableHammer);
    Tap("EquipBtn");
    if (!friendRequest) Tap("confirmEquipBtn");
    ASSERT_TRUE(bagLock.Held());
    link.SetPaused(false);
    ada.Wait(0.3f);
    EXPECT_TRUE(bagLock.Held()) << "the upgrade's refusal was taken for the equip's";
    game.StallBackend(false);
    ada.WaitUntil([&] { return !bagLock.Held(); }, 5);
    EXPECT_EQ(Posed().GunId, (friendRequest ? sword : tradableHammer).id);
    ada.Wait(2);
    Tap("closeInventoryBtn");
  }
}

// A hatching on foot rides the new mount and hands the whole bag over after its answer: given up
// on and answered late, that bag is no answer to the equip asked since, which still waits.
TEST_F(InventoryJourney, ALateHatchsBagLeavesTheEquipAskedSince) {
  Open();
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  auto& link = ada.Service<session::NetworkClient>();
  ASSERT_EQ(Bag().worn.MountId, 0);
  link.SetPaused(true);
  Tap(egg);
  Tap("OpenEggBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  game.StallBackend(true);
  Tap(sword);
  Tap("EquipBtn");
  ASSERT_TRUE(bagLock.Held());
  link.SetPaused(false);
  ada.Wait(0.3f);
  EXPECT_NE(Bag().worn.MountId, 0);
  EXPECT_TRUE(bagLock.Held()) << "the equip still waits";
  EXPECT_FALSE(ada.CanTap("closeInventoryBtn"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !bagLock.Held(); }, 5);
  ada.Wait(0.3f);
  EXPECT_EQ(Posed().GunId, sword.id);
  EXPECT_EQ(AdaAsSeenBy(ada).Rig().mountId, Bag().worn.MountId) << "the town sees the ride";
}

// The stable presents a hatched mount by itself: a ride asked for meanwhile keeps the stable
// waiting for its own answer, and the screen takes no second request while it is out.
TEST_F(InventoryJourney, AHatchedMountsShowLeavesTheRideAskedMeanwhile) {
  Open();
  Tap(egg);
  Tap("OpenEggBtn");
  ASSERT_TRUE(ada.Shows("MountPanel"));
  auto& lock = ada.GetRuntime()
                   .GetWorld()
                   .FindByType<items::MountManager>()
                   ->GetObject()
                   .Part<session::RequestLock>("Blockpanel");
  game.StallBackend(true);
  Tap(ada.Shows("MountRestBtn") ? "MountRestBtn" : "MountUsedBtn");
  ASSERT_TRUE(lock.Held());
  ada.Wait(1.5f);
  EXPECT_TRUE(lock.Held()) << "the ride still waits";
  EXPECT_FALSE(ada.CanTap("closeMountBtn"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !lock.Held(); }, 5);
}

// Opened before the bag is known, the screen asks for it: on a stalled backend the empty list says
// that it waits and gives up with a word, and the bag that comes later fills it.
TEST_F(InventoryJourney, TheFirstListWaitsInTheOpen) {
  game.StallBackend(true);
  Open();
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("closeInventoryBtn"));
  // The name plate shows what the session knows already, not a blank.
  Object& profile = ada.Find("CharProfile").GetObject();
  EXPECT_EQ(profile.Part<ui::Text>("nameTxt").GetText(), "Adaline");
  EXPECT_EQ(profile.Part<ui::Text>("levelTxt").GetText(), "1");
  EXPECT_FALSE(profile.Part<ui::Image>("levelShield").PictureName().empty());
  ada.ShotEverySize("items/inventory_waiting");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.CanTap("closeInventoryBtn"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !ada.Shows("Blockpanel") && InBag(sword) != nullptr; });
}

// The parameter comes first, so that it is there when the journey is made.
class InventoryOverTheWire : public testing::WithParamInterface<net::Transport>,
                             public InventoryJourney {
 protected:
  InventoryOverTheWire() : InventoryJourney({}, GetParam()) {}
};
OVER_BOTH_TRANSPORTS(InventoryOverTheWire);

TEST_P(InventoryOverTheWire, TheBackendRefusesWhatThePlayerDoesNotOwn) {
  // A dress or a harness that the shop makes for the other figure only.
  const bool male = ada.Character().look.gender == 1;
  items::Item otherFigures = Stock().Make(Kind::Armour, male ? 22 : 25);
  otherFigures.Gender = male ? 2 : 1;
  const int otherSlot = Bag().Add(otherFigures);
  ASSERT_TRUE(Bag().worn[Kind::Weapon].Worn());
  const net::Json before = Bag();
  auto& link = ada.Service<session::NetworkClient>();
  int refusals = 0;
  link.On("DataNotCorrect", &link, [&] { ++refusals; });
  const std::pair<const char*, net::Json> lies[] = {
      {"Equip", items::ItemInfo{Kind::Weapon, 12, 1}},
      {"Equip", items::ItemInfo{Kind::Chest, 1, 13}},
      {"Equip", {}},
      {"Equip", items::ItemInfo{Kind::Armour, male ? 22 : 25, otherSlot}},
      {"UnEquip", items::ItemInfo{Kind::Material, 0, 0}},
      // the worn weapon under another weapon's id
      {"UnEquip", items::ItemInfo{Kind::Weapon, Bag().worn[Kind::Weapon].EquipmenId + 1, 0}},
      {"OpenKChest", items::ItemInfo{Kind::Weapon, 3, 1}},
      {"HatchEgg", items::ItemInfo{Kind::Egg, 1, -1}},
      {"DeleteItem", items::DeleteDataItem{Kind::None, 0, 30}},
      {"ChangeColor", items::ItemColorInfo{10, 1, 1, 0, Kind::Cape}},
      // a dye for the worn weapon, which takes none
      {"ChangeColor",
       items::ItemColorInfo{1, Bag().worn[Kind::Weapon].EquipmenId, 1, 0, Kind::Weapon}},
  };
  for (const auto& [event, data] : lies) link.Emit(event, data);
  ada.Wait(0.2f);
  EXPECT_EQ(refusals, std::ssize(lies));
  EXPECT_EQ(net::Json(Bag()), before);

  // A dye that is missing or garbled is none, rather than the first.
  const items::Item& cape = Bag().worn[Kind::Cape];
  ASSERT_TRUE(items::TakesDye(cape));
  ASSERT_NE(cape.ItemId, 0);
  for (const net::Json& colour : {net::Json(), net::Json("1.5"), net::Json(2'147'483'648.0)}) {
    net::Json dye = items::ItemColorInfo{0, cape.EquipmenId, 1, 0, Kind::Cape};
    dye.Set("EColorId", colour);
    link.Emit("ChangeColor", dye);
  }
  ada.Wait(0.2f);
  EXPECT_EQ(refusals, std::ssize(lies) + 3);
  EXPECT_EQ(net::Json(Bag()), before);

  // An egg of a mount already had is kept, and the player is told why.
  const int egg = Bag().Add(Stock().Make(Kind::Egg, 1));
  Bag().mounts.push_back(3);  // the first egg's
  const net::Json owned = Bag();
  int told = 0;
  link.On("ErrorData", &link, [&] { ++told; });
  link.Emit("HatchEgg", items::ItemInfo{Kind::Egg, 1, egg});
  ada.Wait(0.2f);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(net::Json(Bag()), owned);

  // An egg of a mount that the stable does not keep, as only a damaged world holds, is refused.
  const int stray = Bag().Add(Stock().Make(Kind::Egg, 9));
  const net::Json strayed = Bag();
  link.Emit("HatchEgg", items::ItemInfo{Kind::Egg, 9, stray});
  ada.Wait(0.2f);
  EXPECT_EQ(refusals, std::ssize(lies) + 4);
  EXPECT_EQ(net::Json(Bag()), strayed);

  // A bag of the most slots grows no more, and costs nothing.
  Bag().slots.resize(game.Backend().Table("items").Int("MostBagSlots"));
  ada.Character().wallet.gem = 1'000;
  const net::Json largest = Bag();
  int full = 0;
  link.On("FullEvolution", &link, [&] { ++full; });
  link.Emit("UpgradeBag", net::Json::Object());
  ada.Wait(0.2f);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(net::Json(Bag()), largest);
  EXPECT_EQ(ada.Character().wallet.gem, 1'000);
}

// "No Answer! Try Again" and a tap again, while the first is out still: the backend cannot tell a
// copy in a later frame from an upgrade or a chest meant twice, and did both. The tap again waits
// for the first's answer, and is let go of by it; one tapped after it is another.
TEST_P(InventoryOverTheWire, ATapAgainAfterAGiveUpIsDoneOnce) {
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [this](bool held) { game.StallBackend(held); };
  const auto chestsHeld = [this] {
    int held = 0;
    for (const items::Item& item : Bag().slots) {
      if (item.Occupied() && item.TypeClass == chests.kind && item.EquipmenId == chests.id)
        held += item.Quantity;
    }
    return held;
  };
  const auto upgrade = [this] {
    Tap("upgradeBagBtn");
    Tap("confirmUpgradeBtn");
  };
  const auto openChest = [this] {
    if (!ada.CanTap("OpenChestBtn")) Tap(chests);
    Tap("OpenChestBtn");
  };
  ASSERT_GT(Bag().Add(Stock().Make(chests.kind, chests.id, 6)), 0);
  ada.Character().wallet.gem = 1'000;
  Open();
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    for (const auto& [tap, which] :
         {std::pair<std::function<void()>, const char*>{upgrade, "upgrade"},
          {openChest, "chest"}}) {
      SCOPED_TRACE(fmt::format("{}, {}", what, which));
      const bool upgrading = std::string_view(which) == "upgrade";
      const int slots = Bag().Size();
      const int gems = ada.Character().wallet.gem;
      const int held = chestsHeld();
      hold(true);
      tap();
      ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
      ada.Wait(session::RequestLock::gaveUpSeconds);
      tap();
      EXPECT_FALSE(ada.CanTap("closeInventoryBtn")) << "the tap again waits";
      hold(false);
      ada.WaitUntil([&] { return !ada.Shows("Blockpanel"); }, 5);
      ada.Wait(1);
      if (ada.Shows("closeChestBtn")) Tap("closeChestBtn");
      EXPECT_EQ(Bag().Size() - slots, upgrading ? items::bagUpgradeSlots : 0);
      EXPECT_EQ(gems - ada.Character().wallet.gem, upgrading ? items::bagUpgradeGems : 0);
      EXPECT_EQ(held - chestsHeld(), upgrading ? 0 : 1);
    }
  }
}

// Every piece is marked with the figure of whoever got it first, and one that is not cut for a
// figure fits the other's all the same, as when it comes from the market: jewels, hair, a long
// weapon that the shop does not sell, and armour that it sells to both.
TEST_F(InventoryJourney, APieceForBothFiguresFitsWhicheverGotItFirst) {
  const int other = ada.Character().look.gender == 1 ? 2 : 1;
  for (const Thing thing :
       {Thing{Kind::Ring, 2}, {Kind::Hair, 7}, {Kind::LongWeapon, 11}, {Kind::Armour, 33}}) {
    items::Item piece = Stock().Make(thing.kind, thing.id);
    piece.Gender = other;
    const int slot = Bag().Add(piece);
    ada.Service<session::NetworkClient>().Emit("Equip",
                                               items::ItemInfo{thing.kind, thing.id, slot});
    ada.Wait(0.2f);
    EXPECT_EQ(Bag().worn[thing.kind].EquipmenId, thing.id) << items::Number(thing.kind);
  }
}

// The card offers to put on only what the backend would let the figure wear: not a dress or a
// harness that the shop cuts for the other figure, though armour that it sells to both, whoever
// bought it. A double tap on the first says why, and asks nothing.
TEST_F(InventoryJourney, OnlyWhatFitsTheFigureIsOfferedToPutOn) {
  const bool male = ada.Character().look.gender == 1;
  const Thing otherFigures{Kind::Armour, male ? 22 : 25};
  const Thing forBoth{Kind::Helmet, 8};
  for (const Thing thing : {otherFigures, forBoth}) {
    items::Item piece = Stock().Make(thing.kind, thing.id);
    piece.Gender = male ? 2 : 1;
    piece.Bound = items::boundToOwner;
    ASSERT_GT(Bag().Add(piece), 0);
  }
  Open();
  Tap(otherFigures);
  EXPECT_TRUE(ada.Shows("ItemNametxt"));
  EXPECT_FALSE(ada.Shows("EquipBtn"));
  ada.Shot("items/card_other_figure");
  Tap("closeCardBtn");
  const net::Json before = Bag();
  Tap(otherFigures, 2);
  EXPECT_TRUE(ada.Reads("Made for the other figure!"));
  EXPECT_EQ(net::Json(Bag()), before);

  Tap(forBoth);
  EXPECT_TRUE(ada.Shows("EquipBtn"));
  Tap("EquipBtn");
  EXPECT_EQ(Bag().worn[Kind::Helmet].EquipmenId, forBoth.id);
}

class NewcomersInventory : public InventoryJourney {
 protected:
  NewcomersInventory() : InventoryJourney([](practice::Character& me) { me.tutorial = 2; }) {}
};

TEST_F(NewcomersInventory, TheAdvisorTeachesEquipping) {
  Open();
  EXPECT_TRUE(ada.Shows("ShopAdvisor"));
  ada.Shot("items/advisor");
  Tap(ring, 2);
  EXPECT_FALSE(ada.Shows("ShopAdvisor"));
  EXPECT_EQ(ada.Character().tutorial, 3);
}

class VeteransInventory : public InventoryJourney {
 protected:
  VeteransInventory()
      : InventoryJourney([](practice::Character& me) {
          me.level = 40;
          me.look.mount = 5;
          me.look.HideCup = 0;
          me.guildName = "Windward";
          me.guildPos = 5;
        }) {}
};

TEST_F(VeteransInventory, BothSidesAgreeOnAFullOutfit) {
  Bag().Slot(1).Synthesis = {{1, 24, 40}, {10, 150, 200}, {8, 9, 30}};
  Open();
  for (const Thing thing : {Thing{Kind::Weapon, 4},
                            {Kind::LongWeapon, 11},
                            {Kind::Helmet, 104},
                            {Kind::Armour, 104},
                            {Kind::Cape, 36},
                            {Kind::Ring, 15},
                            {Kind::Earring, 16},
                            {Kind::Necklace, 6},
                            {Kind::WeddingRing, 1},
                            {Kind::Frame, 2}}) {
    Tap(thing, 2);
  }
  ada.Shot("items/inventory_veteran");
  ExpectBattleStats();
  Tap("battleTab");
  ada.Player().Emit("BItemChange", net::Json::Object({{"Slot", 2}, {"NewItem", 3}}));
  ada.Wait(0.1f);
  ada.Shot("items/battle_items");
  Tap("WeaponPos");
  EXPECT_TRUE(ada.Reads("HP: 150/200"));
  ada.Shot("items/card_veteran");
}

}  // namespace
}  // namespace craterwind::test
