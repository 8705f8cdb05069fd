// The market and the mailbox between two players, by taps alone.
#include "practice/social/market.h"

#include <cmath>
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "desktop/paint/svg.h"
#include "engine/draw/drawable.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "items/widgets/equipment_slot.h"
#include "net/web_request.h"
#include "practice/items/items.h"
#include "practice/social/mail.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/wallet.h"
#include "social/market/auction_list_manager.h"
#include "social/market/listing.h"
#include "tests/support/ears.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Kind;

constexpr int swordId = 5;
constexpr int postingFee = 50;

class MarketJourney : public testing::Test {
 protected:
  explicit MarketJourney(net::Transport transport = net::Transport::Memory) : game(transport) {
    for (Client* player : {&ada, &bo}) player->Character().wallet.coin = 5'000;
    ada.Player().SendWallet(false);
    bo.Player().SendWallet(false);
    // Only what a test gives can be sold.
    for (Client* player : {&ada, &bo}) {
      for (items::Item& item : BagOf(*player).slots) item.Bound = items::boundToOwner;
    }
    Give(ada, Kind::Weapon, swordId);
    game.Wait(0.2f);
  }

  practice::Items& Stock() { return game.Backend().Get<practice::Items>(); }
  practice::Bag& BagOf(Client& player) { return Stock().BagOf(player.Character()); }
  void Give(Client& player, Kind kind, int id, int quantity = 1) {
    items::Item item = Stock().Make(kind, id, quantity);
    item.Bound = items::tradable;
    ASSERT_NE(BagOf(player).Add(item), 0);
  }
  int Holding(Client& player, Kind kind, int id) {
    int count = 0;
    for (const items::Item& item : BagOf(player).slots) {
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id) {
        count += item.Quantity;
      }
    }
    return count;
  }
  void Tap(Client& player, std::string_view target, float seconds = 0.4f) {
    player.WaitFor(target);
    player.Tap(target);
    player.Wait(seconds);
  }
  // From the hub: the own tab, and the sword put up at that price.
  void PostSword(Client& seller, std::string_view price) {
    Tap(seller, "openAuction");
    Tap(seller, "ownTab");
    Tap(seller, "MyAsssetPos/Sell");
    EXPECT_TRUE(seller.Find<ui::InputField>("postPrice").Focused()) << "the price is typed at once";
    seller.TypeHere(price);
    EXPECT_EQ(seller.Find<ui::InputField>("postPrice").GetText(), price) << "over the offered 0";
    Tap(seller, "postBtn");
  }
  // How often the text is drawn whole, on one line, at every size.
  static void ExpectWhole(Client& player, const std::string& text, int times) {
    Vec2& window = player.Service<Input>().window;
    for (const Vec2 size : {Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{1280, 720}}) {
      window = size;
      player.Step();
      DrawList list;
      DrawFrame(player.GetRuntime(), window, list);
      std::vector<std::string> drawn;
      for (const draw::Command& command : list) {
        if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
      }
      EXPECT_THAT(drawn, testing::Contains(text).Times(times)) << size.x << "x" << size.y;
    }
  }
  // A dialog's two buttons stand in the middle of the window, under the dialog's heading.
  static void ExpectCentred(Client& player, std::string_view dialog, std::string_view left,
                            std::string_view right) {
    const float middle = player.Find<ui::Widget>(dialog).WindowBox().Centre().x;
    const float buttons = (player.Find<ui::Widget>(left).WindowBox().min.x +
                           player.Find<ui::Widget>(right).WindowBox().Max().x) /
                          2;
    EXPECT_NEAR(buttons, middle, 2) << dialog;
  }
  void ClaimAll(Client& player) {
    Tap(player, "openMail");
    while (player.CanTap("MailPos/Claim")) Tap(player, "MailPos/Claim");
    Tap(player, "closeMailBtn");
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bo = game.NewPlayer("Bo");
};

