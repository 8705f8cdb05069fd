// The shop by taps: a helmet bought and worn, a refusal for want of coins, food for the stable.
#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include <gmock/gmock.h>

#include "desktop/paint/svg.h"
#include "engine/device/input.h"
#include "engine/draw/drawable.h"
#include "engine/draw/sprite.h"
#include "engine/scene/assets.h"
#include "engine/ui/desk.h"
#include "engine/ui/text.h"
#include "items/shop/shop_manager.h"
#include "practice/items/items.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Kind;

// Where a picture drawn in `box` has paint, in the box's own units; an empty box for none.
Rect InkOf(const Picture& picture, Rect box) {
  const int width = std::max(1, static_cast<int>(std::lround(box.size.x)));
  const int height = std::max(1, static_cast<int>(std::lround(box.size.y)));
  const desktop::Bitmap bitmap = desktop::Rasterise(picture, width, height);
  int left = width, right = 0, top = height, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Beyond the faintest edge of an outline.
      if ((bitmap.Row(y)[x] >> 24) <= 32) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right <= left) return {};
  const Vec2 pixel{box.size.x / static_cast<float>(width), box.size.y / static_cast<float>(height)};
  return {box.min + Vec2{static_cast<float>(left) * pixel.x, static_cast<float>(top) * pixel.y},
          {static_cast<float>(right - left) * pixel.x, static_cast<float>(bottom - top) * pixel.y}};
}

class ShopJourney : public testing::Test {
 protected:
  ShopJourney() = default;
  explicit ShopJourney(net::Transport transport) : game(transport) {}

  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  practice::Bag& Bag() { return game.Backend().Get<practice::Items>().BagOf(ada.Character()); }
  // The article on the page that is shown.
  items::ShopListManager& Article(Kind kind, int id) {
    for (auto* row : ada.Find("ScrollBarx").GetObject().FindAllBelow<items::ShopListManager>()) {
      if (row->row.IType == kind && row->row.IId == id &&
          row->GetObject().Get<ui::Widget>().Shown()) {
        return *row;
      }
    }
    ada.Shot("items/shop_missing");
    throw std::runtime_error("no such article is shown");
  }
  void TapIn(items::ShopListManager& row, std::string_view button) {
    ada.Tap(row.GetObject().Part<ui::Widget>(button));
    ada.Wait(0.3f);
  }
  int Held(Kind kind, int id) {
    int count = 0;
    for (const items::Item& item : Bag().slots) {
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id)
        count += item.Quantity;
    }
    return count;
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
};

// An answer lost on the way must not leave a screen of the bag's family covered for good: each
// lets go of its block after the lock's time, as the other screens do. One that comes after the
// give-up opens nothing over the town, where the player has gone on; a tap again opens it.
TEST_F(ShopJourney, EveryItemScreenLetsGoOfItsBlockWhenNoAnswerComes) {
  for (const auto& [button, panel] :
       {std::pair{"openMount", "MountPanel"}, {"openPet", "PetPanel"}}) {
    ada.TapUnanswered(button, "openShop");
    ada.Wait(1);
    EXPECT_FALSE(ada.Shows(panel)) << button;
    Tap(button);
    EXPECT_TRUE(ada.Shows(panel)) << button;
    ada.PressKey("Escape");
    ada.Wait(0.3f);
  }
  Tap("openShop");
  Tap("focus1");
  Tap("helmBtn");
  TapIn(Article(Kind::Helmet, 26), "BuyObj");
  ada.TapUnanswered("confirmBuyBtn", "closeShopBtn");
}

