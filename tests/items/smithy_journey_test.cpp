#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include <gmock/gmock.h>

#include "desktop/paint/svg.h"
#include "engine/core/text.h"
#include "engine/device/input.h"
#include "engine/scene/assets.h"
#include "engine/ui/desk.h"
#include "items/model/smithy_rules.h"
#include "items/smithy/smithy.h"
#include "items/smithy/smithy_payloads.h"
#include "practice/items/item_payloads.h"
#include "practice/items/items.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/user_account_hash.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Craft;
using items::EquipmentSlot;
using items::Item;
using items::Kind;

constexpr int forgeStone = 1;
constexpr int synthesisStone = 6;
constexpr int energyStone = 11;
constexpr int newElementGem = 16;
constexpr int purse = 100000;

class SmithyJourney : public testing::Test {
 protected:
  explicit SmithyJourney(net::Transport transport = net::Transport::Memory)
      : game(transport),
        ada(game.NewPlayer("Adaline", [](practice::Character& me) { me.wallet.coin = purse; })) {
    Give(energyStone, 20);
    Give(newElementGem, 60);
  }

  practice::Items& Stock() { return game.Backend().Get<practice::Items>(); }
  practice::Bag& Bag() { return Stock().BagOf(ada.Character()); }
  items::Smithy& Screen() { return *ada.GetRuntime().GetWorld().FindByType<items::Smithy>(); }
  void Give(int stone, int count) {
    ASSERT_GT(Bag().Add(Stock().Make(Kind::Material, stone, count)), 0);
  }
  int SlotOf(Kind kind, int id) {
    for (int slot = 1; slot <= Bag().Size(); ++slot) {
      if (Bag().Holds(slot, kind, id)) return slot;
    }
    return 0;
  }

  void Open() {
    ada.Tap("openSmithy");
    ada.Wait(0.3f);
  }
  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  void Tap(ui::Widget& widget) {
    ada.Tap(widget);
    ada.Wait(0.3f);
  }
  void DoubleTap(std::string_view target) {
    ada.Tap(target);
    Tap(target);
  }
  EquipmentSlot* Listed(Kind kind, int id, bool worn = false) {
    for (auto* slot : ada.Find("SmithyBag").GetObject().FindAllBelow<EquipmentSlot>()) {
      const Item& item = slot->GetItem();
      if (slot->Shown() && item.TypeClass == kind && item.EquipmenId == id && item.Worn() == worn) {
        return slot;
      }
    }
    return nullptr;
  }
  // Puts it on the anvil, as a player does.
  void Place(Kind kind, int id, bool worn = false) {
    const char* list = kind == Kind::Material ? "stoneListBtn" : "gearListBtn";
    if (ada.Shows(list)) Tap(list);
    EquipmentSlot* slot = Listed(kind, id, worn);
    ASSERT_NE(slot, nullptr) << "no " << Number(kind) << "/" << id << " in the list";
    auto& widget = slot->GetObject().Get<ui::Widget>();
    ada.Tap(widget);
    ada.Tap(widget);
    ada.Wait(0.3f);
  }
  // The other two window shapes as well, which CheckLayout only measures.
  void ShotAtEverySize(const std::string& name) {
    Vec2& window = ada.Service<Input>().window;
    const Vec2 was = window;
    for (const auto& [size, shape] :
         {std::pair{Vec2{1024, 768}, "_4x3"}, {Vec2{2400, 1080}, "_20x9"}}) {
      window = size;
      ada.Service<ui::Desk>().Arrange();
      ada.Shot(name + shape);
    }
    window = was;
    ada.Service<ui::Desk>().Arrange();
    ada.Shot(name);
  }
  // Until the result's notice, if any, has gone.
  void Strike(std::string_view button) {
    Tap(button);
    ada.WaitUntil([&] { return Screen().imReady; }, 5);
  }

  Journey game;
  Client& ada;
};

// The backend's levels may be the last an int holds: the anvil shows such a piece at once, with
// no chance and nothing to pay.
TEST_F(SmithyJourney, APieceAtTheUtmostLevelsIsWeighedAtOnce) {
  Item& weapon = Bag().worn[Kind::Weapon];
  weapon.level = weapon.EnergyLvl = std::numeric_limits<int>::max();
  Open();
  Place(Kind::Weapon, weapon.EquipmenId, true);
  Place(Kind::Material, forgeStone);
  EXPECT_EQ(ada.TextOf("SuccessRate1"), "0.00%");
  EXPECT_EQ(ada.TextOf("SuccessTxt1"), "0");
  EXPECT_FALSE(ada.CanTap("ForgeUpgradeBtn"));
  Tap("EnergyBtn");
  Place(Kind::Weapon, weapon.EquipmenId, true);
  EXPECT_FALSE(ada.CanTap("EnergyUpgradeBtn"));
}

TEST_F(SmithyJourney, ForgingShowsBothOutcomesAndTheWeaponHitsHarder) {
  Client& bob = game.NewPlayer("Bobbins");
  Open();
  ada.Shot("items/smithy_forge_empty");
  const int gunId = Bag().worn[Kind::Weapon].EquipmenId;
  ASSERT_GT(gunId, 0);
  const int attack = Stock().BuildFighter(ada.Character()).stats[0].atk;

  bool succeeded = false, failed = false;
  for (int tries = 0; tries < 12 && !(succeeded && failed); ++tries) {
    const Item before = Bag().worn[Kind::Weapon];
    const int gold = ada.Character().wallet.coin;
    Place(Kind::Weapon, gunId, true);
    Place(Kind::Material, forgeStone);
    EXPECT_EQ(ada.TextOf("SuccessRate1"),
              fmt::format("{}%", Fixed(items::ForgeRate(true, before.level, std::array{1}), 2)));
    EXPECT_EQ(ada.TextOf("SuccessTxt1"), Grouped(Stock().Config().ForgeLv.at(before.level)));
    if (tries == 0) {
      ShotAtEverySize("items/smithy_forge_loaded");
      ada.Tap("ForgeUpgradeBtn");
      ada.Wait(0.52f);
      ada.Shot("items/smithy_forge_burning");
      ada.Wait(0.5f);
      ada.Shot("items/smithy_forge_struck");
      ada.WaitUntil([&] { return Screen().imReady; }, 5);
    } else {
      Strike("ForgeUpgradeBtn");
    }
    const Item& after = Bag().worn[Kind::Weapon];
    EXPECT_EQ(ada.Character().wallet.coin, gold - Stock().Config().ForgeLv.at(before.level));
    if (after.level > before.level) {
      succeeded = true;
      EXPECT_EQ(after.levelExp, 0);
    } else {
      failed = true;
      EXPECT_GT(after.levelExp, before.levelExp);
    }
  }
  EXPECT_TRUE(succeeded && failed);
  ada.Shot("items/smithy_forge_after");
  EXPECT_GT(Stock().BuildFighter(ada.Character()).stats[0].atk, attack);
  (void)bob;
}

