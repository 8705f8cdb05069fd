// The stable by taps: buying food, unlocking a mount, riding it where others see it, and feeding
// it to its next level.
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include <gmock/gmock.h>

#include "avatar/char_manager.h"
#include "engine/draw/drawable.h"
#include "engine/ui/desk.h"
#include "items/inventory/equipment_manager.h"
#include "items/stable/mount_manager.h"
#include "practice/items/items.h"
#include "practice/items/stable.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "tests/items/food_tray.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

class StableJourney : public testing::Test {
 protected:
  explicit StableJourney(net::Transport transport = net::Transport::Memory) : game(transport) {}
  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  practice::Bag& Bag() { return game.Backend().Get<practice::Items>().BagOf(ada.Character()); }
  // What the next battle would give Adaline.
  int Hp() {
    return game.Backend().Get<practice::Items>().BuildFighter(ada.Character()).stats[0].hp;
  }
  avatar::CharManager& AdaAsSeenBy(Client& viewer) {
    const Ref<Object> avatar = viewer.GetRuntime().GetWorld().FindRoot(ada.Character().Cid());
    return avatar->Get<avatar::CharManager>();
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
};

TEST_F(StableJourney, AMountIsUnlockedRiddenAndFed) {
  Client& bob = game.NewPlayer("Bobbins");
  Tap("openShop");
  Tap("focus3");
  Tap("fishBtn");
  Tap("BuyObj");  // the first row: fish
  Tap("QtyDrop");
  Tap("5");
  Tap("confirmBuyBtn");
  EXPECT_TRUE(ada.Reads("Your Purchase Was Successful!"));
  Tap("closeShopBtn");

  Tap("openMount");
  ada.ShotEverySize("items/stable");
  EXPECT_TRUE(ada.Shows("UnlockPanel"));
  Tap("PetNav3");
  EXPECT_TRUE(ada.Reads("Hatches from the Emerald Dragon Egg"));
  ada.ShotEverySize("items/stable_dragon");
  Tap("PetNav1");
  // The unlock question takes the place of the skill's card: a cancel leaves neither open.
  Tap("skillBtn");
  Tap("unlockBtn");
  EXPECT_FALSE(ada.Shows("SkillPanel"));
  Tap("cancelUnlockBtn");
  EXPECT_FALSE(ada.Shows("SkillPanel"));
  Tap("unlockBtn");
  ada.ShotEverySize("items/stable_unlock");
  Tap("confirmUnlockBtn");
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Shows("MountUsedBtn"));
  ada.ShotEverySize("items/stable_unlocked");
  const int hp = Hp();
  Tap("MountUsedBtn");
  ada.Wait(0.3f);
  EXPECT_EQ(Hp(), hp + 60);  // the horse's, at its first level
  EXPECT_TRUE(ada.Reads("Riding"));
  EXPECT_EQ(Bag().worn.MountId, 1);
  EXPECT_EQ(AdaAsSeenBy(ada).Rig().mountId, 1);
  EXPECT_EQ(AdaAsSeenBy(bob).Rig().mountId, 1);

  Tap("FeedBtn");
  ada.ShotEverySize("items/stable_food");
  ada.Tap(ada.Find("ContentData")
              .GetObject()
              .FindAllBelow<items::EquipmentSlot>()
              .at(0)
              ->GetObject()
              .Get<ui::Widget>());
  ada.Wait(0.4f);
  ada.ShotEverySize("items/stable_meal");
  Tap("FeedBtnEmit");
  ada.Wait(0.5f);
  ada.ShotEverySize("items/stable_fed");
  // Five fish of 20 each; the bought ones are a stack of their own, as they are not bound.
  const auto& horse = game.Backend().Get<practice::Stable>().RaisedOf(ada.Character(), 1);
  EXPECT_EQ(std::pair(horse.level, horse.experience), std::pair(2, 0));
  EXPECT_EQ(ada.TextOf("LevelInfo"), "Lv. 2");
  EXPECT_EQ(ada.TextOf("LevelInfoExp"), "0 / 200");
  EXPECT_EQ(Bag().worn.MountLevel, 2);
}