// A purchase answered after its give-up was made, and says so while the shop is open; once the
// player has closed it, the word does not come over the town.
TEST_F(ShopJourney, ALatePurchaseSaysSoOnlyInTheShop) {
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    const int held = Held(Kind::Helmet, 26);
    Tap("openShop");
    Tap("focus1");
    Tap("helmBtn");
    TapIn(Article(Kind::Helmet, 26), "BuyObj");
    game.StallBackend(true);
    Tap("confirmBuyBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    if (closed) Tap("closeShopBtn");
    game.StallBackend(false);
    ada.WaitUntil([&] { return Held(Kind::Helmet, 26) == held + 1; });
    ada.Wait(0.3f);
    EXPECT_EQ(ada.Reads("Your Purchase Was Successful!"), !closed);
    ada.Wait(2);
    if (!closed) Tap("closeShopBtn");
  }
}

// A purchase given up on and answered once the player has asked something else, a page or another
// purchase: its answer let go of that wait, and the shop took taps while it was out. (The same
// purchase tapped again waits for the first's answer: ATapAgainAfterAGiveUpBuysOnce.)
TEST_F(ShopJourney, ALatePurchaseLetsGoOfNoWaitAskedSince) {
  for (const bool buysAgain : {false, true}) {
    SCOPED_TRACE(buysAgain ? "another purchase" : "a page");
    Tap("openShop");
    Tap("focus1");
    Tap("helmBtn");
    TapIn(Article(Kind::Helmet, 26), "BuyObj");
    game.StallBackend(true);
    Tap("confirmBuyBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    if (buysAgain) {
      TapIn(Article(Kind::Helmet, 33), "BuyObj");
      ada.Tap("confirmBuyBtn");
    } else {
      ada.Tap("focus3");
    }
    // What the stalled backend sends first: the answer to the purchase given up on.
    ada.Service<session::NetworkClient>().Raise("ShopSuccess");
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.CanTap("closeShopBtn"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.CanTap("closeShopBtn"); });
    ada.Wait(2);
    Tap("closeShopBtn");
  }
}

class ShopOverTheWire : public ShopJourney {
 protected:
  ShopOverTheWire() : ShopJourney(net::Transport::Tcp) {}
};

// "No Answer! Try Again" and a tap again, while the first purchase is out still: nothing on the
// wire tells the backend a copy from a purchase meant twice, and one handled in an earlier frame
// than its copy, its answer late on the way or the backend stopped, was bought twice. The tap
// again now waits for the first's answer; a purchase tapped once that answer has come is another.
TEST_F(ShopOverTheWire, ATapAgainAfterAGiveUpBuysOnce) {
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [this](bool held) { game.StallBackend(held); };
  const auto purse = [this] {
    const practice::Wallet& wallet = ada.Character().wallet;
    return std::int64_t{wallet.gem} + wallet.coin;
  };
  Tap("openShop");
  Tap("focus1");
  Tap("helmBtn");
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const int held = Held(Kind::Helmet, 26);
    const std::int64_t coins = purse();
    TapIn(Article(Kind::Helmet, 26), "BuyObj");
    hold(true);
    Tap("confirmBuyBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    TapIn(Article(Kind::Helmet, 26), "BuyObj");
    Tap("confirmBuyBtn");
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    hold(false);
    ada.WaitForText("Your Purchase Was Successful!", 2);
    EXPECT_TRUE(ada.CanTap("closeShopBtn"));
    ada.Wait(2);
    EXPECT_EQ(Held(Kind::Helmet, 26), held + 1);
    const std::int64_t price = coins - purse();
    EXPECT_GT(price, 0);
    TapIn(Article(Kind::Helmet, 26), "BuyObj");
    Tap("confirmBuyBtn");
    ada.WaitForText("Your Purchase Was Successful!", 2);
    ada.Wait(2);
    EXPECT_EQ(Held(Kind::Helmet, 26), held + 2);
    EXPECT_EQ(purse(), coins - 2 * price);
  }
}