TEST_F(MarketJourney, OnePostsAnotherBuysAndBothClaimTheirMail) {
  PostSword(ada, "1200");
  EXPECT_TRUE(ada.Reads("Item Post Success"));
  ada.Shot("market/sell");
  EXPECT_EQ(Holding(ada, Kind::Weapon, swordId), 0);
  Tap(ada, "postedBtn");
  EXPECT_TRUE(ada.Reads("1,200"));
  ada.ShotEverySize("market/own");
  // Among the gear, the own listing offers no Buy.
  Tap(ada, "gearTab");
  EXPECT_TRUE(ada.Reads("Adaline"));
  EXPECT_FALSE(ada.Shows("EquipmentPos/Buy"));
  Tap(ada, "closeShopBtn");

  Tap(bo, "openAuction");
  EXPECT_TRUE(bo.Reads("Weapon Asset"));
  EXPECT_TRUE(bo.Reads("Adaline"));
  EXPECT_TRUE(bo.Reads("7 Days"));
  bo.ShotEverySize("market/browse");
  // The seller's name opens its profile, over the stall.
  Tap(bo, "EquipmentPos/Adaline", 0.6f);
  EXPECT_TRUE(bo.Shows("ProfilePnl"));
  Tap(bo, "closeProfileBtn");
  Tap(bo, "EquipmentPos/Buy");
  EXPECT_EQ(bo.TextOf("PriceTxt"), "1,200");
  bo.Shot("market/buy");
  Tap(bo, "buyConfirmBtn");
  EXPECT_TRUE(bo.Reads("Auction Buy Success"));
  EXPECT_FALSE(bo.CanTap("EquipmentPos/Buy"));
  EXPECT_TRUE(bo.Shows("emptyPage"));
  EXPECT_EQ(bo.TextOf("badge0"), "1");
  EXPECT_EQ(bo.Service<session::Wallet>().Manager_Coin, 3'800);
  Tap(bo, "closeShopBtn");

  Tap(bo, "openMail");
  EXPECT_TRUE(bo.Reads("Auction Buy"));
  bo.Shot("mail/item");
  bo.Tap(bo.Find<ui::Widget>("MailPos/RewardPos")
             .ShownChildren()
             .front()
             ->GetObject()
             .Get<ui::Widget>());
  bo.Wait(0.5f);
  EXPECT_TRUE(bo.Shows("mailCard/WholeItem"));
  bo.Shot("mail/card");
  EXPECT_FALSE(bo.CanTap("EquipBtn"));
  bo.PressKey("Escape");
  bo.Wait(0.3f);
  Tap(bo, "MailPos/Claim");
  EXPECT_TRUE(bo.Reads("Claim Success"));
  EXPECT_FALSE(bo.Shows("badge0"));
  EXPECT_EQ(Holding(bo, Kind::Weapon, swordId), 1);
  Tap(bo, "closeMailBtn");

  // The seller, in the town all along, sees the letter of the sale on the badge.
  ada.WaitUntil([&] { return ada.Shows("badge0"); });
  EXPECT_EQ(ada.TextOf("badge0"), "1");
  Tap(ada, "openMail");
  EXPECT_TRUE(ada.Reads("Your item has been sold! -10% vat"));
  EXPECT_TRUE(ada.Reads("1,080"));
  ada.Shot("mail/amount");
  Tap(ada, "MailPos/Claim");
  EXPECT_EQ(ada.Service<session::Wallet>().Manager_Coin, 5'000 - postingFee + 1'080);
  EXPECT_TRUE(ada.Reads("Your mailbox is empty"));
  ada.Shot("mail/empty");
}

// A purchase answered after its give-up was made: it says so only while the market is open, and
// takes its own row off the page, whichever row was tapped since.
TEST_F(MarketJourney, ALatePurchaseTakesItsOwnRowAndSaysSoOnlyInTheMarket) {
  Give(ada, Kind::Weapon, swordId);
  Give(ada, Kind::Weapon, swordId);
  for (const char* price : {"1000", "1100", "1200"}) {
    PostSword(ada, price);
    Tap(ada, "closeShopBtn");
  }
  const auto rows = [&] {
    std::vector<social::AuctionListManager*> shown;
    for (auto* row :
         bo.Find("EquipmentPos").GetObject().FindAllBelow<social::AuctionListManager>()) {
      if (!row->GetObject().Doomed() && row->GetObject().Shown()) shown.push_back(row);
    }
    return shown;
  };
  const auto buy = [&](int row) {
    bo.Tap(rows().at(row)->GetObject().Part<ui::Widget>("BuyBtn"));
    bo.Wait(0.3f);
    Tap(bo, "buyConfirmBtn");
  };
  const auto noAnswer = [&] {
    bo.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    bo.Wait(session::RequestLock::gaveUpSeconds);
  };

  Tap(bo, "openAuction");
  bo.WaitUntil([&] { return rows().size() == 3; });
  game.StallBackend(true);
  buy(0);
  noAnswer();
  Tap(bo, "closeShopBtn");
  game.StallBackend(false);
  const auto bought = [&] {
    return game.Backend().Get<practice::Mail>().LettersOf(bo.Character()).size();
  };
  bo.WaitUntil([&] { return bought() == 1; });
  bo.Wait(0.3f);
  EXPECT_FALSE(bo.Reads("Auction Buy Success")) << "over the town";

  Tap(bo, "openAuction");
  bo.WaitUntil([&] { return rows().size() == 2; });
  game.StallBackend(true);
  buy(0);
  noAnswer();
  buy(1);
  game.StallBackend(false);
  bo.WaitUntil([&] { return bought() == 3; });
  bo.Wait(0.3f);
  EXPECT_TRUE(bo.Reads("Auction Buy Success"));
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(bo.Shows("emptyPage"));
}

// A purchase tapped again after its give-up reaches the backend with the first, which answers both
// as bought and sends one letter: the badge counts that letter once.
TEST_F(MarketJourney, APurchaseTappedAgainAfterItsGiveUpCountsItsLetterOnce) {
  PostSword(ada, "900");
  Tap(ada, "closeShopBtn");
  Tap(bo, "openAuction");
  game.StallBackend(true);
  for (int tap = 0; tap < 2; ++tap) {
    Tap(bo, "EquipmentPos/Buy");
    Tap(bo, "buyConfirmBtn");
    if (tap == 0) {
      bo.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
      bo.Wait(session::RequestLock::gaveUpSeconds);
    }
  }
  game.StallBackend(false);
  bo.WaitUntil([&] { return bo.Reads("Auction Buy Success"); });
  bo.Wait(0.5f);
  ASSERT_EQ(game.Backend().Get<practice::Mail>().LettersOf(bo.Character()).size(), 1);
  EXPECT_EQ(bo.Service<session::Wallet>().Manager_Coin, 5'000 - 900);
  EXPECT_EQ(bo.TextOf("badge0"), "1");
}

// A posting refused for its fee and a purchase made while it waited are answered in that order:
// the fee's refusal leaves the purchase its own answer, and the bought row goes.
TEST_F(MarketJourney, APostingsFeeRefusalLeavesALaterPurchaseItsRow) {
  PostSword(ada, "10");
  Tap(ada, "closeShopBtn");
  Give(bo, Kind::Weapon, swordId);
  // Enough for the sword, not for a posting fee.
  bo.Character().wallet.coin = 30;
  bo.Player().SendWallet(false);
  Tap(bo, "openAuction");
  Tap(bo, "ownTab");
  auto& link = bo.Service<session::NetworkClient>();
  link.SetPaused(true);
  Tap(bo, "MyAsssetPos/Sell");
  bo.Type("postPrice", "500");
  Tap(bo, "postBtn");
  bo.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  bo.Wait(session::RequestLock::gaveUpSeconds);
  Tap(bo, "gearTab");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "buyConfirmBtn");
  link.SetPaused(false);
  bo.Wait(0.5f);
  EXPECT_EQ(Holding(bo, Kind::Weapon, swordId), 1) << "the posting was refused";
  EXPECT_EQ(game.Backend().Get<practice::Mail>().LettersOf(bo.Character()).size(), 1);
  EXPECT_FALSE(bo.CanTap("EquipmentPos/Buy")) << "the bought row stays on the page";
  EXPECT_TRUE(bo.Shows("emptyPage"));
}

// A notice that the client raises itself lets go of a posting's lock but is not its refusal: the
// posting's own refusal for its fee comes after, and the purchase asked since still takes its row.
TEST_F(MarketJourney, ANoticeThatIsAnothersLeavesThePostingOut) {
  PostSword(ada, "10");
  Tap(ada, "closeShopBtn");
  Give(bo, Kind::Weapon, swordId);
  bo.Character().wallet.coin = 30;
  bo.Player().SendWallet(false);
  Tap(bo, "openAuction");
  Tap(bo, "ownTab");
  auto& link = bo.Service<session::NetworkClient>();
  link.SetPaused(true);
  Tap(bo, "MyAsssetPos/Sell");
  bo.Type("postPrice", "500");
  Tap(bo, "postBtn");
  bo.Service<session::MenuHub>().OpenProfile("nobody");
  bo.WaitForText("There is no such player");
  Tap(bo, "closeProfileBtn");
  Tap(bo, "gearTab");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "buyConfirmBtn");
  link.SetPaused(false);
  bo.Wait(0.5f);
  ASSERT_EQ(game.Backend().Get<practice::Mail>().LettersOf(bo.Character()).size(), 1);
  EXPECT_FALSE(bo.CanTap("EquipmentPos/Buy")) << "the bought row stays on the page";
}

// A full stall refuses a posting by a notice, which names no ask: a purchase refused for its coins
// after it is still the purchase's own refusal, and the next purchase takes its own row.
TEST_F(MarketJourney, AFullStallsNoticeLeavesLaterPurchasesTheirRows) {
  auto& stock = game.Backend().world.data.Get<practice::MarketStock>();
  const int now = static_cast<int>(game.Backend().Now().time_since_epoch().count());
  const auto list = [&](std::string id, const Client& owner, Kind kind, int posted, int price) {
    items::Item item = Stock().Make(kind, kind == Kind::Weapon ? swordId : 1);
    item.Bound = items::tradable;
    stock.listings.push_back({.id = std::move(id),
                              .owner = owner.Character().id,
                              .posted = posted,
                              .expires = now + 3600,
                              .price = price,
                              .item = item});
  };
  for (int n = 0; n < practice::Market::mostPosted; ++n) {
    list(fmt::format("B{}", n), bo, Kind::Chest, now, 100);
  }
  list("cheap", ada, Kind::Weapon, now, 10);
  list("dear", ada, Kind::Chest, now + 1, 4'000);
  Give(bo, Kind::Weapon, swordId);
  bo.Character().wallet.coin = 30;
  bo.Player().SendWallet(false);
  Tap(bo, "openAuction");
  Tap(bo, "ownTab");
  Tap(bo, "MyAsssetPos/Sell");
  bo.Type("postPrice", "500");
  Tap(bo, "postBtn");
  ASSERT_TRUE(bo.Reads("Your stall is full"));
  Tap(bo, "goodsTab");
  Tap(bo, "kind20");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "buyConfirmBtn");
  ASSERT_TRUE(bo.Reads("Insufficient Gold Coin!"));
  Tap(bo, "gearTab");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "buyConfirmBtn");
  ASSERT_EQ(game.Backend().Get<practice::Mail>().LettersOf(bo.Character()).size(), 1);
  EXPECT_FALSE(bo.CanTap("EquipmentPos/Buy")) << "the bought row stays on the page";
}