TEST_F(SmithyJourney, EveryOtherTabChangesItsPiece) {
  Client& bob = game.NewPlayer("Bobbins");
  Open();
  const int gunId = Bag().worn[Kind::Weapon].EquipmenId;

  Tap("FusionBtn");
  ada.Shot("items/smithy_fusion_empty");
  const int stones = Bag().Slot(SlotOf(Kind::Material, forgeStone)).Quantity;
  for (int holder = 0; holder < items::trayHolders; ++holder) Place(Kind::Material, forgeStone);
  EXPECT_EQ(ada.TextOf("SuccessRate4"), "80.00%");
  ShotAtEverySize("items/smithy_fusion_loaded");
  Strike("FusionUpgradeBtn");
  ada.Shot("items/smithy_fusion_after");
  EXPECT_EQ(Bag().Slot(SlotOf(Kind::Material, forgeStone)).Quantity, stones - 4);

  Tap("SynthesisBtn");
  ada.Shot("items/smithy_synthesis_empty");
  std::vector<items::SynthesisLine> lines = Bag().worn[Kind::Weapon].Synthesis;
  for (int tries = 0; tries < 4 && Bag().worn[Kind::Weapon].Synthesis == lines; ++tries) {
    Place(Kind::Weapon, gunId, true);
    Place(Kind::Material, synthesisStone);
    EXPECT_EQ(ada.TextOf("SuccessRate2"), "70.00%");
    if (tries == 0) ShotAtEverySize("items/smithy_synthesis_loaded");
    Strike("SynUpgradeBtn");
  }
  ASSERT_NE(Bag().worn[Kind::Weapon].Synthesis, lines);
  EXPECT_EQ(ada.TextOf("SynTextStats"), items::SynthesisText(Bag().worn[Kind::Weapon], 1));
  ada.Shot("items/smithy_synthesis_after");
  // Another piece was not rolled: its line stays unsaid until a stone names one.
  Place(Kind::Weapon, 3);
  EXPECT_EQ(ada.TextOf("SynTextStats"), "");

  Tap("EnergyBtn");
  ada.Shot("items/smithy_evolution_empty");
  Place(Kind::Weapon, gunId, true);
  Place(Kind::Material, energyStone);
  EXPECT_TRUE(ada.Shows("EnergyQty"));
  ada.Shot("items/smithy_quantity");
  Tap("EnergyQty/plusBtn");
  EXPECT_EQ(ada.TextOf("EnergyQty/amountTxt"), "1");
  Tap("EnergyQty/minusBtn");
  Tap("EnergyQty/minusBtn");
  EXPECT_EQ(ada.TextOf("EnergyQty/amountTxt"), "19");
  Tap("acceptQtyBtn");
  EXPECT_EQ(ada.TextOf("SuccessTxt3"), Grouped(19 * Stock().Config().EnergyLv.at(1)));
  ShotAtEverySize("items/smithy_evolution_loaded");
  const int evolution = Bag().worn[Kind::Weapon].EnergyLvl;
  Strike("EnergyUpgradeBtn");
  ada.Shot("items/smithy_evolution_after");
  EXPECT_EQ(Bag().worn[Kind::Weapon].EnergyLvl, evolution + 1);
  EXPECT_EQ(Bag().Slot(SlotOf(Kind::Material, energyStone)).Quantity, 1);
  const Ref<Object> seen = bob.GetRuntime().GetWorld().FindRoot(ada.Character().Cid());
  EXPECT_EQ(seen->Get<avatar::CharManager>().playerData->look.WeaponEnergyLevel, evolution + 1);

  Tap("ElementBtn");
  ada.Shot("items/smithy_element_empty");
  const int ring = SlotOf(Kind::Ring, 1);
  ASSERT_EQ(Bag().Slot(ring).Element, 0);
  for (int tries = 0; tries < 60 && Bag().Slot(ring).Element == 0; ++tries) {
    Place(Kind::Ring, 1);
    Place(Kind::Material, newElementGem);
    EXPECT_EQ(ada.TextOf("SuccessRate6"), "5.00%");
    if (tries == 0) ShotAtEverySize("items/smithy_element_loaded");
    Strike("ElementUpgradeBtn");
  }
  EXPECT_EQ(Bag().Slot(ring).ElementLevel, 1);
  ada.Shot("items/smithy_element_after");

  Tap("ConvertBtn");
  ada.Shot("items/smithy_convert_empty");
  // A single tap describes, and offers nothing to do.
  Tap(Listed(Kind::Weapon, 3)->GetObject().Get<ui::Widget>());
  EXPECT_TRUE(ada.Shows("SmithyCard/WholeItem"));
  EXPECT_FALSE(ada.Shows("SmithyCard/EquipBtn") || ada.Shows("SmithyCard/DeleteBtn"));
  ada.Shot("items/smithy_card");
  Tap("SmithyCard/closeCardBtn");
  const Item worn = Bag().worn[Kind::Weapon];
  const int sword = SlotOf(Kind::Weapon, 3);
  const Item spare = Bag().Slot(sword);
  Place(Kind::Weapon, gunId, true);
  Place(Kind::Weapon, 3);
  ShotAtEverySize("items/smithy_convert_loaded");
  Strike("ConvertUpgradeBtn");
  ada.Shot("items/smithy_convert_after");
  EXPECT_EQ(std::tuple(Bag().worn[Kind::Weapon].level, Bag().worn[Kind::Weapon].EnergyLvl),
            std::tuple(spare.level, spare.EnergyLvl));
  EXPECT_EQ(std::tuple(Bag().Slot(sword).level, Bag().Slot(sword).EnergyLvl),
            std::tuple(worn.level, worn.EnergyLvl));

  // The inventory shows what the backend would send into a battle.
  Tap("closeSmithyBtn");
  Tap("openInventory");
  const auto stats = Stock().BuildFighter(ada.Character()).stats.at(0);
  EXPECT_TRUE(ada.Reads(fmt::format("N.Atk: {}", stats.atk)));
  Tap("WeaponPos");
  // The card shows the lines that hold something; an empty one makes no row.
  const items::Item& weapon = Bag().worn[Kind::Weapon];
  const auto line =
      std::ranges::find_if(weapon.Synthesis, [](const auto& l) { return l.code != 0; });
  if (line == weapon.Synthesis.end()) {
    EXPECT_TRUE(ada.Shows("NoSyn"));
  } else {
    const int number = static_cast<int>(line - weapon.Synthesis.begin()) + 1;
    EXPECT_TRUE(ada.Reads(items::SynthesisText(weapon, number)));
  }
  // The card's way back to the anvil.
  Tap("UpgradeBtn");
  EXPECT_TRUE(ada.Shows("SmithyPanel"));
  EXPECT_FALSE(ada.Shows("InventoryPanel"));
  EXPECT_EQ(ada.TextOf("ForgeTitle"), "Forge");
}