// Each purchase given up on is out until its answer comes, not only the last one asked: the
// first, tapped again after a second purchase was given up on too, was sent again and bought
// twice once the backend came back. Both answers settle their own, whether the tap again still
// waits as they come or has been given up on too: each purchase tapped after them is bought.
TEST_F(ShopOverTheWire, ATapAgainAfterAnotherPurchaseGivenUpOnBuysOnce) {
  ada.Character().wallet.coin = 20'000;
  Tap("openShop");
  Tap("focus1");
  Tap("helmBtn");
  const auto buy = [this](int helmet) {
    TapIn(Article(Kind::Helmet, helmet), "BuyObj");
    Tap("confirmBuyBtn");
  };
  const auto giveUp = [this] {
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  };
  for (const bool waits : {false, true}) {
    SCOPED_TRACE(waits ? "the tap again waits" : "the tap again given up on");
    const int first = Held(Kind::Helmet, 26), second = Held(Kind::Helmet, 33);
    game.StallBackend(true);
    for (const int helmet : {26, 33}) {
      buy(helmet);
      giveUp();
    }
    buy(26);
    if (!waits) giveUp();
    game.StallBackend(false);
    ada.WaitUntil([&] { return Held(Kind::Helmet, 33) == second + 1; });
    ada.Wait(2);
    EXPECT_EQ(Held(Kind::Helmet, 26), first + 1);
    // Those answers have come: the same purchases tapped now are ones of their own.
    for (const int helmet : {33, 26}) {
      buy(helmet);
      ada.WaitForText("Your Purchase Was Successful!", 2);
      ada.Wait(2);
    }
    EXPECT_EQ(Held(Kind::Helmet, 26), first + 2);
    EXPECT_EQ(Held(Kind::Helmet, 33), second + 2);
  }
}

TEST_F(ShopJourney, AHelmetIsBoughtAndWornAndTooDearAThingRefused) {
  Tap("openShop");
  ada.ShotEverySize("items/shop");
  // Each pack's Buy stands on its card: it stuck out below the card's edge.
  for (int pack = 0; pack < 5; ++pack) {
    const Rect card = ada.Find(fmt::format("coinPack{}", pack)).WindowBox();
    const Rect buy = ada.Find(fmt::format("coinPack{}/buyCoinBtn", pack)).WindowBox();
    EXPECT_LE(buy.Max().y, card.Max().y) << "pack " << pack;
  }
  Tap("focus1");
  ada.ShotEverySize("items/shop_weapons");
  Tap("helmBtn");
  ada.ShotEverySize("items/shop_helmets");
  TapIn(Article(Kind::Helmet, 26), "equipmentUnbound");
  EXPECT_EQ(ada.TextOf("ItemNametxt"), "Champion");
  EXPECT_FALSE(ada.Shows("EquipBtn"));
  ada.ShotEverySize("items/shop_card");
  Tap("closeCardBtn");
  TapIn(Article(Kind::Helmet, 26), "TryObj");
  ada.ShotEverySize("items/shop_try");
  TapIn(Article(Kind::Helmet, 26), "BuyObj");
  ada.ShotEverySize("items/shop_confirm");
  const int coins = ada.Character().wallet.coin;
  auto ears = std::make_optional<Ears>(ada.GetRuntime());
  Tap("confirmBuyBtn");
  EXPECT_TRUE(ada.Reads("Your Purchase Was Successful!"));
  // The purse's count rings the coins once.
  EXPECT_EQ(ears->Heard("ui/coin"), 1);
  ears.reset();
  ada.ShotEverySize("items/shop_bought");
  EXPECT_EQ(Held(Kind::Helmet, 26), 1);
  EXPECT_EQ(ada.Character().wallet.coin, coins - 1300);
  ada.Wait(1.2f);

  // It is worn from the bag, which asks for itself anew after the purchase.
  Tap("closeShopBtn");
  Tap("openInventory");
  for (auto* slot : ada.Find("BagTransform").GetObject().FindAllBelow<items::EquipmentSlot>()) {
    const items::Item& item = slot->GetItem();
    if (!slot->Shown() || item.TypeClass != Kind::Helmet || item.EquipmenId != 26) continue;
    ada.Tap(slot->GetObject().Get<ui::Widget>());
    ada.Tap(slot->GetObject().Get<ui::Widget>());
    break;
  }
  ada.Wait(0.5f);
  Tap("confirmEquipBtn");  // it binds as it is worn
  EXPECT_EQ(Bag().worn[Kind::Helmet].EquipmenId, 26);
  ada.ShotEverySize("items/shop_helmet_worn");
  Tap("closeInventoryBtn");
  Tap("openShop");
  Tap("focus1");
  Tap("helmBtn");

  ada.Character().wallet.coin = 100;
  const int helmets = Held(Kind::Helmet, 33);
  TapIn(Article(Kind::Helmet, 33), "BuyObj");
  ears.emplace(ada.GetRuntime());
  Tap("confirmBuyBtn");
  EXPECT_TRUE(ada.Reads("Insufficient funds"));
  EXPECT_EQ(ears->Heard("ui/error"), 1);
  EXPECT_EQ(ears->Heard("ui/coin"), 0);
  ada.ShotEverySize("items/shop_refused");
  EXPECT_FALSE(ada.Shows("Blockpanel"));
  EXPECT_EQ(Held(Kind::Helmet, 33), helmets);
}

