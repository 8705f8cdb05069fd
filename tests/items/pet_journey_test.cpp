// The pet corner by taps: food from the shop, a pet taken along, fed, rested and given away.
#include <functional>
#include <limits>
#include <tuple>

#include <gmock/gmock.h>

#include "avatar/char_manager.h"
#include "avatar/char_manager_pose.h"
#include "engine/animation/animator.h"
#include "engine/draw/sprite.h"
#include "items/inventory/equipment_manager.h"
#include "items/pets/pet_manager.h"
#include "items/shop/shop_manager.h"
#include "items/stable/mount_manager.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "tests/items/food_tray.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Kind;

class PetJourney : public testing::Test {
 protected:
  explicit PetJourney(net::Transport transport = net::Transport::Memory) : game(transport) {
    // As if two dungeons had been won.
    Pets().Adopt(ada.Character(), 2);
    Pets().Adopt(ada.Character(), 8);
  }
  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  void TapTile(int index) {
    ada.Tap(ada.Find("PetBasketTrans")
                .GetObject()
                .FindAllBelow<items::PetSlot>()
                .at(index)
                ->GetObject()
                .Get<ui::Widget>());
    ada.Wait(0.3f);
  }
  int Held(Kind kind, int id) {
    int count = 0;
    for (const items::Item& item :
         game.Backend().Get<practice::Items>().BagOf(ada.Character()).slots) {
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id)
        count += item.Quantity;
    }
    return count;
  }
  // What the next battle would give Adaline.
  int Hp() {
    return game.Backend().Get<practice::Items>().BuildFighter(ada.Character()).stats[0].hp;
  }
  practice::PetCorner& Pets() { return game.Backend().Get<practice::PetCorner>(); }
  practice::PetCorner::Pets& Kept() { return Pets().PetsOf(ada.Character()); }
  // The picture of the pet that walks beside Adaline in the town, or "" for none.
  std::string PetBesideAda() { return PetBesideAdaAsSeenBy(ada); }
  std::string PetBesideAdaAsSeenBy(Client& viewer) {
    const Ref<Object> avatar = viewer.GetRuntime().GetWorld().FindRoot(ada.Character().Cid());
    for (const Sprite* pet : avatar->Part("sPetLocation").FindAllBelow<Sprite>()) {
      if (pet->PictureName().find("avatar/pet/") != std::string::npos) return pet->PictureName();
    }
    return "";
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
};

TEST_F(PetJourney, APetIsTakenAlongFedRestedAndGivenAway) {
  Tap("openPet");
  ada.ShotEverySize("items/pets");
  EXPECT_EQ(ada.TextOf("DetailName"), "Peep");
  const int hp = Hp();
  Tap("UsedBtn");
  EXPECT_EQ(Kept().inUse, 1);
  EXPECT_EQ(Hp(), hp + 30);  // the chick's, at its first level
  EXPECT_TRUE(ada.Shows("isSelectedObj"));
  EXPECT_THAT(PetBesideAda(), testing::HasSubstr("chick"));
  ada.ShotEverySize("items/pets_along");

  Tap("FeedBtn");
  ada.ShotEverySize("items/pets_no_food");
  // With nothing to choose, the notice stands in the middle of the dialog, not half of it blank.
  const Rect notice = ada.Find<ui::Widget>("noFoodTxt").WindowBox();
  const Rect dialog = ada.Find<ui::Widget>("closeFoodBtn").WindowBox();
  EXPECT_NEAR(notice.Centre().x, dialog.Centre().x, 1);
  Tap("closeFoodBtn");
  Tap("closePetBtn");

  Tap("openShop");
  Tap("focus3");
  Tap("fishBtn");
  for (auto* row : ada.Find("FishPanel").GetObject().FindAllBelow<items::ShopListManager>()) {
    if (row->row.IType == Kind::PetFood && row->row.IId == 1) {
      ada.Tap(row->GetObject().Part<ui::Widget>("BuyObj"));
    }
  }
  ada.Wait(0.3f);
  Tap("QtyDrop");
  Tap("10");
  EXPECT_EQ(ada.TextOf("shopListConfirm/Price"), "500");
  ada.ShotEverySize("items/shop_quantity");
  Tap("confirmBuyBtn");
  EXPECT_EQ(Held(Kind::PetFood, 1), 10);
  Tap("closeShopBtn");

  Tap("openPet");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  EXPECT_TRUE(ada.Reads("+200 Exp"));
  ada.ShotEverySize("items/pets_meal");
  Tap("FeedBtnEmit");
  EXPECT_EQ(Kept().slots[0].level, 2);
  EXPECT_EQ(ada.TextOf("LevelInfo"), "Lv. 2");
  EXPECT_EQ(ada.TextOf("LevelInfoExp"), "100 / 200");
  EXPECT_EQ(Held(Kind::PetFood, 1), 0);
  ada.ShotEverySize("items/pets_fed");

  Tap("RestdBtn");
  EXPECT_EQ(Kept().inUse, 0);
  EXPECT_EQ(PetBesideAda(), "");
  TapTile(1);
  EXPECT_EQ(ada.TextOf("DetailName"), "Hoot");
  Tap("DisposeBtn");
  ada.ShotEverySize("items/pets_dispose");
  Tap("confirmDisposeBtn");
  EXPECT_EQ(Kept().slots[1].species, 0);
  EXPECT_EQ(Held(Kind::PetFood, 1), 2);
  EXPECT_EQ(std::ssize(ada.Find("PetBasketTrans").GetObject().FindAllBelow<items::PetSlot>()), 1);
  ada.ShotEverySize("items/pets_after");
}