// A piece on the anvil with no stone beside it has no chance: the list turns to the stones that
// the tab takes, where a player who never forged would not look. Once one lies there, choosing
// another piece leaves the list where the player put it.
TEST_F(SmithyJourney, APieceLaidDownAloneTurnsTheListToItsStones) {
  Open();
  const int gunId = Bag().worn[Kind::Weapon].EquipmenId;
  struct Case {
    const char* tab;
    Kind kind;
    int piece;
    bool worn;
    int stone;
  };
  for (const Case& c : {Case{"ForgeBtn", Kind::Weapon, gunId, true, forgeStone},
                        Case{"SynthesisBtn", Kind::Weapon, gunId, true, synthesisStone},
                        Case{"EnergyBtn", Kind::Weapon, gunId, true, energyStone},
                        Case{"ElementBtn", Kind::Ring, 1, false, newElementGem}}) {
    SCOPED_TRACE(c.tab);
    Tap(c.tab);
    Place(c.kind, c.piece, c.worn);
    EXPECT_TRUE(ada.Find<ui::Toggle>("stoneListBtn").IsOn());
    EXPECT_NE(Listed(Kind::Material, c.stone), nullptr);
  }
  ada.Shot("items/smithy_element_piece");

  Tap("ForgeBtn");
  Place(Kind::Weapon, gunId, true);
  Place(Kind::Material, forgeStone);
  Place(Kind::Weapon, 3);
  EXPECT_TRUE(ada.Find<ui::Toggle>("gearListBtn").IsOn());
}

TEST_F(SmithyJourney, AWeaponBoughtEvolvedNeedsWhatItsLevelNeeds) {
  constexpr int evolvedAxe = 11;  // sold at the second evolution
  ASSERT_EQ(SlotOf(Kind::Weapon, evolvedAxe), 0);
  ada.Service<session::NetworkClient>().Emit(
      "BuyEquipment",
      net::Json::Object({{"InventoryType", 0}, {"InventoryId", 9}, {"QuantityItem", 0}}));
  ada.Wait(0.3f);
  const Item& axe = Bag().Slot(SlotOf(Kind::Weapon, evolvedAxe));
  ASSERT_EQ(axe.EnergyLvl, 2);
  EXPECT_EQ(axe.EnergyMx, Stock().EvolutionNeeds(2));

  Open();
  Tap("EnergyBtn");
  Place(Kind::Weapon, evolvedAxe);
  EXPECT_EQ(ada.TextOf("EnergyExpTxt"), fmt::format("0/{}", Stock().EvolutionNeeds(2)));
}

TEST_F(SmithyJourney, TheNotesBesideTheListStandOutFromTheirGround) {
  // The ratio of the lighter colour's luminance to the darker's, each lifted by 0.05.
  const auto contrast = [](Color a, Color b) {
    const auto luminance = [](Color c) {
      const auto linear = [](std::uint8_t value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b) + 0.05;
    };
    return std::max(luminance(a), luminance(b)) / std::min(luminance(a), luminance(b));
  };
  Open();
  Tap("EnergyBtn");
  Place(Kind::Material, energyStone);
  Tap("acceptQtyBtn");  // the whole stack, which leaves the list empty
  ASSERT_TRUE(ada.Shows("emptyListTxt"));
  for (const char* note : {"emptyListTxt", "listHintTxt"}) {
    EXPECT_GE(contrast(ada.Find<ui::Text>(note).lettering.color, palette::parchment), 3) << note;
  }
}

// The anvil's stage brings its own rounded frame, which the window's parchment shows around: no
// stroke of its wall may reach past the frame's corners, where it shows as a speck on the
// parchment.
TEST(SmithyStage, ItsWallStaysInsideTheFramesCorners) {
  // In the picture's units: the frame's outer edge is rounded by 20, and 1 more is left for the
  // edge's smoothing. Drawn as at 1920x1080.
  constexpr float side = 560, corner = 20, slack = 1, scale = 1.5f;
  constexpr int pixels = static_cast<int>(side * scale);
  const desktop::Bitmap stage =
      desktop::Rasterise(GameAssets()->GetPicture("items/smithy/stage"), pixels, pixels);
  int specks = 0;
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      // How far the pixel's middle lies from the middle of its corner's arc, on the outer side.
      const float u = (x + 0.5f) / scale, v = (y + 0.5f) / scale;
      const float dx = std::max(corner - std::min(u, side - u), 0.0f);
      const float dy = std::max(corner - std::min(v, side - v), 0.0f);
      if (std::hypot(dx, dy) <= corner + slack) continue;
      specks += (stage.Row(y)[x] >> 24) > 32;
    }
  }
  EXPECT_EQ(specks, 0);
}

// Opened before the bag is known, the smithy asks for it: on a stalled backend the empty list says
// that it waits and gives up with a word, and the bag that comes later fills it.
TEST_F(SmithyJourney, TheBagListWaitsInTheOpen) {
  game.StallBackend(true);
  Open();
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  game.StallBackend(false);
  const auto listed = [&] {
    return std::ranges::any_of(ada.Find("SmithyBag").GetObject().FindAllBelow<EquipmentSlot>(),
                               [](const EquipmentSlot* slot) { return slot->Shown(); });
  };
  ada.WaitUntil([&] { return !ada.Shows("SmithyBlock") && listed(); });
}