// A stall's name, as drawn, stays clear of the stall's ink outline; the longest, "Emerald Dragon",
// ran up against it.
TEST_F(StableJourney, EachStallsNameKeepsClearOfItsOutline) {
  Tap("openMount");
  Runtime& runtime = ada.GetRuntime();
  DrawList list;
  DrawFrame(runtime, runtime.Service<Input>().window, list);
  TextMetrics& metrics = runtime.Service<ui::Desk>().Metrics();
  for (int stall = 1; stall <= 6; ++stall) {
    const Rect frame = ada.Find(fmt::format("PetNav{}", stall)).WindowBox();
    const std::string name = ada.TextOf(fmt::format("NamePet{}", stall));
    const auto drawn = std::ranges::find_if(list, [&](const draw::Command& command) {
      const auto* text = std::get_if<draw::Text>(&command);
      return text != nullptr && text->line == name && frame.Contains(text->transform * text->at);
    });
    ASSERT_NE(drawn, list.end()) << name;
    const auto& text = std::get<draw::Text>(*drawn);
    const float left = (text.transform * text.at).x;
    const float right = (text.transform * (text.at + Vec2{metrics.Width(name, text.font), 0})).x;
    EXPECT_GE(left - frame.min.x, 12) << name;
    EXPECT_GE(frame.Max().x - right, 12) << name;
  }
}

TEST_F(StableJourney, TheInventoryKeepsTheLevelOfTheMountRidden) {
  // The horse at its fourth level, ridden since before the stable was first opened.
  Bag().mounts = {1};
  practice::Stable::Raised& horse =
      game.Backend().Get<practice::Stable>().RaisedOf(ada.Character(), 1);
  horse = {.level = 4, .experience = 390};
  Bag().worn.MountId = 1;
  Bag().worn.MountLevel = 4;
  const auto inventoryAgrees = [&] {
    Tap("openInventory");
    const bool agrees = ada.Reads(fmt::format("Hp: {}", Hp()));
    Tap("closeInventoryBtn");
    return agrees;
  };
  EXPECT_TRUE(inventoryAgrees());
  Tap("openMount");
  Tap("closeMountBtn");
  EXPECT_TRUE(inventoryAgrees());

  Tap("openMount");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("FeedBtnEmit");
  ASSERT_EQ(horse.level, 5);
  Tap("closeMountBtn");
  EXPECT_TRUE(inventoryAgrees());
}