TEST_F(PetJourney, OthersInTheTownSeeThePetTakenAlongAndLeftAtHome) {
  Client& bob = game.NewPlayer("Bobbins");
  Tap("openPet");
  Tap("UsedBtn");
  bob.Wait(0.3f);
  EXPECT_THAT(PetBesideAdaAsSeenBy(bob), testing::HasSubstr("chick"));
  TapTile(1);
  Tap("UsedBtn");
  bob.Wait(0.3f);
  EXPECT_THAT(PetBesideAdaAsSeenBy(bob), testing::HasSubstr("owl"));
  Tap("RestdBtn");
  bob.Wait(0.3f);
  EXPECT_EQ(PetBesideAdaAsSeenBy(bob), "");
}

TEST_F(PetJourney, APetThatTheFigureCameWithLendsItsStatsToTheFirstBattle) {
  // As a seasoned character is made: the pet walks beside it before its corner is ever opened.
  Client& vera =
      game.NewPlayer("Veronica", [](practice::Character& character) { character.look.petId = 2; });
  const auto hp = [&](Client& client) {
    return game.Backend().Get<practice::Items>().BuildFighter(client.Character()).stats[0].hp;
  };
  EXPECT_EQ(hp(vera), hp(ada) + 30);  // the chick's, at its first level
  vera.Tap("openInventory");
  vera.Wait(0.3f);
  EXPECT_TRUE(vera.Reads(fmt::format("Hp: {}", hp(vera))));
}

TEST_F(PetJourney, ThePetBesideTheInventorysFigureIsClearOfItsSlots) {
  // Where the left edge of the pet drawn beside the inventory's figure is, in the window, and
  // where the column of slots on that side ends.
  const auto edges = [&] {
    const auto& stage = ada.Find<ui::Stage>("CharacterEquip");
    Object& doll = stage.GetObject().FindAllBelow<avatar::CharManagerPose>().at(0)->GetObject();
    const float petX = doll.Part("sPetLocation").WorldPosition().x - doll.WorldPosition().x;
    const Rect box = stage.WindowBox();
    // A pet's picture is drawn within half a unit of its middle.
    const float left = box.min.x + box.size.x * stage.origin.x + (petX - 0.5f) * stage.unit;
    return std::pair(left, ada.Find<ui::Widget>("EyePos").WindowBox().Max().x);
  };
  Tap("openPet");
  Tap("UsedBtn");
  Tap("closePetBtn");
  Tap("openInventory");
  Tap("closeInventoryBtn");
  Tap("openInventory");
  const auto [onFoot, column] = edges();
  EXPECT_GE(onFoot, column) << "on foot";
  Tap("closeInventoryBtn");

  game.Backend().Get<practice::Items>().BagOf(ada.Character()).mounts = {1};
  Tap("openMount");
  Tap("MountUsedBtn");
  Tap("closeMountBtn");
  Tap("openInventory");
  const auto [riding, columnToo] = edges();
  EXPECT_GE(riding, columnToo) << "riding";
  ada.ShotEverySize("items/inventory_pet");
}