// A list that the give-up leaves without the bag offers to ask again.
TEST_F(SmithyJourney, ABagListGivenUpOnOffersToAskAgain) {
  game.StallBackend(true);
  Open();
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.ShotEverySize("items/smithy_ask_again");
  game.StallBackend(false);
  Tap("Ask again");
  ada.WaitUntil([&] {
    return std::ranges::any_of(ada.Find("SmithyBag").GetObject().FindAllBelow<EquipmentSlot>(),
                               [](const EquipmentSlot* slot) { return slot->Shown(); });
  });
  EXPECT_FALSE(ada.Shows("Ask again"));
}

TEST_F(SmithyJourney, NoConfirmationOrRefusalLeavesItBusy) {
  constexpr int tradableHammer = 7;
  Open();
  Place(Kind::Weapon, tradableHammer);
  Place(Kind::Material, forgeStone);
  Tap("ForgeUpgradeBtn");
  ASSERT_TRUE(ada.Shows("cSmithyPanel"));
  ada.Shot("items/smithy_confirm");
  Tap("cancelStrikeBtn");
  EXPECT_TRUE(Screen().imReady);
  // Still takes pieces, and asks again.
  Place(Kind::Weapon, 3);
  Place(Kind::Weapon, tradableHammer);
  Tap("ForgeUpgradeBtn");
  Tap("confirmStrikeBtn");
  EXPECT_FALSE(ada.Shows("cSmithyPanel"));
  ada.WaitUntil([&] { return Screen().imReady; }, 5);
  EXPECT_EQ(Bag().Slot(SlotOf(Kind::Weapon, tradableHammer)).Bound, items::boundToOwner);
  // What burned is gone, and the list does not give it back.
  const int stones = Bag().Slot(SlotOf(Kind::Material, forgeStone)).Quantity;
  Tap("stoneListBtn");
  EXPECT_EQ(Listed(Kind::Material, forgeStone)->GetItem().Quantity, stones);

  // The backend knows better than the client how much gold there is.
  ada.Character().wallet.coin = 10;
  Place(Kind::Weapon, 3);
  Place(Kind::Material, forgeStone);
  Tap("ForgeUpgradeBtn");
  ada.Wait(0.2f);
  EXPECT_TRUE(ada.Reads("Insufficient Funds!"));
  EXPECT_FALSE(ada.Shows("SmithyBlock"));
  EXPECT_TRUE(Screen().imReady);
  ada.Shot("items/smithy_refused");

  // A result that is neither success nor failure plays, and says nothing.
  net::Json odd = net::Json::Object({{"Forger", 1}, {"ETC", 1}, {"ESlot", 0}, {"YSuccess", 2}});
  practice::WriteItem(odd, Bag().worn[Kind::Weapon], "", "");
  for (const char* holder : {"1", "2", "3", "4"}) odd.Set(fmt::format("FSlot{}", holder), 0);
  ada.Player().Emit("ForgeUpdate", odd);
  ada.Wait(0.1f);
  ada.WaitUntil([&] { return Screen().imReady; }, 5);
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.Shows("SuccessPop") || ada.Shows("FailedPop"));

  // An answer that does not come keeps it busy no longer than its block, which says that it waits
  // and, once it has given up, why the screen takes work again.
  auto& link = ada.Service<session::NetworkClient>();
  ada.Character().wallet.coin = purse;
  Place(Kind::Weapon, 3);
  Place(Kind::Material, forgeStone);
  link.SetPaused(true);
  Tap("ForgeUpgradeBtn");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("closeSmithyBtn"));
  ada.Wait(session::RequestLock::giveUpSeconds - 1);
  EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
  EXPECT_TRUE(Screen().imReady);
  EXPECT_TRUE(ada.CanTap("ForgeUpgradeBtn"));
  link.SetPaused(false);
  ada.Wait(0.1f);
  ada.WaitUntil([&] { return Screen().imReady; }, 5);

  // The picker's picture of the stack is only a picture.
  Tap("EnergyBtn");
  Place(Kind::Material, energyStone);
  DoubleTap("qtyItem");
  EXPECT_TRUE(ada.Shows("EnergyQty"));
  Tap("closeQtyBtn");
  EXPECT_FALSE(Screen().TrayOf(Craft::Energy).stones[0].has_value());
}

TEST_F(SmithyJourney, ClosedWhileTheFireBurnsItSaysNothingOverTheTown) {
  Open();
  Place(Kind::Weapon, 3);
  Place(Kind::Material, forgeStone);
  ada.Tap("ForgeUpgradeBtn");
  ada.Wait(0.1f);
  Ears ears(ada.GetRuntime());
  ada.Tap("closeSmithyBtn");
  ada.WaitUntil([&] { return Screen().imReady; }, 5);
  EXPECT_FALSE(ada.Shows("SuccessPop") || ada.Shows("FailedPop"));
  EXPECT_EQ(ears.Heard("ui/close"), 1);
  for (const char* result :
       {"items/smithy/hammer", "items/smithy/success", "items/smithy/failure"}) {
    EXPECT_EQ(ears.Heard(result), 0) << result;
  }
}

// A refusal that the bag and the smithy both hear names no request. After a give-up it is the
// oldest one's still out, whichever screen asked it: it must not end the wait of the strike asked
// since, nor be said over the smithy as that strike's.
TEST_F(SmithyJourney, ALateSharedRefusalLeavesTheStrikeAskedSince) {
  auto& link = ada.Service<session::NetworkClient>();
  const auto giveUp = [&] {
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  };
  // Both know the bag already, and ask for nothing as they open.
  Open();
  Tap("closeSmithyBtn");
  for (const bool bag : {true, false}) {
    SCOPED_TRACE(bag ? "the bag's" : "the smithy's");
    if (bag) {
      ada.Character().wallet.gem = 0;
      Tap("openInventory");
      link.SetPaused(true);
      Tap("upgradeBagBtn");
      Tap("confirmUpgradeBtn");
      giveUp();
      Tap("closeInventoryBtn");
      Open();
    } else {
      Open();
      ada.Character().wallet.coin = 10;
      Place(Kind::Weapon, 3);
      Place(Kind::Material, forgeStone);
      link.SetPaused(true);
      Tap("ForgeUpgradeBtn");
      giveUp();
      ada.Character().wallet.coin = purse;
    }
    Place(Kind::Weapon, 3);
    Place(Kind::Material, forgeStone);
    game.StallBackend(true);
    Tap("ForgeUpgradeBtn");
    link.SetPaused(false);
    ada.Wait(0.3f);
    EXPECT_FALSE(ada.CanTap("closeSmithyBtn")) << "the strike still waits";
    EXPECT_FALSE(Screen().imReady);
    if (bag) {
      EXPECT_FALSE(ada.Reads("Insufficient Funds!"));
    }
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.Shows("SuccessPop") || ada.Shows("FailedPop"); }, 5);
    ada.WaitUntil([&] { return Screen().imReady && ada.CanTap("closeSmithyBtn"); }, 5);
    Tap("closeSmithyBtn");
  }
}