// The shop's refusal outlives its window by a moment where the chat's banners stand, the crier's
// greeting and a trumpet's: they wait for it, and are then raised whole.
TEST_F(ShopJourney, ARefusalThatOutlivesTheShopKeepsOffTheCriersBanner) {
  Tap("openShop");
  Tap("focus1");
  Tap("helmBtn");
  ada.Character().wallet.coin = 100;
  TapIn(Article(Kind::Helmet, 33), "BuyObj");
  ada.Service<session::NetworkClient>().Raise(
      "SendChat", net::Json::Object({{"dataChat", "Hear ye, the fair opens at noon"},
                                     {"dataOwner", "Stranger"},
                                     {"dataOwnerId", "99"},
                                     {"dataOwnerCid", "99"},
                                     {"dataType", 3},
                                     {"dataTime", "12:00"}}));
  ada.Tap("confirmBuyBtn");
  ada.Step(2);
  ASSERT_TRUE(ada.Reads("Insufficient funds"));
  ada.Tap("closeShopBtn");
  ada.Step(6);
  ASSERT_TRUE(ada.Reads("Insufficient funds"));
  ada.ShotEverySize("items/shop_refusal_over_town");
  EXPECT_FALSE(ada.Shows("SystemTrumpetPosition/MsgTxt"));
  EXPECT_FALSE(ada.Shows("ChatTrumpetPosition/MsgTxt"));
  ada.Wait(1.5f);
  EXPECT_FALSE(ada.Reads("Insufficient funds"));
  EXPECT_EQ(ada.TextOf("SystemTrumpetPosition/MsgTxt"), "Fair winds, Adaline!");
  EXPECT_EQ(ada.TextOf("ChatTrumpetPosition/MsgTxt"), "Hear ye, the fair opens at noon");
}

// The bag asks for pages of its own, whose lists come to the shop as well.
TEST_F(ShopJourney, APageAskedForTwiceIsListedOnce) {
  Tap("openShop");
  ada.Tap("focus1");
  ada.Service<session::NetworkClient>().Emit("LoadShop", items::ShopData{.DataType = 0});
  ada.Wait(0.5f);
  const auto& rows = ada.Service<items::ShopCache>().Page(0);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(std::ssize(ada.Find("WeaponPanel").GetObject().FindAllBelow<items::ShopListManager>()),
            std::ranges::count_if(*rows, [](const items::ShopRow& row) { return row.Fits(1); }));
}