// The count of a full stall stands on one line beside its tag, as the shorter counts do.
TEST_F(MarketJourney, AFullStallsCountReadsWhole) {
  auto& stock = game.Backend().world.data.Get<practice::MarketStock>();
  const auto now = game.Backend().Now().time_since_epoch().count();
  for (int n = 0; n < practice::Market::mostPosted; ++n) {
    stock.listings.push_back({.id = fmt::format("F{}", n),
                              .owner = ada.Character().id,
                              .posted = now,
                              .expires = now + 3600,
                              .price = 100,
                              .item = Stock().Make(Kind::Chest, 1)});
  }
  // A new menu scene hears what the player has up.
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  ASSERT_EQ(ada.TextOf("postedLabel"), "My listings (100)");
  ada.Shot("market/full_stall");
  ExpectWhole(ada, "My listings (100)", 1);
}

TEST_F(MarketJourney, AWithdrawnAndAnExpiredListingComeBackByMail) {
  PostSword(ada, "900");
  Tap(ada, "postedBtn");
  Tap(ada, "AsssetPos/Withdraw");
  ada.Shot("market/withdraw");
  ExpectCentred(ada, "CancelAssetPanel", "cancelCloseBtn", "cancelConfirmBtn");
  EXPECT_EQ(ada.TextOf("postedLabel"), "My listings (1)");
  Tap(ada, "cancelConfirmBtn");
  EXPECT_TRUE(ada.Reads("Auction Deleted"));
  EXPECT_TRUE(ada.Shows("nothingPosted"));
  EXPECT_EQ(ada.TextOf("badge0"), "1");
  Tap(ada, "closeShopBtn");
  ClaimAll(ada);
  EXPECT_EQ(Holding(ada, Kind::Weapon, swordId), 1);

  PostSword(ada, "900");
  Tap(ada, "closeShopBtn");
  // A new menu scene hears what the player has up.
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  EXPECT_EQ(ada.TextOf("postedLabel"), "My listings (1)");
  Tap(ada, "closeShopBtn");
  game.Backend().options.startTime += std::chrono::days(7);
  game.Wait(0.5f);
  EXPECT_THAT(game.Backend().Get<practice::Market>().Listings(), testing::IsEmpty());
  ada.WaitUntil([&] { return ada.Shows("badge0"); });
  Tap(ada, "openMail");
  EXPECT_TRUE(ada.Reads("Your item expired from auction"));
  Tap(ada, "MailPos/Claim");
  EXPECT_EQ(Holding(ada, Kind::Weapon, swordId), 1);
}

// A withdrawal tapped again after its give-up reaches the backend with the first, which answers
// both as done and sends one letter back: the badge counts that letter once.
TEST_F(MarketJourney, AWithdrawalTappedAgainAfterItsGiveUpCountsItsLetterOnce) {
  PostSword(ada, "900");
  Tap(ada, "postedBtn");
  game.StallBackend(true);
  for (int tap = 0; tap < 2; ++tap) {
    Tap(ada, "AsssetPos/Withdraw");
    Tap(ada, "cancelConfirmBtn");
    if (tap == 0) {
      ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
      ada.Wait(session::RequestLock::gaveUpSeconds);
    }
  }
  game.StallBackend(false);
  // Also before the inbox is counted afresh, as the listing's going makes it.
  std::set<std::string> badges;
  for (int frame = 0; frame < 60; ++frame) {
    ada.Step();
    if (ada.Shows("badge0")) badges.insert(ada.TextOf("badge0"));
  }
  ASSERT_TRUE(ada.Reads("Auction Deleted"));
  ASSERT_EQ(game.Backend().Get<practice::Mail>().LettersOf(ada.Character()).size(), 1);
  EXPECT_TRUE(ada.Shows("nothingPosted"));
  EXPECT_EQ(badges, std::set<std::string>{"1"});
}

// The late answer to a withdrawal given up takes that listing's row, not the row of the listing
// whose withdrawal the player has gone on to.
TEST_F(MarketJourney, ALateWithdrawalTakesItsOwnRow) {
  Give(ada, Kind::Weapon, swordId);
  PostSword(ada, "700");
  Tap(ada, "MyAsssetPos/Sell");
  ada.Type("postPrice", "800");
  Tap(ada, "postBtn");
  Tap(ada, "postedBtn");
  const std::vector<practice::Listing>& listings =
      game.Backend().Get<practice::Market>().Listings();
  ASSERT_EQ(listings.size(), 2U);
  const std::string older = listings.front().id;
  const auto rows = [&] {
    std::vector<std::string> ids;
    for (auto* row : ada.Find("AsssetPos").GetObject().FindAllBelow<social::AuctionListManager>()) {
      if (!row->GetObject().Doomed()) ids.push_back(row->BagItemDic.id);
    }
    return ids;
  };
  ASSERT_EQ(rows().size(), 2U);
  ASSERT_EQ(rows().back(), older) << "the newest comes first";

  game.StallBackend(true);
  Tap(ada, "AsssetPos/Withdraw");
  Tap(ada, "cancelConfirmBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  auto* second =
      ada.Find("AsssetPos").GetObject().FindAllBelow<social::AuctionListManager>().back();
  ada.Tap(second->GetObject().Part<ui::Widget>("CancelBtn"));
  ada.Wait(0.4f);
  ASSERT_TRUE(ada.Shows("CancelAssetPanel"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Reads("Auction Deleted"); });
  EXPECT_EQ(rows(), std::vector<std::string>{older});
  ada.Wait(0.5f);
  EXPECT_EQ(rows(), std::vector<std::string>{older});
  EXPECT_TRUE(ada.Shows("CancelAssetPanel")) << "the other listing is still there to withdraw";
  Tap(ada, "cancelConfirmBtn");
  EXPECT_TRUE(ada.Reads("Auction Deleted"));
  EXPECT_TRUE(ada.Shows("nothingPosted"));
  EXPECT_THAT(game.Backend().Get<practice::Market>().Listings(), testing::IsEmpty());
}

// A withdrawal given up on is answered late, while a request asked after it is still out: the
// answer takes its own row, and leaves the later request's wait until that one's own answer.
TEST_F(MarketJourney, ALateWithdrawalLeavesTheWaitOfTheRequestAfterIt) {
  // Three listings, and a sword left to post.
  for (int more = 0; more < 3; ++more) Give(ada, Kind::Weapon, swordId);
  PostSword(ada, "700");
  for (const std::string_view price : {"800", "850"}) {
    Tap(ada, "MyAsssetPos/Sell");
    ada.Type("postPrice", price);
    Tap(ada, "postBtn");
  }
  struct Case {
    std::string_view name;
    std::function<void()> ask;
  };
  // Another listing than the first row's, whose withdrawal is still out.
  const auto withdrawLast = [&] {
    ada.Tap(ada.Find("AsssetPos")
                .GetObject()
                .FindAllBelow<social::AuctionListManager>()
                .back()
                ->GetObject()
                .Part<ui::Widget>("CancelBtn"));
    Tap(ada, "cancelConfirmBtn");
  };
  for (const auto& [name, ask] : {
           Case{"a withdrawal", withdrawLast},
           {"a posting",
            [&] {
              Tap(ada, "bagAssetsBtn");
              Tap(ada, "MyAsssetPos/Sell");
              ada.TypeHere("900");
              Tap(ada, "postBtn");
            }},
       }) {
    SCOPED_TRACE(name);
    Tap(ada, "postedBtn");
    const std::size_t listed = game.Backend().Get<practice::Market>().Listings().size();
    auto& link = ada.Service<session::NetworkClient>();
    link.SetPaused(true);
    Tap(ada, "AsssetPos/Withdraw");
    Tap(ada, "cancelConfirmBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ASSERT_EQ(game.Backend().Get<practice::Market>().Listings().size(), listed - 1);
    game.StallBackend(true);
    ask();
    link.SetPaused(false);
    ada.Wait(0.5f);
    EXPECT_TRUE(ada.Reads("Auction Deleted"));
    EXPECT_FALSE(ada.CanTap("closeShopBtn")) << "the later request still waits";
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.CanTap("closeShopBtn"); });
    ada.Wait(2.5f);
  }
}