// With the first slot empty, the corner shows a pet that it holds, not half a screen of nothing.
TEST_F(PetJourney, WithTheFirstPetGivenAwayTheCornerShowsTheNext) {
  Tap("openPet");
  ASSERT_EQ(ada.TextOf("DetailName"), "Peep");
  Tap("DisposeBtn");
  Tap("confirmDisposeBtn");
  ASSERT_EQ(Kept().slots[0].species, 0);
  EXPECT_TRUE(ada.Shows("petDetail"));
  EXPECT_EQ(ada.TextOf("DetailName"), "Hoot");
  EXPECT_TRUE(ada.CanTap("UsedBtn"));
  Tap("closePetBtn");
  Tap("openPet");
  EXPECT_TRUE(ada.Shows("petDetail"));
  EXPECT_EQ(ada.TextOf("DetailName"), "Hoot");
}

// The corner reopens on the pet that it names, and only that tile is marked as the one shown.
TEST_F(PetJourney, OnlyThePetShownIsMarkedWhenTheCornerOpensAgain) {
  const auto marked = [&] {
    std::vector<int> tiles;
    const auto all = ada.Find("PetBasketTrans").GetObject().FindAllBelow<items::PetSlot>();
    for (int index = 0; index < std::ssize(all); ++index) {
      if (all[index]->GetObject().Part("chosenMark").Shown()) tiles.push_back(index);
    }
    return tiles;
  };
  Tap("openPet");
  TapTile(1);
  ASSERT_EQ(ada.TextOf("DetailName"), "Hoot");
  Tap("closePetBtn");
  Tap("openPet");
  ASSERT_EQ(ada.TextOf("DetailName"), "Peep");
  EXPECT_THAT(marked(), testing::ElementsAre(0));
  TapTile(1);
  EXPECT_THAT(marked(), testing::ElementsAre(1));
}

// A pet won after the corner was first opened has its tile when the corner opens again.
TEST_F(PetJourney, APetWonSinceTheCornerWasOpenedHasItsTile) {
  Tap("openPet");
  Tap("closePetBtn");
  const int won = Pets().Adopt(ada.Character(), 5);
  ASSERT_EQ(won, 3);
  Tap("openPet");
  EXPECT_EQ(std::ssize(ada.Find("PetBasketTrans").GetObject().FindAllBelow<items::PetSlot>()), 3);
  TapTile(2);
  EXPECT_EQ(ada.TextOf("DetailName"), "Rosebud");
}

TEST_F(PetJourney, AnEmptiedSlotIsNeitherListedNorShown) {
  Tap("openPet");
  TapTile(1);
  // Slot 2 still names its old species, but says that it is empty.
  net::Json reply = net::Json::Object({{"Dispose", 1},
                                       {"PetSelect", 0},
                                       {"currentSelect", 2},
                                       {"OpenFood", 0},
                                       {"NeedUpdate", 0},
                                       {"SlotItem", 0},
                                       {"Loaded", 0},
                                       {"FoodCount", 0}});
  for (int slot = 1; slot <= 25; ++slot) {
    const auto key = [slot](std::string_view field) { return fmt::format("{}_{}", slot, field); };
    reply.Set(key("Empty"), slot == 1 ? 1 : 0)
        .Set(key("PetId"), slot == 1   ? 2
                           : slot == 2 ? 8
                                       : 0)
        .Set(key("Qty"), 1)
        .Set(key("Level"), 1)
        .Set(key("Exp"), 0);
    for (int skill = 1; skill <= 3; ++skill) reply.Set(key(fmt::format("Skill{}", skill)), 0);
  }
  ada.Player().Emit("PetOpen", reply);
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.Shows("petDetail"));
  EXPECT_FALSE(ada.Reads("Hoot"));
}