// A strike given up on and struck again may be answered late, with success: its fire burns, but
// the smithy still waits for the strike asked since, and takes no third.
TEST_F(SmithyJourney, ALateSuccessLeavesTheStrikeAskedSince) {
  auto& link = ada.Service<session::NetworkClient>();
  Open();
  Place(Kind::Weapon, 3);
  Place(Kind::Material, forgeStone);
  link.SetPaused(true);
  Tap("ForgeUpgradeBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  Place(Kind::Weapon, 3);
  Place(Kind::Material, forgeStone);
  game.StallBackend(true);
  Tap("ForgeUpgradeBtn");
  link.SetPaused(false);
  // Long enough for the first strike's fire and blast to end.
  ada.Wait(3);
  EXPECT_FALSE(ada.CanTap("closeSmithyBtn")) << "the strike still waits";
  EXPECT_FALSE(Screen().imReady);
  game.StallBackend(false);
  ada.WaitUntil([&] { return Screen().imReady && ada.CanTap("closeSmithyBtn"); }, 5);
}

// A request given up on is answered by a notice while a strike asked since is out: the bag's sale
// refused, or a proposal's late success. The notice is that request's, so the strike stays out,
// and tapped again it waits for its own answer rather than striking a second time.
TEST_F(SmithyJourney, AnotherRequestsLateNoticeLeavesTheStrikeOut) {
  auto& link = ada.Service<session::NetworkClient>();
  const auto givenUp = [&](std::string_view send) {
    link.SetPaused(true);
    Tap(send);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  };
  const auto sale = [&] {
    Tap("openInventory");
    ada.Character().wallet.coin = practice::mostInWallet - 100;
    EquipmentSlot* fish = nullptr;
    for (auto* slot : ada.Find("BagTransform").GetObject().FindAllBelow<EquipmentSlot>()) {
      if (slot->Shown() && slot->GetItem().TypeClass == Kind::MountFood) fish = slot;
    }
    ASSERT_NE(fish, nullptr);
    Tap(fish->GetObject().Get<ui::Widget>());
    Tap("DeleteBtn");
    givenUp("confirmDeleteBtn");
    Tap("closeInventoryBtn");
    ada.Character().wallet.coin = purse;
  };
  Client& bo = game.NewPlayer("Borislav");
  const auto proposal = [&] {
    ada.Character().wallet.gem = purse;
    ada.Service<session::MenuHub>().OpenProfile(bo.Character().Cid());
    ada.WaitForText("Borislav");
    Tap("Propose");
    ada.Type("ProposalInput", "XAKZSRPP");
    givenUp("sendProposalBtn");
    Tap("closeProfileBtn");
  };
  const struct {
    std::function<void()> giveUp;
    std::string_view told;
  } cases[] = {{sale, "Your wallet is full"}, {proposal, "Your proposal is on its way"}};
  int answers = 0;
  for (const char* answer : {"ForgeUpdate", "DataNotCorrect"}) {
    link.On(answer, &link, [&answers] { ++answers; });
  }
  for (const auto& [giveUp, told] : cases) {
    SCOPED_TRACE(told);
    link.SetPaused(false);
    Open();
    Tap("closeSmithyBtn");
    giveUp();

    Open();
    Give(forgeStone, 1);
    Place(Kind::Weapon, 3);
    Place(Kind::Material, forgeStone);
    answers = 0;
    game.StallBackend(true);
    Tap("ForgeUpgradeBtn");
    link.SetPaused(false);
    ada.Wait(0.3f);
    ASSERT_TRUE(ada.Reads(told));
    ada.Tap("ForgeUpgradeBtn");
    ada.Wait(0.3f);
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.Shows("SuccessPop") || ada.Shows("FailedPop"); }, 5);
    ada.WaitUntil([&] { return Screen().imReady && ada.CanTap("closeSmithyBtn"); }, 5);
    ada.Wait(1);
    EXPECT_EQ(answers, 1) << "the strike went out twice";
    Tap("closeSmithyBtn");
  }
}

// Each tap is heard once: the hub's button clicks, a tab's toggle ticks.
TEST_F(SmithyJourney, EachTapIsHeardOnce) {
  Ears ears(ada.GetRuntime());
  Open();
  EXPECT_EQ(ears.Heard("ui/click"), 1);
  EXPECT_EQ(ears.Heard("ui/toggle"), 0);
  for (const char* tab : {"SynthesisBtn", "stoneListBtn", "gearListBtn", "ForgeBtn"}) {
    ears.Forget();
    Tap(tab);
    EXPECT_EQ(ears.Heard("ui/toggle"), 1) << tab;
    EXPECT_EQ(ears.Heard("ui/click"), 0) << tab;
  }
}