// As a late purchase, a late withdrawal or posting tells of itself only in the market: the player
// who closed it has gone on in the town.
TEST_F(MarketJourney, ALateWithdrawalOrPostingSaysNothingOverTheTown) {
  Give(ada, Kind::Weapon, swordId);
  PostSword(ada, "700");
  Tap(ada, "closeShopBtn");
  const auto letters = [&] {
    return game.Backend().Get<practice::Mail>().LettersOf(ada.Character()).size();
  };
  const auto listings = [&] { return game.Backend().Get<practice::Market>().Listings().size(); };
  const auto withdraw = [&] {
    Tap(ada, "postedBtn");
    game.StallBackend(true);
    Tap(ada, "AsssetPos/Withdraw");
    Tap(ada, "cancelConfirmBtn");
  };
  const auto post = [&] {
    Tap(ada, "MyAsssetPos/Sell");
    ada.TypeHere("800");
    game.StallBackend(true);
    Tap(ada, "postBtn");
  };
  for (const auto& [ask, done, word] :
       {std::tuple{std::function<void()>(withdraw),
                   std::function<bool()>([&] { return letters() == 1; }), "Auction Deleted"},
        {post, [&] { return listings() == 1; }, "Item Post Success"}}) {
    SCOPED_TRACE(word);
    Tap(ada, "openAuction");
    Tap(ada, "ownTab");
    ask();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    Tap(ada, "closeShopBtn");
    game.StallBackend(false);
    ada.WaitUntil(done);
    ada.Wait(0.3f);
    EXPECT_FALSE(ada.Reads(word)) << "over the town";
  }
}

// A seller who watches its own listings sees a sold one go, rather than a row whose Withdraw can
// only say that it is gone.
TEST_F(MarketJourney, ASaleTakesItsRowOffTheOwnListingsOnShow) {
  PostSword(ada, "700");
  Tap(ada, "postedBtn");
  ASSERT_TRUE(ada.CanTap("AsssetPos/Withdraw"));

  Tap(bo, "openAuction");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "buyConfirmBtn");
  EXPECT_TRUE(bo.Reads("Auction Buy Success"));
  ada.WaitUntil([&] { return ada.TextOf("postedLabel") == "My listings"; });
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.CanTap("AsssetPos/Withdraw"));
  EXPECT_TRUE(ada.Shows("nothingPosted"));
}

// A seller who has the withdrawal of a listing open when it sells is not left asked to withdraw a
// listing that is gone; the withdrawal stays open while another of its listings sells.
TEST_F(MarketJourney, ASaleClosesTheWithdrawalOfTheListingSoldOnly) {
  Give(ada, Kind::Weapon, swordId);
  PostSword(ada, "700");
  Tap(ada, "MyAsssetPos/Sell");
  ada.Type("postPrice", "800");
  Tap(ada, "postBtn");
  Tap(ada, "postedBtn");
  // The newest comes first, on the own listings as on the page of its kind.
  Tap(ada, "AsssetPos/Withdraw");
  ASSERT_TRUE(ada.Shows("CancelAssetPanel"));

  const std::vector<practice::Listing>& listings =
      game.Backend().Get<practice::Market>().Listings();
  ASSERT_EQ(listings.size(), 2U);
  const std::string older = listings.front().id;
  bo.Service<session::NetworkClient>().Emit("BuyAuction", social::AuctioData{.IdList = older});
  ada.WaitUntil([&] { return ada.TextOf("postedLabel") == "My listings (1)"; });
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Shows("CancelAssetPanel"));

  Tap(bo, "openAuction");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "buyConfirmBtn");
  EXPECT_TRUE(bo.Reads("Auction Buy Success"));
  ada.WaitUntil([&] { return ada.TextOf("postedLabel") == "My listings"; });
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.Shows("CancelAssetPanel"));
  EXPECT_TRUE(ada.Shows("nothingPosted"));
}

// Two buyers on one page and one sword: the one who comes second is told that it is gone, and
// sees it go, rather than a row whose Buy can only say so again.
TEST_F(MarketJourney, ARowBoughtByAnotherGoesFromThePageOfTheOneTooLate) {
  Client& cy = game.NewPlayer("Cy");
  cy.Character().wallet.coin = 5'000;
  PostSword(ada, "700");
  for (Client* buyer : {&bo, &cy}) Tap(*buyer, "openAuction");
  Tap(bo, "EquipmentPos/Buy");
  Tap(cy, "EquipmentPos/Buy");
  Tap(cy, "buyConfirmBtn");
  EXPECT_TRUE(cy.Reads("Auction Buy Success"));

  Tap(bo, "buyConfirmBtn");
  EXPECT_TRUE(bo.Reads("List no longer availble"));
  bo.Wait(0.5f);
  EXPECT_FALSE(bo.CanTap("EquipmentPos/Buy"));
  EXPECT_TRUE(bo.Shows("emptyPage"));
  bo.Shot("market/gone");
}

// The kind or tab on show is the way to see what came up since it was listed.
TEST_F(MarketJourney, TappingTheKindOrTabOnShowListsItAfresh) {
  Give(ada, Kind::Weapon, swordId);
  Tap(bo, "openAuction");
  EXPECT_TRUE(bo.Shows("emptyPage"));
  PostSword(ada, "700");
  Tap(bo, "kind1");
  EXPECT_EQ(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().size(), 1U);

  Tap(ada, "MyAsssetPos/Sell");
  ada.Type("postPrice", "800");
  Tap(ada, "postBtn");
  Tap(bo, "gearTab");
  EXPECT_EQ(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().size(), 2U);
}

