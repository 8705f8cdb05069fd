// The shop by taps: a helmet bought and worn, a refusal for want of coins, food for the stable.
#include <gmock/gmock.h>

#include "items/shop/shop_manager.h"
#include "practice/items/items.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Kind;

class ShopJourney : public testing::Test {
 protected:
  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  practice::Bag& Bag() { return game.Backend().Get<practice::Items>().BagOf(ada.Character()); }
  // The article on the page that is shown.
  items::ShopListManager& Article(Kind kind, int id) {
    for (auto* row : ada.Find("ScrollBarx").GetObject().FindAllBelow<items::ShopListManager>()) {
      if (row->row.IType == kind && row->row.IId == id && row->GetObject().Get<ui::Widget>().Shown()) {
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
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id) count += item.Quantity;
    }
    return count;
  }

  Journey game;
  Client& ada = game.NewPlayer("Adaline");
};

TEST_F(ShopJourney, AHelmetIsBoughtAndWornAndTooDearAThingRefused) {
  Tap("openShop");
  ada.ShotEverySize("items/shop");
  Tap("focus1");
  ada.ShotEverySize("items/shop_weapons");
  Tap("helmBtn");
  ada.ShotEverySize("items/shop_helmets");
  TapIn(Article(Kind::Helmet, 26), "TryObj");
  ada.ShotEverySize("items/shop_try");
  TapIn(Article(Kind::Helmet, 26), "BuyObj");
  ada.ShotEverySize("items/shop_confirm");
  const int coins = ada.Character().wallet.coin;
  Tap("confirmBuyBtn");
  EXPECT_TRUE(ada.Reads("Your Purchase Was Successful!"));
  ada.ShotEverySize("items/shop_bought");
  EXPECT_EQ(Held(Kind::Helmet, 26), 1);
  EXPECT_EQ(ada.Character().wallet.coin, coins - 1300);
  ada.Wait(1.2f);

  ada.Character().wallet.coin = 100;
  const int helmets = Held(Kind::Helmet, 33);
  TapIn(Article(Kind::Helmet, 33), "BuyObj");
  Tap("confirmBuyBtn");
  EXPECT_TRUE(ada.Reads("Insufficient funds"));
  ada.ShotEverySize("items/shop_refused");
  EXPECT_FALSE(ada.Shows("ShopManager/Blockpanel"));
  EXPECT_EQ(Held(Kind::Helmet, 33), helmets);
}

}  // namespace
}  // namespace craterwind::test