TEST_F(PetJourney, ARefusalForWantOfCoinsIsToldAndTheMealMayBeTriedAgain) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 3)));
  Tap("openPet");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  ada.Character().wallet.coin = 0;
  Tap("FeedBtnEmit");
  // On the pet corner's own notice: the inventory's lies beneath it.
  Object& corner = ada.GetRuntime().GetWorld().FindByType<items::PetManager>()->GetObject();
  EXPECT_TRUE(corner.Part("ErrorText").Shown());
  EXPECT_EQ(corner.Part<ui::Notice>("ErrorText").GetText(), "Insufficient Funds!");
  EXPECT_FALSE(corner.Part("BlockPanel").Shown());
  EXPECT_TRUE(ada.CanTap("FeedBtnEmit"));
  EXPECT_EQ(Held(Kind::PetFood, 1), 3);
}

// A tap that no answer comes for leaves its button to be tapped again, as the give-up's word asks.
TEST_F(PetJourney, AnUnansweredTapMayBeTriedAgain) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 3)));
  Tap("openPet");
  for (const std::string_view button : {"UsedBtn", "FeedBtnEmit"}) {
    SCOPED_TRACE(button);
    if (button == "FeedBtnEmit") {
      Tap("FeedBtn");
      TapFirstMeal(ada);
    }
    game.StallBackend(true);
    Tap(button);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    EXPECT_TRUE(ada.CanTap(button));
    game.StallBackend(false);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  }
  EXPECT_EQ(Kept().inUse, 1);
  EXPECT_EQ(Held(Kind::PetFood, 1), 0);  // the late meal was eaten, once
}

// A request given up on may be answered late, with success: what it tells is kept, but the pet
// corner still waits for the request asked since, and takes no third.
TEST_F(PetJourney, ALateSuccessLeavesTheRequestAskedSince) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 3)));
  auto& link = ada.Service<session::NetworkClient>();
  auto& corner = *ada.GetRuntime().GetWorld().FindByType<items::PetManager>();
  const auto& lock = corner.GetObject().Part<session::RequestLock>("BlockPanel");
  Tap("openPet");
  for (const std::string_view button : {"UsedBtn", "FeedBtnEmit"}) {
    SCOPED_TRACE(button);
    link.SetPaused(true);
    if (button == "FeedBtnEmit") {
      Tap("FeedBtn");
      TapFirstMeal(ada);
    }
    Tap(button);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    game.StallBackend(true);
    corner.OpenPet();  // as the hub's button does
    ASSERT_TRUE(lock.Held());
    link.SetPaused(false);
    ada.Wait(0.3f);
    EXPECT_TRUE(lock.Held()) << "the opening still waits";
    EXPECT_FALSE(ada.CanTap("closePetBtn"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return !lock.Held(); }, 5);
    ada.Wait(0.3f);
  }
  EXPECT_EQ(Kept().inUse, 1);
  EXPECT_EQ(Held(Kind::PetFood, 1), 0);
}

class PetOverTheWire : public PetJourney {
 protected:
  PetOverTheWire() : PetJourney(net::Transport::Tcp) {}
};

// "No Answer! Try Again" and a tap again, while the first meal is out still: the backend cannot
// tell a copy in a later frame from a meal meant twice, and fed the pet twice over. The tap again
// waits for the first's answer, and is let go of by it; a meal tapped after it is another.
TEST_F(PetOverTheWire, ATapAgainAfterAGiveUpFeedsOnce) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 6)));
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [this](bool held) { game.StallBackend(held); };
  const auto tray = [this] {
    if (ada.CanTap("FeedBtnEmit")) return;
    Tap("FeedBtn");
    TapFirstMeal(ada);
    // One at a time, so that the stack lasts for three meals: past the most, the amount wraps.
    Tap("FoodPnl/amount/plusBtn");
    ASSERT_EQ(ada.TextOf("FoodPnl/amount/amountTxt"), "1");
  };
  const auto feed = [&] {
    tray();
    Tap("FeedBtnEmit");
  };
  Tap("openPet");
  ada.WaitUntil([&] { return ada.CanTap("FeedBtn"); }, 2);
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const int food = Held(Kind::PetFood, 1);
    const int coins = ada.Character().wallet.coin;
    tray();
    hold(true);
    feed();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    feed();
    EXPECT_FALSE(ada.CanTap("closePetBtn")) << "the tap again waits";
    hold(false);
    ada.WaitUntil([&] { return ada.CanTap("closePetBtn"); }, 5);
    ada.Wait(1);
    const int eaten = food - Held(Kind::PetFood, 1);
    const int price = coins - ada.Character().wallet.coin;
    EXPECT_GT(eaten, 0);
    feed();
    ada.Wait(1);
    EXPECT_EQ(Held(Kind::PetFood, 1), food - 2 * eaten);
    EXPECT_EQ(ada.Character().wallet.coin, coins - 2 * price);
  }
}