// On a stalled backend a page says that it waits and gives up with a word, and shows no rows of
// the page before it under its own title, where their Buy would pass for this page's.
TEST_F(MarketJourney, APageThatGetsNoAnswerSaysSoAndShowsNoOtherPagesRows) {
  PostSword(ada, "700");
  Tap(bo, "openAuction");
  ASSERT_EQ(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().size(), 1U);
  game.StallBackend(true);
  bo.Tap("goodsTab");
  bo.Wait(1);
  EXPECT_TRUE(bo.Reads("One moment..."));
  EXPECT_FALSE(bo.CanTap("EquipmentPos/Buy"));
  bo.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  bo.Wait(0.5f);
  EXPECT_TRUE(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().empty());
  EXPECT_FALSE(bo.Shows("emptyPage")) << "nothing said that the page is empty";
  bo.Wait(session::RequestLock::gaveUpSeconds);
  bo.ShotEverySize("market/ask_again");
  // The emptied page offers to ask again, for the page under its title.
  const std::string title = bo.TextOf("TitleTxt");
  game.StallBackend(false);
  Tap(bo, "Ask again");
  EXPECT_FALSE(bo.Shows("Ask again"));
  EXPECT_EQ(bo.TextOf("TitleTxt"), title);
  EXPECT_TRUE(bo.Shows("emptyPage")) << "the goods' page lists no sword";
  Tap(bo, "gearTab");
  EXPECT_EQ(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().size(), 1U);
}

// Nor does a page that gets no answer keep the word of an empty page before it: nobody can say what
// sells there.
TEST_F(MarketJourney, APageThatGetsNoAnswerDoesNotSayThatNobodySells) {
  Tap(bo, "openAuction");
  ASSERT_TRUE(bo.Shows("emptyPage"));
  game.StallBackend(true);
  bo.Tap("kind2");
  bo.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  bo.Wait(0.5f);
  EXPECT_FALSE(bo.Shows("emptyPage"));
}

// The own listings, asked for on a stalled backend, say that they wait and give up with a word; the
// bag's list beside them does too. Each waits under its own title: the bag's kept the title of the
// list before it until its answer came, and for good when none came.
TEST_F(MarketJourney, TheOwnListsWaitInTheOpen) {
  PostSword(ada, "700");
  Tap(ada, "bagAssetsBtn");
  for (const auto& [list, title] : {std::pair{"postedBtn", "My Posted Items"},
                                    {"bagAssetsBtn", "My Bag Asset"},
                                    {"postedBtn", "My Posted Items"}}) {
    SCOPED_TRACE(list);
    game.StallBackend(true);
    ada.Tap(list);
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_EQ(ada.TextOf("TitleTxt"), title);
    ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
    game.StallBackend(false);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    // A stale bag, as after a purchase, is asked for again the next time.
    ada.Service<session::MenuHub>().AlreadyBagdata = false;
  }
  Tap(ada, "postedBtn");
  EXPECT_TRUE(ada.Reads("700"));
}

// Each own list that a give-up leaves empty offers to ask again.
TEST_F(MarketJourney, TheOwnListsLeftEmptyByAGiveUpOfferToAskAgain) {
  Tap(bo, "openAuction");
  game.StallBackend(true);
  Tap(bo, "ownTab");
  bo.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  bo.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_FALSE(bo.Shows("nothingToSell")) << "nobody can say what the bag holds";
  bo.ShotEverySize("market/bag_ask_again");
  game.StallBackend(false);
  Tap(bo, "Ask again");
  bo.WaitUntil(
      [&] { return bo.Shows("nothingToSell") || !bo.Find("MyAsssetPos").ShownChildren().empty(); });
  EXPECT_FALSE(bo.Shows("Ask again"));

  game.StallBackend(true);
  Tap(bo, "postedBtn");
  bo.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  bo.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_FALSE(bo.Shows("nothingPosted"));
  game.StallBackend(false);
  Tap(bo, "Ask again");
  bo.WaitForText("You have nothing up for sale");
  EXPECT_FALSE(bo.Shows("Ask again"));

  // Asked for again, the list that said it was empty says so no more at a give-up: the button
  // stood on the words.
  game.StallBackend(true);
  Tap(bo, "postedBtn");
  bo.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  bo.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_TRUE(bo.CanTap("Ask again"));
  EXPECT_FALSE(bo.Shows("nothingPosted"));
}

// A bag known to be stale, as after a claimed letter, lists nothing while it is asked for: its old
// rows stood under the wait, and under "Ask again" after a give-up, offering to sell what the bag
// may no longer hold.
TEST_F(MarketJourney, AStaleBagListsNothingUntilItComes) {
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  ASSERT_FALSE(ada.Find("MyAsssetPos").ShownChildren().empty());
  Tap(ada, "postedBtn");
  ada.Service<session::MenuHub>().AlreadyBagdata = false;
  game.StallBackend(true);
  ada.Tap("bagAssetsBtn");
  ada.Wait(1);
  EXPECT_TRUE(ada.Find("MyAsssetPos").ShownChildren().empty());
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_TRUE(ada.Find("MyAsssetPos").ShownChildren().empty());
  EXPECT_TRUE(ada.CanTap("Ask again"));
  game.StallBackend(false);
  Tap(ada, "Ask again");
  EXPECT_FALSE(ada.Find("MyAsssetPos").ShownChildren().empty());
  EXPECT_FALSE(ada.Shows("Ask again"));
}

// The buy dialog's row answers as the page's does: the seller opens its profile, the piece its
// card.
TEST_F(MarketJourney, TheBuyDialogOpensTheSellersProfileAndThePiecesCard) {
  PostSword(ada, "700");
  Tap(bo, "openAuction");
  Tap(bo, "EquipmentPos/Buy");
  Tap(bo, "auctionListConfirm/Adaline", 0.6f);
  EXPECT_TRUE(bo.CanTap("closeProfileBtn"));
  Tap(bo, "closeProfileBtn");
  bo.Tap(bo.Find<ui::Widget>("auctionListConfirm/equipmentUnbound"));
  bo.Wait(0.5f);
  EXPECT_TRUE(bo.CanTap("marketCard/closeCardBtn"));
  bo.Shot("market/buy_card");
  bo.PressKey("Escape");
  bo.Wait(0.3f);
  Tap(bo, "buyConfirmBtn");
  EXPECT_TRUE(bo.Reads("Auction Buy Success"));
}

// The dialogs say what is sold and bought: a name may not give way to an ellipsis.
TEST_F(MarketJourney, TheLongestNameReadsWholeOnThePageAndInTheDialogs) {
  constexpr int longestCape = 17;
  const std::string name = "Cape Of Relentless Nightmares";
  for (items::Item& item : BagOf(ada).slots) item.Bound = items::boundToOwner;
  Give(ada, Kind::Cape, longestCape);
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  Tap(ada, "MyAsssetPos/Sell");
  // On the bag's row under the form, and in it.
  ExpectWhole(ada, name, 2);
  ada.Type("postPrice", "999999999");
  Tap(ada, "postBtn");
  ASSERT_EQ(game.Backend().Get<practice::Market>().Listings().size(), 1U);

  Tap(bo, "openAuction");
  Tap(bo, "kind4");
  bo.Shot("market/long_name");
  Tap(bo, "EquipmentPos/Buy");
  bo.Shot("market/buy_long_name");
  // On the page under the dialog, and in it.
  ExpectWhole(bo, name, 2);
}