TEST_F(SmithyJourney, EachRefusalHasItsReply) {
  const int sword = SlotOf(Kind::Weapon, 3);
  const int forging = SlotOf(Kind::Material, forgeStone);
  const int energy = SlotOf(Kind::Material, energyStone);
  const int first = Bag().Add(Stock().Make(Kind::Ring, 3));
  const int second = Bag().Add(Stock().Make(Kind::Ring, 3));
  Bag().Slot(sword).EnergyLvl = 6;
  Bag().Slot(SlotOf(Kind::Weapon, 7)).level = items::lastForgeLevel;
  while (Bag().Add(Stock().Make(Kind::Necklace, 1)) > 0) {
  }

  std::map<std::string, int> heard;
  auto& link = ada.Service<session::NetworkClient>();
  for (const char* refusal : {"NothingToChange", "FullEvolution", "NoBag"}) {
    link.On(refusal, &link, [&heard, refusal] { ++heard[refusal]; });
  }
  link.Emit("Convert", items::ConvertInfo{5, 0, first, 3, 5, 0, second, 3});
  link.Emit("EnergyUpgrade", items::EnergyInfo{.ETypeClass = 1,
                                               .ESlot = sword,
                                               .EIDx = 3,
                                               .FTypeClass = 17,
                                               .FSlot = energy,
                                               .FIDx = energyStone,
                                               .Flevel = 1,
                                               .FQty = 1});
  link.Emit("Forge", items::ForgeInfo{.ETypeClass = 1,
                                      .ESlot = SlotOf(Kind::Weapon, 7),
                                      .EIDx = 7,
                                      .Elevel = items::lastForgeLevel,
                                      .FTypeClass1 = 17,
                                      .FSlot1 = forging,
                                      .FIDx1 = forgeStone,
                                      .Flevel1 = 1});
  items::FusionInfo fuse;
  for (int* field : {&fuse.FSlot1, &fuse.FSlot2, &fuse.FSlot3, &fuse.FSlot4}) *field = forging;
  for (int* field : {&fuse.FIDx1, &fuse.FIDx2, &fuse.FIDx3, &fuse.FIDx4}) *field = forgeStone;
  for (int* field : {&fuse.FTypeClass1, &fuse.FTypeClass2, &fuse.FTypeClass3, &fuse.FTypeClass4}) {
    *field = 17;
  }
  fuse.Flevel1 = fuse.Flevel2 = fuse.Flevel3 = fuse.Flevel4 = 1;
  // A full bag has no room for what a fusion would make, so it is refused before the dice fall,
  // every time: a failure would take the stones, and a success could never come.
  const int stones = Bag().Slot(forging).Quantity;
  constexpr int tries = 20;
  for (int tried = 0; tried < tries; ++tried) {
    link.Emit("Fusion", fuse);
    ada.Wait(0.1f);
  }
  ada.Wait(0.2f);
  EXPECT_EQ(Bag().Slot(forging).Quantity, stones);
  EXPECT_EQ(heard, (std::map<std::string, int>{
                       {"FullEvolution", 2}, {"NoBag", tries}, {"NothingToChange", 1}}));
}

// Work with anything bound binds the tradable piece that it goes into, on every tab: else a bound
// stone or piece could be worked into one for the market.
TEST_F(SmithyJourney, WhatIsBoundBindsThePieceThatItGoesInto) {
  const auto tradableAxe = [&] {
    Item axe = Stock().Make(Kind::Weapon, 11);
    axe.Bound = items::tradable;
    return Bag().Add(std::move(axe));
  };
  Item worked = Stock().Make(Kind::Weapon, 11);
  worked.level = 3;
  const int boundAxe = Bag().Add(std::move(worked));
  const int energy = SlotOf(Kind::Material, energyStone);
  const int rolling = Bag().Add(Stock().Make(Kind::Material, synthesisStone, 5));
  const int gems = SlotOf(Kind::Material, newElementGem);
  for (const int slot : {boundAxe, energy, rolling, gems}) {
    ASSERT_EQ(Bag().Slot(slot).Bound, items::boundToOwner);
  }
  const std::pair<const char*, std::function<net::Json(int)>> crafts[] = {
      {"EnergyUpgrade",
       [&](int axe) {
         return net::Json(items::EnergyInfo{.ETypeClass = 1,
                                            .ESlot = axe,
                                            .EIDx = 11,
                                            .FTypeClass = 17,
                                            .FSlot = energy,
                                            .FIDx = energyStone,
                                            .Flevel = 1,
                                            .FQty = 1});
       }},
      {"SynRoll",
       [&](int axe) {
         return net::Json(items::SynInfo{1, 0, axe, 11, 17, rolling, synthesisStone, 1});
       }},
      {"Element",
       [&](int axe) {
         return net::Json(items::SynInfo{1, 0, axe, 11, 17, gems, newElementGem, 0});
       }},
      {"Convert",
       [&](int axe) { return net::Json(items::ConvertInfo{1, 0, axe, 11, 1, 0, boundAxe, 11}); }},
  };
  auto& link = ada.Service<session::NetworkClient>();
  int answers = 0;
  link.On("SmithyUpdate", &link, [&] { ++answers; });
  for (const auto& [event, request] : crafts) {
    const int axe = tradableAxe();
    ASSERT_GT(axe, 0);
    answers = 0;
    link.Emit(event, request(axe));
    ada.Wait(0.2f);
    EXPECT_EQ(answers, 1) << event;
    EXPECT_EQ(Bag().Slot(axe).Bound, items::boundToOwner) << event;
  }
}

// Each gem does what its own text says: the Elemental Gem gives a piece an element or raises its
// level, the Elemental Rainbow changes the element of a piece that has one, at the level it had.
TEST_F(SmithyJourney, EachElementGemDoesWhatItSays) {
  struct Case {
    int gem;
    int element, level;
    bool sameElement;  // else another one
    int levelAfter;
  };
  const Case cases[] = {
      {newElementGem, 0, 0, false, 1},
      {newElementGem, 3, 1, true, 2},
      {items::changeElementGem, 3, 1, false, 1},
      {items::changeElementGem, 3, 2, false, 2},
  };
  auto& link = ada.Service<session::NetworkClient>();
  for (const Case& each : cases) {
    Item piece = Stock().Make(Kind::Ring, 1);
    piece.Element = each.element;
    piece.ElementLevel = each.level;
    const int ring = Bag().Add(std::move(piece));
    Give(each.gem, 99);
    ASSERT_GT(ring, 0);
    // The dice are the backend's: strike until the piece changes.
    for (int tries = 0; tries < 400; ++tries) {
      const Item& now = Bag().Slot(ring);
      if (now.Element != each.element || now.ElementLevel != each.level) break;
      if (SlotOf(Kind::Material, each.gem) == 0) Give(each.gem, 99);
      ada.Character().wallet.coin = purse;
      link.Emit("Element", items::SynInfo{Number(Kind::Ring), 0, ring, 1, 17,
                                          SlotOf(Kind::Material, each.gem), each.gem, 0});
      ada.Wait(0.1f);
    }
    const Item& after = Bag().Slot(ring);
    const std::string what = fmt::format("gem {} on {}/{}", each.gem, each.element, each.level);
    ASSERT_NE(std::pair(after.Element, after.ElementLevel), std::pair(each.element, each.level))
        << what;
    EXPECT_GE(after.Element, 1) << what;
    EXPECT_EQ(after.Element == each.element, each.sameElement) << what;
    EXPECT_EQ(after.ElementLevel, each.levelAfter) << what;
    Bag().Slot(ring) = {};
  }
}