// A page whose list is slow to come says that it waits, and gives up with a word, as the shop's
// purchases do; the list that comes late still fills the page on show.
TEST_F(ShopJourney, APageWhoseListIsSlowSaysSo) {
  Tap("openShop");
  game.StallBackend(true);
  Tap("focus1");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("armourBtn")) << "blocked while it waits";
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.CanTap("armourBtn"));
  game.StallBackend(false);
  ada.WaitUntil([&] {
    return !ada.Find("WeaponPanel").GetObject().FindAllBelow<items::ShopListManager>().empty();
  });
}

// A page that a give-up leaves empty offers to ask again, for that page, until its rows come: late,
// or asked for again.
TEST_F(ShopJourney, APageGivenUpOnOffersToAskAgain) {
  Tap("openShop");
  game.StallBackend(true);
  Tap("focus3");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.ShotEverySize("items/shop_ask_again");
  game.StallBackend(false);
  ada.WaitUntil([&] { return !ada.Find("ForgePanel").ShownChildren().empty(); });
  EXPECT_FALSE(ada.Shows("Ask again")) << "it would stand over the rows that came";

  game.StallBackend(true);
  Tap("fishBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  game.StallBackend(false);
  Tap("Ask again");
  ada.WaitUntil([&] { return !ada.Find("FishPanel").ShownChildren().empty(); });
  EXPECT_FALSE(ada.Shows("Ask again"));
}

TEST_F(ShopJourney, OnlyTheArticlesOfOnesOwnFigureAreListed) {
  Tap("openShop");
  Tap("focus1");
  Tap("armourBtn");
  std::vector<int> genders;
  for (auto* row : ada.Find("ArmorPanel").GetObject().FindAllBelow<items::ShopListManager>()) {
    genders.push_back(row->row.IGender);
  }
  EXPECT_THAT(genders, testing::Each(testing::AnyOf(1, 3)));
  EXPECT_THAT(genders, testing::Contains(1));
}

TEST_F(ShopJourney, ACapeThatTakesNoDyeIsTriedOnInItsOwnColours) {
  Tap("openShop");
  Tap("focus1");
  Tap("capeBtn");
  const auto doll = [&] {
    return ada.Find("dollStage").GetObject().FindAllBelow<avatar::PlayerData>().at(0)->look;
  };
  const int ownColour = doll().Capa_ItemId;
  ASSERT_GT(ownColour, 0);
  // One that takes dye, tried on after one that does not, is in the player's colour again.
  for (const bool dyed : {true, false, true}) {
    const auto rows = ada.Find("CapePanel").GetObject().FindAllBelow<items::ShopListManager>();
    const auto row = std::ranges::find_if(rows, [&](const items::ShopListManager* each) {
      return items::TakesDye(each->row.AsItem()) == dyed;
    });
    ASSERT_NE(row, rows.end());
    TapIn(**row, "TryObj");
    EXPECT_EQ(doll().CapaId, (*row)->row.IId);
    EXPECT_EQ(doll().Capa_ItemId, dyed ? ownColour : 0);
  }
}

TEST_F(ShopJourney, StrangeNumbersInRepliesShowNothingAndBreakNothing) {
  Tap("openShop");
  Tap("focus1");
  practice::Player& me = ada.Player();
  me.Emit("LoadShop", net::Json::Object({{"DataType", 99}, {"ListNumb", 0}}));
  me.Emit("LoadShop", net::Json::Object({{"DataType", 0},
                                         {"ListNumb", 1},
                                         {"IGender_1", 3},
                                         {"IType_1", 77},
                                         {"IId_1", 5000},
                                         {"IQuality_1", 9},
                                         {"IPrice_1", 1},
                                         {"IPriceType_1", 8},
                                         {"IWType_1", 0}}));
  ada.Wait(0.2f);
  const auto rows = ada.Find("WeaponPanel").GetObject().FindAllBelow<items::ShopListManager>();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ada.TextOf("WeaponPanel/NameLabel"), "");
  ada.GetRuntime()
      .GetWorld()
      .FindByType<items::ShopManager>()
      ->GetObject()
      .Part("Blockpanel")
      .Show();
  me.Emit("ShopError", net::Json::Object({{"Error", 7}}));
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.Shows("Blockpanel"));
  EXPECT_FALSE(ada.Shows("ErrorText"));
}