// Two pets' meals given up on, and the first tapped again: the two answers, when they come, are
// the two meals', and each is done with. A meal tapped after them, the second pet's again, is one
// of its own, and is eaten: it was taken for the second still out, and waited for an answer that
// had come, until "No Answer! Try Again".
TEST_F(PetOverTheWire, MealsAnsweredAfterATapAgainLeaveNoneOut) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 6)));
  const auto feed = [&](int tile) {
    if (ada.CanTap("closeFoodBtn")) Tap("closeFoodBtn");
    TapTile(tile);
    Tap("FeedBtn");
    TapFirstMeal(ada);
    Tap("FoodPnl/amount/plusBtn");
    ASSERT_EQ(ada.TextOf("FoodPnl/amount/amountTxt"), "1");
    Tap("FeedBtnEmit");
  };
  Tap("openPet");
  ada.WaitUntil([&] { return ada.CanTap("FeedBtn"); }, 2);
  const int food = Held(Kind::PetFood, 1);
  game.StallBackend(true);
  for (const int tile : {0, 1}) {
    feed(tile);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  }
  feed(0);
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.CanTap("closePetBtn"); }, 5);
  ada.Wait(1);
  EXPECT_EQ(Held(Kind::PetFood, 1), food - 2);
  feed(1);
  ada.Wait(1);
  EXPECT_FALSE(ada.Reads("One moment..."));
  EXPECT_EQ(Held(Kind::PetFood, 1), food - 3);
}

// Two pets' meals given up on, and the first tapped again: the first's answer comes, and the
// second's is still on its way when the second pet's meal is tapped again. That tap waits for the
// second's answer, and nothing is eaten a third time: the first's answer had let go of the second
// as well, and the tap again fed the second pet twice.
TEST_F(PetOverTheWire, AMealTappedAgainBeforeItsLateAnswerFeedsOnce) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 6)));
  auto& link = ada.Service<session::NetworkClient>();
  const auto feed = [&](int tile) {
    if (ada.CanTap("closeFoodBtn")) Tap("closeFoodBtn");
    TapTile(tile);
    Tap("FeedBtn");
    TapFirstMeal(ada);
    Tap("FoodPnl/amount/plusBtn");
    ASSERT_EQ(ada.TextOf("FoodPnl/amount/amountTxt"), "1");
    Tap("FeedBtnEmit");
  };
  Tap("openPet");
  ada.WaitUntil([&] { return ada.CanTap("FeedBtn"); }, 2);
  const int food = Held(Kind::PetFood, 1);
  link.SetPaused(true);
  for (const int tile : {0, 1}) {
    feed(tile);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  }
  feed(0);
  ada.Wait(1);
  // The link hands on the first meal's answer and holds the second's back.
  const Tracked gate;
  link.On("PetOpen", &gate, [&link] { link.SetPaused(true); });
  link.SetPaused(false);
  ada.WaitUntil([&] { return ada.CanTap("FeedBtn"); }, 5);
  feed(1);
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "waits for the answer still on its way";
  link.SetPaused(false);
  ada.Wait(2);
  EXPECT_EQ(Held(Kind::PetFood, 1), food - 2);
}