// The evolution dialog offers the whole stack: a weapon a little short of the last level eats what
// takes it there, and the other stones and their price stay with the player.
TEST_F(SmithyJourney, AnEvolutionPastTheLastLevelEatsOnlyWhatItNeeds) {
  const int sword = SlotOf(Kind::Weapon, 3);
  const int energy = SlotOf(Kind::Material, energyStone);
  Item& weapon = Bag().Slot(sword);
  weapon.EnergyLvl = avatar::lastEvolution - 1;
  weapon.EnergyMx = Stock().EvolutionNeeds(weapon.EnergyLvl);
  weapon.EnergyExp = weapon.EnergyMx - 15;  // two stones of 10
  const int each = *items::EvolutionCost(Stock().Config(), Bag().Slot(energy).CombineLvl, 1);
  ada.Service<session::NetworkClient>().Emit("EnergyUpgrade", items::EnergyInfo{.ETypeClass = 1,
                                                                                .ESlot = sword,
                                                                                .EIDx = 3,
                                                                                .FTypeClass = 17,
                                                                                .FSlot = energy,
                                                                                .FIDx = energyStone,
                                                                                .Flevel = 1,
                                                                                .FQty = 20});
  ada.Wait(0.2f);
  EXPECT_EQ(Bag().Slot(sword).EnergyLvl, avatar::lastEvolution);
  EXPECT_EQ(Bag().Slot(energy).Quantity, 18);
  EXPECT_EQ(ada.Character().wallet.coin, purse - 2 * each);
}

// The tray counts a stone's worth times the stones, as a meal's is counted: so does the weapon.
TEST_F(SmithyJourney, StonesOfAFractionalWorthAddWhatTheTrayShows) {
  const int sword = SlotOf(Kind::Weapon, 3);
  const int energy = SlotOf(Kind::Material, energyStone);
  Bag().Slot(energy).FunctionPer = 2.5f;
  const int before = Bag().Slot(sword).EnergyExp;
  ada.Service<session::NetworkClient>().Emit("EnergyUpgrade", items::EnergyInfo{.ETypeClass = 1,
                                                                                .ESlot = sword,
                                                                                .EIDx = 3,
                                                                                .FTypeClass = 17,
                                                                                .FSlot = energy,
                                                                                .FIDx = energyStone,
                                                                                .Flevel = 1,
                                                                                .FQty = 3});
  ada.Wait(0.2f);
  EXPECT_EQ(Bag().Slot(sword).EnergyExp, before + 7);
  EXPECT_EQ(Bag().Slot(energy).Quantity, 17);
}

// The parameter comes first, so that it is there when the journey is made.
class SmithyOverTheWire : public testing::WithParamInterface<net::Transport>, public SmithyJourney {
 protected:
  SmithyOverTheWire() : SmithyJourney(GetParam()) {}
};
OVER_BOTH_TRANSPORTS(SmithyOverTheWire);

// "No Answer! Try Again" and a tap again, while the first strike is out still: the backend cannot
// tell a copy in a later frame from a strike meant twice, and fused the stones twice over. The tap
// again waits for the first's answer, and is let go of by it; a strike tapped after it is another.
TEST_P(SmithyOverTheWire, ATapAgainAfterAGiveUpStrikesOnce) {
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [this](bool held) { game.StallBackend(held); };
  const auto stones = [this] { return Bag().Slot(SlotOf(Kind::Material, forgeStone)).Quantity; };
  Give(forgeStone, 20);
  Open();
  Tap("FusionBtn");
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const int had = stones();
    const int gold = ada.Character().wallet.coin;
    for (int holder = 0; holder < items::trayHolders; ++holder) Place(Kind::Material, forgeStone);
    hold(true);
    Tap("FusionUpgradeBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    Tap("FusionUpgradeBtn");
    EXPECT_FALSE(ada.CanTap("closeSmithyBtn")) << "the tap again waits";
    hold(false);
    ada.WaitUntil([&] { return Screen().imReady && ada.CanTap("closeSmithyBtn"); }, 5);
    EXPECT_EQ(stones(), had - items::trayHolders);
    const int price = gold - ada.Character().wallet.coin;
    EXPECT_GT(price, 0);
    for (int holder = 0; holder < items::trayHolders; ++holder) Place(Kind::Material, forgeStone);
    Strike("FusionUpgradeBtn");
    EXPECT_EQ(stones(), had - 2 * items::trayHolders);
    EXPECT_EQ(ada.Character().wallet.coin, gold - 2 * price);
  }
}