TEST(ShopTutorial, TheShopStepLeadsToTheShopAndEndsWithAPurchase) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& me) { me.tutorial = 1; });
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Shows("tHand2"));
  ada.Tap("openShop");
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Reads("Buy weapon, armor and other accessories"));
  EXPECT_TRUE(ada.Shows("tHand3"));
  // The hand points at the tab from inside the frame, clear of the title's ribbon, and its words
  // stand in the frame's top band, over no tab's label.
  Object& hand = ada.Find("tHand3").GetObject();
  Object& frame = *ada.Find("ShopPanel").GetObject().Part("windowTitle").Parent();
  for (const Vec2 window : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}}) {
    ada.Service<Input>().window = window;
    ada.Service<ui::Desk>().Arrange();
    const Rect finger = hand.Part<ui::Widget>("finger").WindowBox();
    const Rect words = hand.FindAllBelow<ui::Text>().front()->WindowBox();
    const Rect inside = frame.Get<ui::Widget>().WindowBox();
    const std::string at = fmt::format("at {}x{}", window.x, window.y);
    EXPECT_TRUE(finger.Intersection(frame.Part<ui::Widget>("windowTitle").WindowBox()).Empty())
        << at;
    EXPECT_TRUE(inside.Contains(words.min) && inside.Contains(words.Max())) << at;
    // The frame's edge is drawn 14 units deep, of its 640.
    EXPECT_GE(words.min.y, inside.min.y + inside.size.y * 14 / 640) << at << ": on the edge";
    for (const char* tab : {"focus0", "focus1"}) {
      const Rect label = ada.Find(tab).GetObject().FindAllBelow<ui::Text>().front()->WindowBox();
      EXPECT_TRUE(words.Intersection(label).Empty()) << at << ", " << tab;
      EXPECT_TRUE(finger.Intersection(label).Empty()) << at << ", " << tab;
    }
  }
  ada.Service<Input>().window = {1280, 720};
  ada.ShotEverySize("items/shop_tutorial");
  // The hand leads to the Equipment tab, and has nothing to point at once that tab is open.
  ada.Tap("focus1");
  ada.Wait(0.3f);
  EXPECT_FALSE(ada.Shows("tHand3"));
  ada.Tap("focus3");
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Shows("tHand3"));
  ada.Tap("fishBtn");
  ada.Wait(0.3f);
  ada.Tap("BuyObj");
  ada.Wait(0.3f);
  ada.Tap("confirmBuyBtn");
  ada.Wait(0.3f);
  EXPECT_EQ(ada.Character().tutorial, 2);
  EXPECT_FALSE(ada.Shows("tHand3"));
  EXPECT_FALSE(ada.Reads("Buy weapon, armor and other accessories")) << "the step has ended";
  ada.Tap("focus0");
  ada.Wait(0.3f);
  EXPECT_FALSE(ada.Shows("tHand3"));
  ada.Tap("closeShopBtn");
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Shows("tHand4"));
}