// Each kind of the side bar shows its picture whole: ink that reaches the edge of the picture's
// box is a drawing cut off there, as a sword's blade past its corner.
TEST_F(MarketJourney, TheSideBarsPicturesAreWhole) {
  Tap(bo, "openAuction");
  for (const auto& [tab, bar] :
       {std::pair{"gearTab", "ButtonPanel0"}, {"goodsTab", "ButtonPanel1"}}) {
    Tap(bo, tab);
    for (ui::Widget* kind : bo.Find<ui::Widget>(bar).ShownChildren()) {
      for (ui::Widget* part : kind->ShownChildren()) {
        const auto* image = dynamic_cast<ui::Image*>(part);
        if (image == nullptr) continue;
        // As a window of 2560x1440 shows it.
        const int side = static_cast<int>(std::lround(image->WindowBox().size.x * 2));
        const desktop::Bitmap drawn = desktop::Rasterise(
            bo.GetRuntime().GetAssets().GetPicture(image->PictureName()), side, side);
        int edgeInk = 0;
        for (int along = 0; along < side; ++along) {
          for (const auto& [x, y] :
               {std::pair{along, 0}, {along, side - 1}, {0, along}, {side - 1, along}}) {
            // Beyond the faintest edge of an outline.
            if ((drawn.Row(y)[x] >> 24) > 32) ++edgeInk;
          }
        }
        EXPECT_EQ(edgeInk, 0) << image->PictureName();
      }
    }
  }
}

TEST_F(MarketJourney, TheFormRefusesWhatTheBackendWouldAndSaysWhy) {
  Give(ada, Kind::Material, 4, 3);
  // Tradable, but of kinds that the market does not list: the stall does not offer them.
  Give(ada, Kind::PetFood, 1);
  Give(ada, Kind::Hair, 1);
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  EXPECT_TRUE(ada.Reads("My Bag Asset"));
  // The sword and the stack of stones, which is the last row.
  const auto rows = ada.Find<ui::Widget>("MyAsssetPos").ShownChildren();
  ASSERT_EQ(rows.size(), 2U);
  ada.Tap(rows.back()->GetObject().Part<ui::Widget>("SellBtn"));
  ada.Wait(0.3f);
  // Posting costs coins, which the form warns of before they go.
  EXPECT_TRUE(ada.Reads("a fee for posting"));
  const struct {
    const char* quantity;
    const char* price;
    const char* refusal;
  } cases[] = {{"1", "", "Enter amount (10 minimum) "},
               {"1", "9", "Enter amount (10 minimum) "},
               {"5", "100", "Pls enter valid quantity number"},
               {"0", "100", "Pls enter valid quantity number"}};
  for (const auto& form : cases) {
    ada.Type("QtyTmp", form.quantity);
    ada.Type("postPrice", form.price);
    Tap(ada, "postBtn", 0.1f);
    EXPECT_EQ(ada.TextOf("ErrorText"), form.refusal) << form.quantity << " " << form.price;
  }
  // Digits past the nine that a price holds go nowhere, and the form says why.
  ada.Type("postPrice", "99999999999");
  EXPECT_EQ(ada.TextOf("postPrice"), "999999999");
  EXPECT_EQ(ada.TextOf("ErrorText"), "A price may be 999,999,999 at most");
  ada.ShotEverySize("market/most");
  ada.PressKey("Backspace");
  EXPECT_EQ(ada.TextOf("ErrorText"), "") << "the word goes with the digit";
  ada.ShotEverySize("market/refusal");
  ExpectCentred(ada, "PostAssetPanel", "postCloseBtn", "postBtn");
  EXPECT_THAT(game.Backend().Get<practice::Market>().Listings(), testing::IsEmpty());

  ada.Type("QtyTmp", "2");
  ada.Type("postPrice", "30");
  Tap(ada, "postBtn");
  ASSERT_EQ(game.Backend().Get<practice::Market>().Listings().size(), 1U);
  EXPECT_EQ(game.Backend().Get<practice::Market>().Listings()[0].item.Quantity, 2);
  EXPECT_EQ(Holding(ada, Kind::Material, 4), 1);
}

class MarketOverTheWire : public MarketJourney {
 protected:
  MarketOverTheWire() : MarketJourney(net::Transport::Tcp) {}
};

// "No Answer! Try Again" and a posting tapped again, while the first is out still: the backend
// cannot tell a copy in a later frame from a part of a stack meant to go up twice, and posted two
// listings for two fees. The tap again waits for the first's answer; one tapped after it is
// another.
TEST_F(MarketOverTheWire, APostingTappedAgainAfterAGiveUpPostsOnce) {
  Give(ada, Kind::Material, 4, 6);
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [this](bool held) { game.StallBackend(held); };
  const auto listings = [&] { return game.Backend().Get<practice::Market>().Listings().size(); };
  // One stone of the stack, which is the last row.
  const auto post = [&] {
    const auto rows = ada.Find<ui::Widget>("MyAsssetPos").ShownChildren();
    ASSERT_FALSE(rows.empty());
    ada.Tap(rows.back()->GetObject().Part<ui::Widget>("SellBtn"));
    ada.Wait(0.3f);
    ada.Type("QtyTmp", "1");
    ada.Type("postPrice", "30");
    Tap(ada, "postBtn");
  };
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  ada.WaitUntil([&] { return ada.Find<ui::Widget>("MyAsssetPos").ShownChildren().size() == 2; });
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const std::size_t listed = listings();
    const int coins = ada.Character().wallet.coin;
    hold(true);
    post();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    post();
    EXPECT_FALSE(ada.CanTap("closeShopBtn")) << "the tap again waits";
    hold(false);
    ada.WaitUntil([&] { return ada.CanTap("closeShopBtn"); }, 5);
    ada.Wait(1);
    EXPECT_EQ(listings(), listed + 1);
    EXPECT_EQ(ada.Character().wallet.coin, coins - postingFee);
    post();
    ada.Wait(1);
    EXPECT_EQ(listings(), listed + 2);
    EXPECT_EQ(ada.Character().wallet.coin, coins - 2 * postingFee);
  }
}

// Two postings given up on, and the first tapped again: both answers come while that tap waits,
// and the second, posted again after them, is one of its own, and goes up, rather than being
// taken for the one still out and left waiting for an answer that had come.
TEST_F(MarketOverTheWire, PostingsAnsweredWhileATapAgainWaitsLeaveNoneOut) {
  Give(ada, Kind::Material, 4, 6);
  const auto listings = [&] { return game.Backend().Get<practice::Market>().Listings().size(); };
  const auto post = [&](std::string_view price) {
    const auto rows = ada.Find<ui::Widget>("MyAsssetPos").ShownChildren();
    ASSERT_FALSE(rows.empty());
    ada.Tap(rows.back()->GetObject().Part<ui::Widget>("SellBtn"));
    ada.Wait(0.3f);
    ada.Type("QtyTmp", "1");
    ada.Type("postPrice", price);
    Tap(ada, "postBtn");
  };
  Tap(ada, "openAuction");
  Tap(ada, "ownTab");
  ada.WaitUntil([&] { return ada.Find<ui::Widget>("MyAsssetPos").ShownChildren().size() == 2; });
  const std::size_t listed = listings();
  game.StallBackend(true);
  for (const std::string_view price : {"30", "40"}) {
    post(price);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  }
  post("30");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.CanTap("closeShopBtn"); }, 5);
  ada.Wait(1);
  EXPECT_EQ(listings(), listed + 2);
  post("40");
  ada.Wait(1);
  EXPECT_FALSE(ada.Reads("One moment..."));
  EXPECT_EQ(listings(), listed + 3);
}