// Two pets' meals given up on, the first tapped again and given up on once more, or not tapped
// again at all, or a pet taken along and a meal: the first's answer, when it comes late, is the
// first request's alone, and the second pet's meal tapped again before its own answer waits for
// it. The late answer was taken for the last meal sent, and the tap again fed the second pet twice.
TEST_F(PetOverTheWire, ALateMealsAnswerSettlesOnlyItsOwnMeal) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 9)));
  auto& link = ada.Service<session::NetworkClient>();
  const auto feed = [&](int tile) {
    if (ada.CanTap("closeFoodBtn")) Tap("closeFoodBtn");
    TapTile(tile);
    Tap("FeedBtn");
    TapFirstMeal(ada);
    Tap("FoodPnl/amount/plusBtn");
    ASSERT_EQ(ada.TextOf("FoodPnl/amount/amountTxt"), "1");
    Tap("FeedBtnEmit");
  };
  Tap("openPet");
  ada.WaitUntil([&] { return ada.CanTap("FeedBtn"); }, 2);
  // A tile of its own is a meal for that pet; the first pet taken along is a request that may be
  // sent again, before the meal.
  constexpr int takeAlong = -1;
  for (const auto& [taps, meals, what] :
       {std::tuple{std::vector{0, 1}, 2, "none tapped again"},
        {std::vector{0, 1, 0}, 2, "the first given up on twice"},
        {std::vector{takeAlong, 1}, 1, "a pet taken along before the meal"}}) {
    SCOPED_TRACE(what);
    const int food = Held(Kind::PetFood, 1);
    link.SetPaused(true);
    for (const int tile : taps) {
      if (tile == takeAlong) {
        if (ada.CanTap("closeFoodBtn")) Tap("closeFoodBtn");
        TapTile(0);
        Tap("UsedBtn");
      } else {
        feed(tile);
      }
      ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
      ada.Wait(session::RequestLock::gaveUpSeconds);
    }
    // The link hands on the first meal's answer and holds the second's back.
    const Tracked gate;
    link.On("PetOpen", &gate, [&link] { link.SetPaused(true); });
    link.SetPaused(false);
    ada.WaitUntil([&] { return ada.CanTap("FeedBtn"); }, 5);
    feed(1);
    ada.Wait(1);
    EXPECT_FALSE(ada.CanTap("closePetBtn")) << "waits for the answer still on its way";
    link.SetPaused(false);
    ada.WaitUntil([&] { return ada.CanTap("closePetBtn"); }, 5);
    ada.Wait(1);
    EXPECT_EQ(Held(Kind::PetFood, 1), food - meals);
  }
}

// A stable's request given up on, and refused by a notice that its state follows, is settled by
// the two at once, and by nothing else: the stable's next request, given up on as well, keeps its
// own refusal for its funds, which the pet corner does not take for the pet taken along since.
TEST_F(PetJourney, AStablesRefusalNoticeAndItsReplySettleOneRequest) {
  auto& link = ada.Service<session::NetworkClient>();
  auto& stable = ada.GetRuntime()
                     .GetWorld()
                     .FindByType<items::MountManager>()
                     ->GetObject()
                     .Part<session::RequestLock>("Blockpanel");
  Object& corner = ada.GetRuntime().GetWorld().FindByType<items::PetManager>()->GetObject();
  Tap("openPet");
  ada.Character().wallet = {};
  link.SetPaused(true);
  // A client whose prices are older than the backend's asks for a mount that is not for sale, and
  // then for one that it cannot pay for, from the stable beneath.
  for (const int mount : {99, 1}) {
    stable.Ask("MountUnlock", items::MountSelected{.MountId = mount, .Loaded = 0});
    ada.WaitUntil([&] { return stable.GaveUp(); }, 2 * session::RequestLock::giveUpSeconds);
  }
  Tap("UsedBtn");
  link.SetPaused(false);
  ada.Wait(0.5f);
  ASSERT_TRUE(ada.Reads("That mount is not for sale"));
  EXPECT_FALSE(corner.Part<ui::Notice>("ErrorText").GetText() == "Insufficient Funds!" &&
               corner.Part("ErrorText").Shown())
      << "the stable's refusal was said for the pet taken along";
  EXPECT_EQ(Kept().inUse, 1);
  EXPECT_TRUE(ada.CanTap("closePetBtn"));
}

