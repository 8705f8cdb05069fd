// One row of the market screen: a listing of another player, one of the player's own, or an item
// of the bag that may be sold. It draws itself and reports taps; the screen acts on them.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "items/widgets/equipment_slot.h"
#include "social/market/listing.h"

namespace craterwind::social {

class AuctionListManager : public Behaviour {
 public:
  enum ListType { bagItem = 0, ownListing = 1, listing = 2 };

  // Set by the template: what the row shows, and whether it offers to buy, sell or withdraw.
  int listType = ListType::listing;
  bool actions = true;

  // Of a bag item, only the item and the slot.
  Listing BagItemDic;
  int SlotId = 0;
  std::string NameItem;

  Signal<> profileView;
  Signal<> confirmBuy;
  Signal<> sellItems;
  Signal<> cancelItems;
  Signal<const items::Item&> inspect;  // the icon was tapped

  void LoadStart();

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  Bound<items::EquipmentSlot> equipmentUnbound{this, "equipmentUnbound"};
  Bound<ui::Text> NameLabel{this, "NameLabel"};
  Bound<ui::Text> PriceTmp{this, "PriceTmp"};
  Bound<ui::Text> DateTmp{this, "DateTmp"};
  Bound<ui::Button> NameTmp{this, "NameTmp"};
  Bound<Object> timeBox{this, "timeBox"};
  Bound<Object> priceBox{this, "priceBox"};
  Bound<ui::Button> BuyBtn{this, "BuyBtn"};
  Bound<ui::Button> SellBtn{this, "SellBtn"};
  Bound<ui::Button> CancelBtn{this, "CancelBtn"};
};

}  // namespace craterwind::social