// While the page of another kind is on its way, the well under its title shows neither the rows
// nor the word of the kind before, as they would be its own: it waits with the lock's word.
TEST_F(MarketJourney, AKindAskedForShowsNothingOfTheKindBeforeWhileItLoads) {
  PostSword(ada, "1200");
  Tap(bo, "openAuction");
  ASSERT_TRUE(bo.Reads("Weapon Asset"));
  // From the swords to a kind that nobody sells, and on to another.
  for (const char* kind : {"kind8", "kind2"}) {
    SCOPED_TRACE(kind);
    game.StallBackend(true);
    bo.Tap(kind);
    bo.Wait(1);
    EXPECT_FALSE(bo.Shows("emptyPage")) << "the word of the kind before";
    EXPECT_TRUE(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().empty());
    EXPECT_TRUE(bo.Reads("One moment..."));
    game.StallBackend(false);
    bo.WaitUntil([&] { return bo.Shows("emptyPage"); });
  }
}

TEST_F(MarketJourney, PagesComeFromTheBackendAndAListingOpensOnTheCard) {
  auto& stock = game.Backend().world.data.Get<practice::MarketStock>();
  const int now = static_cast<int>(game.Backend().Now().time_since_epoch().count());
  for (int n = 1; n <= 25; ++n) {
    items::Item chest = Stock().Make(Kind::Chest, 1 + n % 12);
    chest.Bound = items::tradable;
    stock.listings.push_back({.id = fmt::format("L{}", n),
                              .owner = ada.Character().id,
                              .posted = now,
                              .expires = now + 3 * 3600 + 5 * 60 + 30,
                              // The newest, on top, at the dearest price that a wallet pays.
                              .price = n == 25 ? 999'999'999 : 100 + n,
                              .item = chest});
  }
  Tap(bo, "openAuction");
  Tap(bo, "goodsTab");
  Tap(bo, "kind20");
  EXPECT_TRUE(bo.Reads("Treasure Chest"));
  EXPECT_TRUE(bo.Reads("03:05"));
  EXPECT_TRUE(bo.CanTap("NextBtn"));
  EXPECT_FALSE(bo.CanTap("PrevBtn"));
  bo.Shot("market/goods");
  // The dearest price keeps to one line, as a small one does.
  const auto rows = bo.Find<ui::Widget>("EquipmentPos").ShownChildren();
  ASSERT_GE(rows.size(), 2U);
  const auto price = [](const ui::Widget* row) -> const ui::Text& {
    return row->GetObject().Part<ui::Text>("PriceTmp");
  };
  EXPECT_EQ(price(rows[0]).GetText(), "999,999,999");
  EXPECT_GT(price(rows[1]).Box().size.y, 0);
  EXPECT_FLOAT_EQ(price(rows[0]).Box().size.y, price(rows[1]).Box().size.y);
  Tap(bo, "NextBtn");
  EXPECT_EQ(bo.TextOf("PagesTxt"), "Page: 2");
  EXPECT_EQ(bo.Find<ui::Widget>("EquipmentPos").ShownChildren().size(), 1U);
  EXPECT_FALSE(bo.CanTap("NextBtn"));
  Tap(bo, "PrevBtn");
  EXPECT_EQ(bo.TextOf("PagesTxt"), "Page: 1");
  EXPECT_FALSE(bo.CanTap("PrevBtn"));

  // Looking is all that the card offers for another's piece.
  bo.Tap(bo.Find<ui::Widget>("EquipmentPos")
             .ShownChildren()
             .front()
             ->GetObject()
             .Part<ui::Widget>("equipmentUnbound"));
  bo.Wait(0.5f);
  EXPECT_TRUE(bo.Shows("marketCard/WholeItem"));
  EXPECT_FALSE(bo.CanTap("DeleteBtn"));
  bo.Shot("market/card");
}