// A pet given away late may hand the bag back unasked, to keep for when it next opens: an equip
// asked since keeps its wait for its own answer, which that one is not.
TEST_F(PetJourney, APetGivenAwayLateEndsNoWaitOfTheBag) {
  // Hoot's food fills more than a stack, which the bag that the client holds takes in so.
  Kept().slots[1].level = 90;
  Kept().slots[1].experience = 400'500;
  Tap("openInventory");
  Tap("closeInventoryBtn");
  auto& link = ada.Service<session::NetworkClient>();
  Tap("openPet");
  TapTile(1);
  Tap("DisposeBtn");
  link.SetPaused(true);
  Tap("confirmDisposeBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  Tap("closePetBtn");
  Tap("openInventory");
  game.StallBackend(true);
  for (auto* slot : ada.Find("BagTransform").GetObject().FindAllBelow<items::EquipmentSlot>()) {
    if (slot->Shown() && slot->GetItem().TypeClass == Kind::Weapon) {
      ada.Tap(slot->GetObject().Get<ui::Widget>());
      ada.Wait(0.3f);
      break;
    }
  }
  Tap("EquipBtn");
  Object& bag = ada.GetRuntime().GetWorld().FindByType<items::EquipmentManager>()->GetObject();
  const auto& bagLock = bag.Part<session::RequestLock>("Blockpanel");
  ASSERT_TRUE(bagLock.Held());
  link.SetPaused(false);
  ada.Wait(0.3f);
  EXPECT_EQ(Kept().slots[1].species, 0);
  EXPECT_TRUE(bagLock.Held()) << "the equip still waits";
  EXPECT_FALSE(ada.CanTap("closeInventoryBtn"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !bagLock.Held(); }, 5);
  EXPECT_TRUE(ada.CanTap("closeInventoryBtn"));
}

// A spoilt slot's worth, shown as a whole number of experience, would be undefined.
TEST_F(PetJourney, FoodWorthMoreThanAnyIsShownAsWorthNothing) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  items::Item food = stock.Make(Kind::PetFood, 1, 3);
  food.FunctionPer = 3e38f;
  ASSERT_TRUE(stock.Give(ada.Character(), food));
  Tap("openPet");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  EXPECT_TRUE(ada.Reads("+0 Exp"));
}

TEST_F(PetJourney, AMealThatIsRefusedDelightsNoPet) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 3)));
  const auto delighted = [&] {
    const auto pets = ada.Find("PetDataInconPos").GetObject().FindAllBelow<Animator>();
    return !pets.empty() && pets.front()->State() == "Delight";
  };
  Tap("openPet");

  // Peep has grown all it can.
  Kept().slots[0].level = practice::PetCorner::topLevel;
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("FeedBtnEmit");
  EXPECT_TRUE(ada.Reads("This pet cannot grow any more"));
  EXPECT_FALSE(delighted());

  // Hoot has room to grow, but there are no coins; the next reply is to taking it along.
  TapTile(1);
  Tap("FeedBtn");
  TapFirstMeal(ada);
  ada.Character().wallet.coin = 0;
  Tap("FeedBtnEmit");
  Tap("closeFoodBtn");
  Tap("UsedBtn");
  EXPECT_EQ(Kept().inUse, 2);
  EXPECT_FALSE(delighted());

  ada.Character().wallet.coin = 1'000;
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("FeedBtnEmit");
  EXPECT_TRUE(delighted());
  EXPECT_EQ(Held(Kind::PetFood, 1), 0);
}

TEST_F(PetJourney, APetKeepsNoExperienceBeyondTheTopLevel) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 2, 999)));
  ada.Character().wallet.coin = 100'000;
  // 9,900 short of the top; the meal brings 59,940.
  Kept().slots[0] = {.species = 2, .level = 99, .experience = 485'100};
  Tap("openPet");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("FeedBtnEmit");
  EXPECT_EQ(Kept().slots[0].level, practice::PetCorner::topLevel);
  EXPECT_EQ(ada.TextOf("LevelInfo"), "Lv. 100");
  EXPECT_EQ(ada.TextOf("LevelInfoExp"), "10,000 / 10,000");
  EXPECT_FLOAT_EQ(ada.Find<ui::Slider>("ExpSlider").Value(), 1);
}