// Where the doll has paint in the window, and whether all of it is drawn within a clip that keeps
// to its frame. Its parts are drawn after the frame's backdrop.
struct Painted {
  Rect ink;
  bool framed = true;
};
Painted PaintedDoll(Client& client) {
  std::set<std::string> parts;
  for (const Sprite* part : client.Find("dollStage").GetObject().FindAllBelow<Sprite>()) {
    parts.insert(part->PictureName());
  }
  DrawList list;
  DrawFrame(client.GetRuntime(), {1280, 720}, list);
  const Rect frame = client.Find<ui::Stage>("dollStage").WindowBox();
  Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  Painted doll;
  bool past = false;
  std::vector<Rect> clips;
  for (const auto& command : list) {
    if (const auto* clip = std::get_if<draw::BeginClip>(&command)) clips.push_back(clip->window);
    if (std::holds_alternative<draw::EndClip>(command) && !clips.empty()) clips.pop_back();
    const auto* image = std::get_if<draw::Image>(&command);
    if (image == nullptr || image->picture == nullptr) continue;
    past = past || image->picture->name.starts_with("items/inventory/backdrop");
    if (!past || !parts.contains(image->picture->name)) continue;
    const Rect ink = InkOf(*image->picture, image->box);
    if (ink.size.x <= 0) continue;
    const Rect box = image->transform.Bounds(ink);
    low = {std::min(low.x, box.min.x), std::min(low.y, box.min.y)};
    high = {std::max(high.x, box.Max().x), std::max(high.y, box.Max().y)};
    doll.framed = doll.framed && !clips.empty() && clips.back().min.x >= frame.min.x - 1 &&
                  clips.back().Max().x <= frame.Max().x + 1;
  }
  doll.ink = {low, high - low};
  return doll;
}

// The kinds of a page sit in a row of tabs that share its width: each name stands in the middle
// of its tab, so that a row of two or three reads as tabs and not as a list gone sideways.
TEST_F(ShopJourney, EachKindsNameStandsInTheMiddleOfItsTab) {
  Tap("openShop");
  for (const auto& [page, kinds] :
       {std::pair{"focus1",
                  std::vector{"weaponBtn", "armourBtn", "helmBtn", "jewelBtn", "capeBtn"}},
        {"focus2", std::vector{"hairBtn", "eyesBtn"}},
        {"focus3", std::vector{"forgeBtn", "fishBtn", "trumpBtn"}}}) {
    Tap(page);
    ada.Wait(1);
    ada.Service<ui::Desk>().Arrange();
    for (const char* kind : kinds) {
      const Rect tab = ada.Find(kind).WindowBox();
      const std::vector<ui::Text*> names = ada.Find(kind).GetObject().FindAllBelow<ui::Text>();
      ASSERT_EQ(names.size(), 1) << kind;
      const Rect name = names.front()->WindowBox();
      EXPECT_NEAR(name.min.x + name.size.x / 2, tab.min.x + tab.size.x / 2, 1) << kind;
    }
  }
}

TEST_F(ShopJourney, TheDollKeepsInsideItsFrameWhateverItTriesOn) {
  Tap("openShop");
  Tap("focus1");
  // Every article is tried on whole. The capes come first, so that the weapons are tried on over
  // a wide one, the last of them.
  for (const auto& [button, page] :
       {std::pair("capeBtn", "CapePanel"), std::pair("weaponBtn", "WeaponPanel")}) {
    Tap(button);
    for (auto* row : ada.Find(page).GetObject().FindAllBelow<items::ShopListManager>()) {
      TapIn(*row, "TryObj");
      const Rect doll = PaintedDoll(ada).ink;
      const Rect frame = ada.Find<ui::Stage>("dollStage").WindowBox();
      SCOPED_TRACE(ShopName(row->row));
      EXPECT_GE(doll.min.x, frame.min.x);
      EXPECT_LE(doll.Max().x, frame.Max().x);
      EXPECT_GE(doll.min.y, frame.min.y);
    }
  }
  ada.ShotEverySize("items/shop_widest");

  // A weapon at its last evolution is larger than any that is sold: it is cut at the frame.
  Client& veteran = game.NewPlayer("Veronica", [](practice::Character& character) {
    character.look.gunId = 7;
    character.look.energylevel = 6;
  });
  veteran.Tap("openShop");
  veteran.Wait(0.3f);
  veteran.Tap("focus1");
  veteran.Wait(0.3f);
  EXPECT_TRUE(PaintedDoll(veteran).framed);
  veteran.ShotEverySize("items/shop_evolved");
}

}  // namespace
}  // namespace craterwind::test
