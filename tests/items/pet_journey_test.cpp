// The pet corner by taps: food from the shop, a pet taken along, fed, rested and given away.
#include <gmock/gmock.h>

#include "avatar/char_manager.h"
#include "engine/draw/sprite.h"
#include "items/pets/pet_manager.h"
#include "items/shop/shop_manager.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Kind;

class PetJourney : public testing::Test {
 protected:
  PetJourney() {
    // As if two dungeons had been won.
    Pets().Adopt(ada.Character(), 2);
    Pets().Adopt(ada.Character(), 8);
  }
  void Tap(std::string_view target) {
    ada.Tap(target);
    ada.Wait(0.3f);
  }
  void TapTile(int index) {
    ada.Tap(ada.Find("PetBasketTrans").GetObject().FindAllBelow<items::PetSlot>().at(index)->GetObject().Get<ui::Widget>());
    ada.Wait(0.3f);
  }
  int Held(Kind kind, int id) {
    int count = 0;
    for (const items::Item& item : game.Backend().Get<practice::Items>().BagOf(ada.Character()).slots) {
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id) count += item.Quantity;
    }
    return count;
  }
  practice::PetCorner& Pets() { return game.Backend().Get<practice::PetCorner>(); }
  practice::PetCorner::Pets& Kept() { return Pets().PetsOf(ada.Character()); }
  // The picture of the pet that walks beside Adaline in the town, or "" for none.
  std::string PetBesideAda() {
    const Ref<Object> avatar = ada.GetRuntime().GetWorld().FindRoot(ada.Character().Cid());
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
  Tap("UsedBtn");
  EXPECT_EQ(Kept().inUse, 1);
  EXPECT_TRUE(ada.Shows("isSelectedObj"));
  EXPECT_THAT(PetBesideAda(), testing::HasSubstr("chick"));
  ada.ShotEverySize("items/pets_along");

  Tap("FeedBtn");
  ada.ShotEverySize("items/pets_no_food");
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
  ada.Tap(ada.Find("FoodPnl/ContentData").GetObject().FindAllBelow<items::EquipmentSlot>().at(0)->GetObject().Get<ui::Widget>());
  ada.Wait(0.4f);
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

}  // namespace
}  // namespace craterwind::test