TEST_F(PetJourney, AGreatPetLeavesAllTheFoodThatWasShown) {
  // Hoot, at level 90: 0.5 % of 400,500 and 400 is 2,004 meals, more than a stack holds.
  Kept().slots[1].level = 90;
  Kept().slots[1].experience = 400'500;
  Tap("openInventory");  // so that the client holds the bag
  Tap("closeInventoryBtn");
  Tap("openPet");
  TapTile(1);
  Tap("DisposeBtn");
  EXPECT_EQ(ada.Find<items::EquipmentSlot>("cEquipmentSlot").GetItem().Quantity, 2'004);

  // Room for one stack of the three: nothing is given, and Hoot stays.
  practice::Bag& bag = game.Backend().Get<practice::Items>().BagOf(ada.Character());
  const std::vector<items::Item> slots = bag.slots;
  for (items::Item& item : bag.slots) {
    if (!item.Occupied()) item = game.Backend().Get<practice::Items>().Make(Kind::Ring, 3);
  }
  bag.slots.back() = {};
  const std::vector<items::Item> full = bag.slots;
  Tap("confirmDisposeBtn");
  EXPECT_TRUE(ada.Reads("Your bag is full"));
  EXPECT_EQ(Kept().slots[1].species, 8);
  EXPECT_EQ(bag.slots, full);
  bag.slots = slots;

  TapTile(1);
  Tap("DisposeBtn");
  Tap("confirmDisposeBtn");
  EXPECT_EQ(Kept().slots[1].species, 0);
  EXPECT_EQ(Held(Kind::PetFood, 1), 2'004);
  // And the inventory shows them all.
  Tap("closePetBtn");
  Tap("openInventory");
  int shown = 0;
  for (const auto* slot :
       ada.Find("BagTransform").GetObject().FindAllBelow<items::EquipmentSlot>()) {
    const items::Item& item = slot->GetItem();
    if (item.Occupied() && item.TypeClass == Kind::PetFood) shown += item.Quantity;
  }
  EXPECT_EQ(shown, 2'004);
}

TEST_F(PetJourney, EveryPetKeepsInsideItsFrameUpClose) {
  for (int species = 1; species <= 11; ++species) Pets().Adopt(ada.Character(), species);
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(Kind::PetFood, 1, 1)));
  Tap("openPet");
  const auto& stand = ada.Find<ui::Stage>("PetDataInconPos");
  // A pet is drawn within a unit above its feet; the frame leaves it this much more room.
  const auto room = [&] { return stand.Box().size.y * stand.origin.y / stand.unit - 1; };
  // How high its feet go while it plays on the stand for `seconds`.
  const auto highest = [&](float seconds) {
    float lift = 0;
    for (float time = 0; time < seconds; time += 1 / 30.f) {
      ada.Step(2);
      for (const Animator* pet : stand.GetObject().FindAllBelow<Animator>()) {
        lift = std::max(lift, pet->GetObject().Part("pet").position.y);
      }
    }
    return lift;
  };
  for (int tile = 0; tile < 13; ++tile) {
    TapTile(tile);
    EXPECT_LE(highest(2), room()) << ada.TextOf("DetailName");
  }
  Tap("FeedBtn");
  TapFirstMeal(ada);
  ada.Tap("FeedBtnEmit");
  EXPECT_LE(highest(1.5f), room()) << "a meal's leap of joy";
}

TEST(PetRules, LevelsAreStepsOfCumulativeExperienceAndTheRefundIsFixed) {
  const auto shown = [](items::Progress progress) {
    return std::pair(progress.current, progress.needed);
  };
  EXPECT_EQ(shown(items::PetProgress(1, 0, 100)), std::pair(0, 100));
  EXPECT_EQ(shown(items::PetProgress(3, 45, 10)), std::pair(15, 30));
  EXPECT_EQ(shown(items::MountProgress(2, 40, 100)), std::pair(40, 200));
  EXPECT_FLOAT_EQ(items::MountProgress(0, 0, 100).Fraction(), 0);
  EXPECT_FLOAT_EQ(items::PetProgress(2, 150, 100).Fraction(), 0.25f);
  // At the top level nothing is left to gain, whatever experience was kept.
  EXPECT_EQ(shown(items::PetProgress(items::topCreatureLevel, 495'000, 100)),
            std::pair(10'000, 10'000));
  EXPECT_EQ(shown(items::MountProgress(items::topCreatureLevel, 0, 100)),
            std::pair(10'000, 10'000));
  EXPECT_EQ(items::PetRefund(0.5f, 0, 0), 0);
  EXPECT_EQ(items::PetRefund(0.5f, 0, 400), 2);
  EXPECT_EQ(items::PetRefund(0.5f, 2'000'000'000, 2'000'000'000), 20'000'000);
  EXPECT_EQ(items::PetRefund(3e38f, 2'000'000'000, 0), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace craterwind::test