// A mount at the top level has nothing left to gain: its bar is full, not back at the start.
TEST_F(StableJourney, AMountFedToTheTopLevelShowsAFullBar) {
  Bag().mounts = {1};
  practice::Stable::Raised& horse =
      game.Backend().Get<practice::Stable>().RaisedOf(ada.Character(), 1);
  horse = {.level = 99, .experience = 9'890};
  Tap("openMount");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("FeedBtnEmit");
  ASSERT_EQ(horse.level, practice::Stable::topLevel);
  EXPECT_EQ(ada.TextOf("LevelInfo"), "Lv. 100");
  EXPECT_EQ(ada.TextOf("LevelInfoExp"), "10,000 / 10,000");
  EXPECT_FLOAT_EQ(ada.Find<ui::Slider>("ExpSlider").Value(), 1);
  ada.ShotEverySize("items/stable_top");
}

TEST_F(StableJourney, TheInventoryLeadsToTheStableUnderTheStablesSign) {
  const auto picturesOf = [&](std::string_view button) {
    std::vector<std::string> pictures;
    for (const ui::Image* image : ada.Find(button).GetObject().FindAllBelow<ui::Image>()) {
      pictures.push_back(image->PictureName());
    }
    return pictures;
  };
  const std::vector<std::string> hubs = picturesOf("openMount");
  Tap("openInventory");
  ada.ShotEverySize("items/inventory_to_stable");
  // The pet corner's paw would promise the pets.
  const std::vector<std::string> inventorys = picturesOf("mountsBtn");
  ASSERT_EQ(inventorys.size(), 1);
  EXPECT_THAT(hubs, testing::Contains(inventorys.front()));
  Tap("mountsBtn");
  EXPECT_TRUE(ada.Shows("MountPanel"));
}

TEST_F(StableJourney, OnlyAMountJustChosenRearsForJoy) {
  Bag().mounts = {1, 2};
  Bag().worn.MountId = 1;
  Bag().worn.MountLevel = 1;
  Tap("openMount");
  EXPECT_FALSE(ada.Shows("levelUpRays"));
  // Far along the town from where the stable's stand lies in the world: the mount on the stand is
  // heard as it is seen, whatever the town's view shows.
  ada.Service<session::MenuHub>().ownAvatar->GetObject().position.x += 40;
  ada.Wait(3);
  Tap("PetNav2");
  const Ears ears(ada.GetRuntime());
  Tap("MountUsedBtn");
  EXPECT_TRUE(ada.Shows("levelUpRays"));
  ada.Wait(2);
  EXPECT_EQ(ears.Heard("avatar/neigh"), 1) << "the mount rears with a neigh";
}

TEST_F(StableJourney, FeedingAnotherMountLeavesTheRiderOnHers) {
  Bag().mounts = {1, 2};
  Tap("openMount");
  Tap("MountUsedBtn");  // the horse
  Tap("PetNav2");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  Tap("FeedBtnEmit");
  EXPECT_EQ(ada.TextOf("DetailName"), "War Horse");
  EXPECT_TRUE(ada.Shows("PetNav1/MountUsedIndicator1"));
  EXPECT_FALSE(ada.Shows("PetNav2/MountUsedIndicator2"));
  EXPECT_TRUE(ada.Shows("MountUsedBtn"));
  EXPECT_EQ(Bag().worn.MountId, 1);
  EXPECT_EQ(
      ada.GetRuntime().GetWorld().FindByType<items::EquipmentManager>()->inventory.worn.MountId, 1);
}

// Getting off a mount leaves the stable on it, ready to ride it again, not on the first stall.
TEST_F(StableJourney, DismountingLeavesTheStableOnTheMountGotOff) {
  Bag().mounts = {1, 3};
  Bag().worn.MountId = 3;
  Bag().worn.MountLevel = 1;
  Tap("openMount");
  ASSERT_EQ(ada.TextOf("DetailName"), "Emerald Dragon");
  Tap("MountRestBtn");
  EXPECT_EQ(Bag().worn.MountId, 0);
  EXPECT_EQ(ada.TextOf("DetailName"), "Emerald Dragon");
  EXPECT_TRUE(ada.CanTap("MountUsedBtn"));
  EXPECT_FALSE(ada.Shows("MountRestBtn"));
}

// A tap that no answer comes for leaves its button to be tapped again, as the give-up's word asks.
TEST_F(StableJourney, AnUnansweredTapMayBeTriedAgain) {
  Bag().mounts = {1, 2};
  Tap("openMount");
  Tap("PetNav2");
  for (const std::string_view button : {"MountUsedBtn", "FeedBtnEmit"}) {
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
  EXPECT_EQ(Bag().worn.MountId, 2);
}

class StableOverTheWire : public StableJourney {
 protected:
  StableOverTheWire() : StableJourney(net::Transport::Tcp) {}
};

// "No Answer! Try Again" and a tap again, while the first meal is out still: the backend cannot
// tell a copy in a later frame from a meal meant twice, and fed the mount twice over. The tap again
// waits for the first's answer, and is let go of by it; a meal tapped after it is another.
TEST_F(StableOverTheWire, ATapAgainAfterAGiveUpFeedsOnce) {
  const practice::Items& stock = game.Backend().Get<practice::Items>();
  ASSERT_TRUE(stock.Give(ada.Character(), stock.Make(items::Kind::MountFood, 1, 6)));
  const auto food = [this] {
    int held = 0;
    for (const items::Item& item : Bag().slots) {
      if (item.Occupied() && item.TypeClass == items::Kind::MountFood) held += item.Quantity;
    }
    return held;
  };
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
  Bag().mounts = {1, 2};
  Tap("openMount");
  ada.WaitUntil([&] { return ada.CanTap("PetNav2"); }, 2);
  Tap("PetNav2");
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const int had = food();
    const int coins = ada.Character().wallet.coin;
    tray();
    hold(true);
    Tap("FeedBtnEmit");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    tray();
    Tap("FeedBtnEmit");
    EXPECT_FALSE(ada.CanTap("closeMountBtn")) << "the tap again waits";
    hold(false);
    ada.WaitUntil([&] { return ada.CanTap("closeMountBtn"); }, 5);
    ada.Wait(1);
    const int eaten = had - food();
    const int price = coins - ada.Character().wallet.coin;
    EXPECT_GT(eaten, 0);
    tray();
    Tap("FeedBtnEmit");
    ada.Wait(1);
    EXPECT_EQ(food(), had - 2 * eaten);
    EXPECT_EQ(ada.Character().wallet.coin, coins - 2 * price);
  }
}

// A notice that lets go of the stable's request may be another screen's, so the request is owed
// until its answer: the reply that follows the stable's own refusal notices pays that debt, and
// the next shared refusal is the next request's own. Here the notice is taken for another screen's
// request asked before, whose answer has not come, as one answered out of turn would.
TEST_F(StableJourney, TheReplyAfterARefusalNoticeLeavesNothingOwed) {
  auto& stable = *ada.GetRuntime().GetWorld().FindByType<items::MountManager>();
  auto& lock = stable.GetObject().Part<session::RequestLock>("Blockpanel");
  auto& bagLock = ada.GetRuntime()
                      .GetWorld()
                      .FindByType<items::EquipmentManager>()
                      ->GetObject()
                      .Part<session::RequestLock>("Blockpanel");
  Bag().mounts = {2};
  Tap("openMount");
  Tap("PetNav2");
  for (const std::string_view refused :
       {"This mount cannot grow any more", "That mount is not for sale"}) {
    SCOPED_TRACE(refused);
    bagLock.Ask("AnsweredLater");
    if (refused == "That mount is not for sale") {
      // As a client whose prices are older than the backend's would ask.
      lock.Ask("MountUnlock", items::MountSelected{.MountId = 3, .Loaded = 0});
    } else {
      game.Backend().Get<practice::Stable>().RaisedOf(ada.Character(), 2).level =
          practice::Stable::topLevel;
      Tap("FeedBtn");
      TapFirstMeal(ada);
      Tap("FeedBtnEmit");
    }
    ada.Wait(0.3f);
    ASSERT_TRUE(ada.Reads(refused));
    ASSERT_FALSE(lock.Held());
    ASSERT_FALSE(bagLock.Held());
    ada.Wait(2);
    game.Backend().Get<practice::Stable>().RaisedOf(ada.Character(), 2).level = 1;
    ada.Character().wallet.coin = 0;
    Tap("PetNav2");
    Tap("FeedBtn");
    TapFirstMeal(ada);
    Tap("FeedBtnEmit");
    EXPECT_FALSE(lock.Held());
    EXPECT_TRUE(ada.Reads("Insufficient Funds!"));
    ada.Character().wallet.coin = 10'000;
    ada.Wait(2);
  }
}

// A request given up on may be answered late, with success: what it tells is kept, but the stable
// still waits for the request asked since, and takes no third.
TEST_F(StableJourney, ALateSuccessLeavesTheRequestAskedSince) {
  auto& link = ada.Service<session::NetworkClient>();
  auto& stable = *ada.GetRuntime().GetWorld().FindByType<items::MountManager>();
  const auto& lock = stable.GetObject().Part<session::RequestLock>("Blockpanel");
  Bag().mounts = {2};
  const auto& stables = game.Backend().Get<practice::Stable>();
  const auto fed = [&] {
    const auto& raised = stables.RaisedOf(ada.Character(), 2);
    return std::pair(raised.level, raised.experience);
  };
  const auto unfed = fed();
  Tap("openMount");
  const std::vector<std::vector<std::string_view>> cases{
      {"PetNav1", "unlockBtn", "confirmUnlockBtn"},  // answered by "MountActivated"
      {"PetNav2", "MountUsedBtn"},
      {"PetNav2", "FeedBtn", "meal", "FeedBtnEmit"},
  };
  for (const auto& taps : cases) {
    SCOPED_TRACE(taps.back());
    link.SetPaused(true);
    for (const std::string_view tap : taps) {
      if (tap == "meal") {
        TapFirstMeal(ada);
      } else {
        Tap(tap);
      }
    }
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    game.StallBackend(true);
    stable.OpenMount();  // as the inventory's button does
    ASSERT_TRUE(lock.Held());
    link.SetPaused(false);
    ada.Wait(0.3f);
    EXPECT_TRUE(lock.Held()) << "the opening still waits";
    EXPECT_FALSE(ada.CanTap("closeMountBtn"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return !lock.Held(); }, 5);
    ada.Wait(0.3f);
  }
  EXPECT_THAT(Bag().mounts, testing::Contains(1));
  EXPECT_EQ(Bag().worn.MountId, 2);
  EXPECT_NE(fed(), unfed);
}

TEST_F(StableJourney, TheLastMountHasNoPriceAndCannotBeBought) {
  Tap("openMount");
  Tap("PetNav6");
  EXPECT_TRUE(ada.Reads("Not for sale"));
  EXPECT_FALSE(ada.Shows("UnlockPanel"));
  ada.Player().Emit("MountActivated", net::Json::Object({{"mountId", 7}}));
  ada.Wait(0.2f);
  EXPECT_EQ(ada.TextOf("DetailName"), "Black Dragon");
}

TEST_F(StableJourney, ARefusalForWantOfCoinsLetsTheMealBeTriedAgain) {
  Bag().mounts = {1};
  Tap("openMount");
  Tap("FeedBtn");
  TapFirstMeal(ada);
  ada.Character().wallet.coin = 0;
  Tap("FeedBtnEmit");
  // On the stable's own notice, which the inventory does not repeat beneath it.
  Object& stable = ada.GetRuntime().GetWorld().FindByType<items::MountManager>()->GetObject();
  EXPECT_TRUE(stable.Part("ErrorText").Shown());
  EXPECT_EQ(stable.Part<ui::Notice>("ErrorText").GetText(), "Insufficient Funds!");
  EXPECT_FALSE(stable.Part("Blockpanel").Shown());
  EXPECT_TRUE(ada.CanTap("FeedBtnEmit"));
  ada.ShotEverySize("items/stable_no_coins");
}

TEST_F(StableJourney, StrangeNumbersInTheReplyShowNothingAndTheRestStillApplies) {
  net::Json reply = net::Json::Object({{"mountSelect", 99},
                                       {"currentSelect", 42},
                                       {"OpenFood", 0},
                                       {"numberOfMount", 2'000'000},
                                       {"isFeed", false},
                                       {"LevelUp", 0},
                                       {"NeedUpdate", 0},
                                       {"SlotItem", 0},
                                       {"Loaded", 0},
                                       {"FoodCount", 0}});
  for (int id = 1; id <= 6; ++id) {
    reply.Set(fmt::format("{}_Unlock", id), id == 2 ? 1 : 0)
        .Set(fmt::format("{}_Level", id), id == 2 ? 0 : 1)
        .Set(fmt::format("{}_Exp", id), 0);
    for (int skill = 1; skill <= 3; ++skill) reply.Set(fmt::format("{}_Skill{}", id, skill), 0);
  }
  ada.Player().Emit("MountOpen", reply);
  ada.Wait(0.2f);
  EXPECT_EQ(ada.TextOf("DetailName"), "Horse");
  Tap("PetNav2");
  EXPECT_EQ(ada.TextOf("LevelInfo"), "Lv. 0");
  EXPECT_FLOAT_EQ(ada.Find<ui::Slider>("ExpSlider").Value(), 0);
  EXPECT_TRUE(ada.Shows("MountUsedBtn"));

  // One key short, and nothing of it is taken.
  ada.GetRuntime().ExpectFault("\"currentSelect\" is missing");
  ada.Player().Emit("MountOpen", net::Json::Object({{"mountSelect", 2}}));
  ada.Wait(0.2f);
  EXPECT_TRUE(ada.Shows("MountUsedBtn"));
}

// The paces come from the backend's tables, where a number may be anything. A pace of 1.8 is
// 120 points, though 1.8 / 1.5 * 100 in floats falls a hair short of it.
TEST_F(StableJourney, PacesReadInWholePointsAndThoseNoBarCouldShowAreHeldAtItsEnds) {
  auto& config = ada.GetRuntime().Service<session::SyncedConfig>();
  for (const auto& [speed, jump, speedShown, jumpShown] : {std::tuple{1.8f, 7.2f, "120", "72"},
                                                           {1.9f, 7.5f, "126", "75"},
                                                           {3e10f, -3e10f, "9999", "0"},
                                                           {std::nanf(""), INFINITY, "0", "0"}}) {
    config.MountSpeed.fill(speed);
    config.MountJump.fill(jump);
    Tap("openMount");
    EXPECT_EQ(ada.TextOf("SpeedTxt"), speedShown);
    EXPECT_EQ(ada.TextOf("JumpTxt"), jumpShown);
    Tap("closeMountBtn");
  }
}

}  // namespace
}  // namespace craterwind::test