class MailJourney : public testing::Test {
 protected:
  practice::Mail& Post() { return game.Backend().Get<practice::Mail>(); }
  std::string Send(practice::MailKind kind, practice::Enclosure enclosure = {}) {
    return Post().Send(ada.Character(), kind, std::move(enclosure));
  }
  void Open() {
    ada.Tap("openMail");
    ada.Wait(0.3f);
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (ui::Widget* row : ada.Find<ui::Widget>("MailPos").ShownChildren()) {
      titles.push_back(row->GetObject().Part<ui::Text>("mailNameText").GetText());
    }
    return titles;
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
};

// On a stalled backend the mailbox says that it waits and gives up with a word.
TEST_F(MailJourney, AnInboxThatGetsNoAnswerSaysSo) {
  Send(practice::MailKind::Personal);
  game.StallBackend(true);
  ada.Tap("openMail");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  game.StallBackend(false);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeMailBtn");
  Open();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Personal Message"});
}

// A claim whose answer comes after its lock gave up, and after the mailbox was closed, says and
// sounds nothing over the town; the letter is claimed, and the badge counts it gone.
TEST_F(MailJourney, ALateClaimSaysNothingOverTheTown) {
  Send(practice::MailKind::CaravanGems, {.currency = practice::MailPrize::Gem, .amount = 12'500});
  Send(practice::MailKind::Personal);
  Open();
  ada.WaitUntil([&] { return Titles().size() == 2; });
  game.StallBackend(true);
  ada.Tap("MailPos/Claim");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeMailBtn");
  Ears ears(ada.GetRuntime());
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.TextOf("badge0") == "1"; });
  EXPECT_FALSE(ada.Reads("Claim Success"));
  EXPECT_EQ(ears.Heard("social/mail/claim"), 0);
  EXPECT_EQ(game.Backend().Get<practice::Mail>().LettersOf(ada.Character()).size(), 1U);
}

TEST_F(MailJourney, TheBadgeCountsEveryLetterAndFallsWithEachClaim) {
  EXPECT_FALSE(ada.Shows("badge0"));
  Send(practice::MailKind::CaravanGems, {.currency = practice::MailPrize::Gem, .amount = 12'500});
  Send(practice::MailKind::Personal);
  // A notice of a letter on its way raises the badge before any inbox says so.
  ada.Service<session::NetworkClient>().Raise("AuctionDeleted");
  ada.Wait(0.1f);
  EXPECT_EQ(ada.TextOf("badge0"), "1");

  Open();
  EXPECT_EQ(ada.TextOf("badge0"), "2");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Personal Message", "Caravan Gems"}));
  EXPECT_TRUE(ada.Reads("12,500"));
  EXPECT_TRUE(ada.Reads("Gems Reward"));
  ada.ShotEverySize("mail/letters");
  // A letter with no message stands its title in the middle of the row, not over a blank line.
  const ui::Widget& personal = *ada.Find<ui::Widget>("MailPos").ShownChildren().at(0);
  EXPECT_NEAR(personal.GetObject().Part<ui::Text>("mailNameText").WindowBox().Centre().y,
              personal.WindowBox().Centre().y, 1);

  const int gems = ada.Character().wallet.gem;
  ada.Tap("MailPos/Claim");
  ada.Wait(0.3f);
  EXPECT_EQ(ada.TextOf("badge0"), "1");
  ada.Tap("MailPos/Claim");
  ada.Wait(0.3f);
  EXPECT_FALSE(ada.Shows("badge0"));
  EXPECT_EQ(ada.Character().wallet.gem, gems + 12'500);
  EXPECT_TRUE(ada.Reads("Your mailbox is empty"));
}

// The inbox lists the newest letters of a fuller mailbox; once those are claimed, the next come
// without the mailbox being opened again.
TEST_F(MailJourney, LettersBeyondTheListedOnesComeOnceTheseAreClaimed) {
  for (int n = 0; n < practice::Mail::mostListed + 2; ++n) {
    Send(practice::MailKind::AuctionPayment, {.currency = practice::MailPrize::Coin, .amount = 1});
  }
  Open();
  EXPECT_EQ(Titles().size(), static_cast<std::size_t>(practice::Mail::mostListed));
  for (int n = 0; n < practice::Mail::mostListed; ++n) {
    ada.Tap("MailPos/Claim");
    ada.Wait(0.05f);
  }
  ada.Wait(0.3f);
  EXPECT_EQ(Titles().size(), 2U);
  EXPECT_EQ(ada.TextOf("badge0"), "2");
  EXPECT_FALSE(ada.Reads("Your mailbox is empty"));
}

TEST_F(MailJourney, ARefusedClaimKeepsItsLetterAndSaysWhy) {
  Send(practice::MailKind::SystemGift,
       {.item = game.Backend().Get<practice::Items>().Make(items::Kind::Helmet, 4)});
  practice::Bag& bag = game.Backend().Get<practice::Items>().BagOf(ada.Character());
  for (items::Item& slot : bag.slots) {
    if (!slot.Occupied()) slot = game.Backend().Get<practice::Items>().Make(items::Kind::Ring, 3);
  }
  Open();
  ada.Tap("MailPos/Claim");
  ada.WaitForText("Bag is Full");
  EXPECT_EQ(Titles(), std::vector<std::string>{"System Gift"});
  EXPECT_FALSE(ada.Shows("Blockpanel"));
  EXPECT_EQ(ada.TextOf("badge0"), "1");
}

// The largest wallet's amount is drawn on one line beside its currency, as a small one is.
TEST_F(MailJourney, ALargeAmountKeepsToOneLine) {
  Send(practice::MailKind::AuctionPayment, {.currency = practice::MailPrize::Coin, .amount = 500});
  Send(practice::MailKind::AuctionPayment,
       {.currency = practice::MailPrize::Coin, .amount = 999'999'999});
  Open();
  EXPECT_TRUE(ada.Reads("999,999,999"));
  ada.Shot("mail/large_amount");
  std::vector<float> heights;
  for (ui::Widget* row : ada.Find<ui::Widget>("MailPos").ShownChildren()) {
    heights.push_back(row->GetObject().Part<ui::Text>("AmountText").Box().size.y);
  }
  ASSERT_EQ(heights.size(), 2U);
  EXPECT_GT(heights[0], 0);
  EXPECT_FLOAT_EQ(heights[0], heights[1]);
}

// A gift of coins, gems or polygons says what it brings; only one of an item is equipment.
TEST_F(MailJourney, AGiftOfAnAmountNamesItsCurrency) {
  using practice::MailPrize;
  for (const MailPrize prize : {MailPrize::Coin, MailPrize::Gem, MailPrize::Polygon}) {
    Send(practice::MailKind::SystemGift, {.currency = prize, .amount = 10});
  }
  Send(practice::MailKind::SystemGift,
       {.item = {.TypeClass = items::Kind::Ring, .EquipmenId = 2, .Quantity = 1}});
  Open();
  std::vector<std::string> words;
  for (ui::Widget* row : ada.Find<ui::Widget>("MailPos").ShownChildren()) {
    words.push_back(row->GetObject().Part<ui::Text>("mailMsgText").GetText());
  }
  // The newest first.
  EXPECT_EQ(words, (std::vector<std::string>{"Equipment Gift", "Blue Gems Reward", "Gems Reward",
                                             "Gold Reward"}));
  ada.Shot("mail/gifts");
}

TEST_F(MailJourney, LettersOfUnknownKindsAndItemsDrawPlainRows) {
  for (const int kind : {16, -1}) Send(static_cast<practice::MailKind>(kind));
  items::Item strange{
      .TypeClass = static_cast<items::Kind>(99), .EquipmenId = 9'999, .Quantity = 1};
  Send(practice::MailKind::Dungeons, {.item = strange});
  items::Item hair{.TypeClass = items::Kind::Hair, .EquipmenId = 45, .Quantity = 1};
  Send(practice::MailKind::SystemGift, {.item = hair});
  Open();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"System Gift", "Dungeons", "", ""}));
  EXPECT_EQ(ada.TextOf("badge0"), "4");
  ada.Shot("mail/strange");
}

// A dyed piece listed or mailed is drawn in its colour, as in the bag.
TEST_F(MailJourney, DyedPiecesKeepTheirColoursInTheMailAndTheMarket) {
  constexpr int dye = 5;
  items::Item hair{.TypeClass = Kind::Hair, .EquipmenId = 3, .Quantity = 1, .ItemId = dye};
  items::Item cape{.TypeClass = Kind::Cape, .EquipmenId = 2, .Quantity = 1, .ItemId = dye};
  cape.Bound = items::tradable;
  Send(practice::MailKind::SystemGift, {.item = hair});
  Send(practice::MailKind::SystemGift, {.item = cape});
  const int now = static_cast<int>(game.Backend().Now().time_since_epoch().count());
  game.Backend().world.data.Get<practice::MarketStock>().listings.push_back(
      {.id = "L1",
       .owner = ada.Character().id,
       .posted = now,
       .expires = now + 3600,
       .price = 500,
       .item = cape});
  const auto colours = [&](std::string_view rows) {
    std::vector<int> found;
    for (ui::Widget* row : ada.Find<ui::Widget>(rows).ShownChildren()) {
      ada.GetRuntime().GetWorld().FindIf([&](Object& object) {
        const auto* slot = object.Find<items::EquipmentSlot>();
        const Object* above = &object;
        while (above != nullptr && above != &row->GetObject()) above = above->Parent();
        if (slot == nullptr || above == nullptr) return false;
        found.push_back(slot->GetItem().ItemId);
        return true;
      });
    }
    return found;
  };

  Open();
  EXPECT_THAT(colours("MailPos"), testing::ElementsAre(dye, dye));
  ada.Shot("mail/dyed");
  ada.Tap("closeMailBtn");
  ada.Wait(0.3f);
  ada.Tap("openAuction");
  ada.Wait(0.3f);
  ada.Tap("kind4");
  ada.Wait(0.5f);
  EXPECT_THAT(colours("EquipmentPos"), testing::ElementsAre(dye));
  ada.Shot("market/dyed");
}

}  // namespace
}  // namespace craterwind::test