TEST_P(SmithyOverTheWire, TheBackendRefusesWhatThePlayerWasNotShown) {
  Client& bob = game.NewPlayer("Bobbins");
  practice::Bag& bobs = Stock().BagOf(bob.Character());
  const int bobsAxe = bobs.Add(Stock().Make(Kind::Weapon, 11));
  const int sword = SlotOf(Kind::Weapon, 3);
  const int helmet = SlotOf(Kind::Helmet, 33);
  const int forging = SlotOf(Kind::Material, forgeStone);
  const int rolling = SlotOf(Kind::Material, synthesisStone);
  const int energy = SlotOf(Kind::Material, energyStone);
  const int gems = SlotOf(Kind::Material, newElementGem);
  const int empty = Bag().Size();
  ASSERT_FALSE(Bag().Slot(empty).Occupied());
  ASSERT_GE(Bag().Slot(forging).Quantity, 3);
  const int changing = Bag().Add(Stock().Make(Kind::Material, items::changeElementGem));
  ASSERT_GT(changing, 0);
  Bag().Slot(helmet).Element = Bag().Slot(helmet).ElementLevel = 0;
  const Item& wornWeapon = Bag().worn[Kind::Weapon];
  ASSERT_TRUE(wornWeapon.Worn());
  const auto forge = [&](int slot, int id, int stoneKind, int stoneSlot, int stoneId,
                         int level = 2) {
    return items::ForgeInfo{.ETypeClass = 1,
                            .ESlot = slot,
                            .EIDx = id,
                            .Elevel = level,
                            .FTypeClass1 = stoneKind,
                            .FSlot1 = stoneSlot,
                            .FIDx1 = stoneId,
                            .Flevel1 = 1};
  };
  // Four holders, each with a slot, an id and a grade.
  const auto fuse = [](const std::array<std::array<int, 3>, 4>& stones) {
    net::Json info = net::Json::Object();
    for (int holder = 1; const auto& [slot, id, level] : stones) {
      info.Set(fmt::format("FTypeClass{}", holder), 17)
          .Set(fmt::format("FSlot{}", holder), slot)
          .Set(fmt::format("FIDx{}", holder), id)
          .Set(fmt::format("Flevel{}", holder++), level);
    }
    return info;
  };
  const auto evolve = [&](int quantity) {
    return items::EnergyInfo{.ETypeClass = 1,
                             .ESlot = sword,
                             .EIDx = 3,
                             .FTypeClass = 17,
                             .FSlot = energy,
                             .FIDx = energyStone,
                             .Flevel = 1,
                             .FQty = quantity};
  };
  const std::pair<const char*, net::Json> lies[] = {
      // another player's piece, where this one has something else
      {"Forge", forge(bobsAxe, 11, 17, forging, forgeStone)},
      {"Forge", forge(empty, 3, 17, forging, forgeStone)},
      // the piece as its own stone
      {"Forge", forge(sword, 3, 1, sword, 3)},
      {"Forge", forge(sword, 3, 17, rolling, synthesisStone)},
      {"Forge", forge(sword, 3, 17, forging, forgeStone, 7)},
      {"Forge", net::Json(forge(sword, 3, 17, forging, forgeStone)).Set("EEquip", 1)},
      // the worn weapon under another weapon's id
      {"Forge",
       net::Json(forge(0, wornWeapon.EquipmenId + 1, 17, forging, forgeStone, wornWeapon.level))
           .Set("EEquip", 1)},
      // a stone as the piece, and stones that lie about their kind or grade
      {"Forge",
       net::Json(forge(forging, forgeStone, 17, forging, forgeStone, Bag().Slot(forging).level))
           .Set("ETypeClass", 17)},
      {"Forge", forge(sword, 3, 1, forging, forgeStone)},
      {"Forge", net::Json(forge(sword, 3, 17, forging, forgeStone)).Set("Flevel1", 2)},
      // no stone at all
      {"Forge", items::ForgeInfo{.ETypeClass = 1, .ESlot = sword, .EIDx = 3, .Elevel = 2}},
      {"Convert", items::ConvertInfo{1, 0, sword, 3, 1, 0, sword, 3}},
      {"Convert", items::ConvertInfo{1, 0, sword, 3, 2, 0, helmet, 33}},
      {"EnergyUpgrade", evolve(0)},
      {"EnergyUpgrade", evolve(21)},
      {"EnergyUpgrade", evolve(-5)},
      {"EnergyUpgrade", net::Json(evolve(1)).Set("FQty", "all")},
      {"EnergyUpgrade", items::EnergyInfo{.ETypeClass = 2,
                                          .ESlot = helmet,
                                          .EIDx = 33,
                                          .FTypeClass = 17,
                                          .FSlot = energy,
                                          .FIDx = energyStone,
                                          .Flevel = 1,
                                          .FQty = 1}},
      {"Element", items::SynInfo{1, 0, sword, 3, 17, rolling, synthesisStone, 1}},
      {"Element", items::SynInfo{1, 0, sword, 3, 17, gems, 17, 0}},
      // a gem that changes an element, on a piece that has none
      {"Element", items::SynInfo{2, 0, helmet, 33, 17, changing, items::changeElementGem, 0}},
      {"SynRoll", items::SynInfo{1, 0, sword, 3, 17, forging, forgeStone, 1}},
      {"Fusion", items::FusionInfo{17, forging, 1, 1, 17, forging, 1, 1, 17, rolling, 6, 1}},
      {"Fusion", {}},
      // four stones that are not alike
      {"Fusion", fuse({{{forging, forgeStone, 1},
                        {forging, forgeStone, 1},
                        {forging, forgeStone, 1},
                        {rolling, synthesisStone, 1}}})},
  };
  auto& link = ada.Service<session::NetworkClient>();
  int refusals = 0;
  link.On("DataNotCorrect", &link, [&] { ++refusals; });
  const auto unchanged = [&, bag = net::Json(Bag()), gold = ada.Character().wallet.coin] {
    EXPECT_EQ(net::Json(Bag()), bag);
    EXPECT_EQ(ada.Character().wallet.coin, gold);
  };
  for (const auto& [event, data] : lies) link.Emit(event, data);
  ada.Wait(0.2f);
  EXPECT_EQ(refusals, std::ssize(lies));
  unchanged();

  // Too little gold, whatever the client believes.
  int broke = 0;
  link.On("FundsErrorMount", &link, [&] { ++broke; });
  const int gold = std::exchange(ada.Character().wallet.coin, 50);
  link.Emit("Forge", forge(sword, 3, 17, forging, forgeStone));
  ada.Wait(0.2f);
  EXPECT_EQ(broke, 1);
  ada.Character().wallet.coin = gold;
  unchanged();

  // Stones worth no experience, or too little for a whole point, would be eaten for nothing.
  int idle = 0;
  link.On("NothingToChange", &link, [&] { ++idle; });
  for (const float worth : {0.0f, 0.5f}) {
    const float was = std::exchange(Bag().Slot(energy).FunctionPer, worth);
    const net::Json bag(Bag());
    link.Emit("EnergyUpgrade", evolve(1));
    ada.Wait(0.2f);
    EXPECT_EQ(net::Json(Bag()), bag) << worth;
    EXPECT_EQ(ada.Character().wallet.coin, gold) << worth;
    Bag().Slot(energy).FunctionPer = was;
  }
  EXPECT_EQ(idle, 2);
  unchanged();

  // One that has not signed in is not heard.
  Client& stranger = game.StartClient();
  auto& identity = stranger.Service<session::UserAccountHash>();
  identity.Server = ada.Service<session::UserAccountHash>().Server;
  identity.Email = Journey::EmailOf("Adaline");
  identity.TempId = "a guess";
  stranger.Service<session::NetworkClient>().StartUp(0);
  stranger.Wait(1);
  stranger.Service<session::NetworkClient>().Emit("Forge",
                                                  forge(sword, 3, 17, forging, forgeStone));
  stranger.Wait(0.5f);
  unchanged();

  // Sent twice in one frame, done once, and both copies hear the same outcome.
  std::vector<net::Json> done;
  link.On("ForgeUpdate", &link, [&](const net::Json& data) { done.push_back(data); });
  refusals = 0;
  const int stones = Bag().Slot(forging).Quantity;
  link.Emit("Forge", forge(sword, 3, 17, forging, forgeStone));
  link.Emit("Forge", forge(sword, 3, 17, forging, forgeStone));
  ada.Wait(0.2f);
  EXPECT_EQ(refusals, 0);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0], done[1]);
  EXPECT_EQ(Bag().Slot(forging).Quantity, stones - 1);
}

}  // namespace
}  // namespace craterwind::test
