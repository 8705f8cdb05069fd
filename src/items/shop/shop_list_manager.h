// One article of the shop: on its page, or in the purchase confirmation with its quantity.
#pragma once

#include "engine/ui/dropdown.h"
#include "items/shop/shop_cache.h"
#include "items/widgets/equipment_slot.h"
#include "items/widgets/price_tag.h"

namespace craterwind::items {

class ShopListManager : public Behaviour {
 public:
  int dInventoryType = 0;  // the page
  int dInventoryId = 0;    // the row on it, from 1
  ShopRow row;
  bool InDetail = false;  // the confirmation's row

  Signal<> tryOn, buy, detail;

  void LoadStart(const ShopRow& newRow, int page, int number);
  // On the confirmation row: the position in QtyCode that is chosen.
  int QuantityItem() const { return QtyDrop->Value(); }

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void QuantityChange();

  Bound<EquipmentSlot> equipmentUnbound{this, "equipmentUnbound"};
  Bound<ui::Text> NameLabel{this, "NameLabel"};
  Bound<PriceTag> Price{this, "Price"};
  Bound<ui::Button> TryObj{this, "TryObj"};
  Bound<ui::Button> BuyObj{this, "BuyObj"};
  Bound<ui::Dropdown> QtyDrop{this, "QtyDrop"};
  Bound<Object> QtyRow{this, "QtyRow"};
};

}  // namespace craterwind::items
