/*
 * Fills one article's row and passes its taps on as signals without data, so a listener reads row,
 * dInventoryType and dInventoryId from the object. InDetail splits the two uses: buttons on a
 * page, the quantity choice in the confirmation.
 */
#include "items/shop/shop_list_manager.h"

#include "engine/scene/element.h"

namespace craterwind::items {

void ShopListManager::Read(Attributes& xml) { xml.Read("InDetail", InDetail); }

void ShopListManager::OnCreate() {
  TryObj->clicked.Connect(this, [this] { tryOn.Emit(); });
  BuyObj->clicked.Connect(this, [this] { buy.Emit(); });
  equipmentUnbound->clicked.Connect(this, [this] { detail.Emit(); });
  equipmentUnbound->doubleClicked.Connect(this, [this] { detail.Emit(); });
  std::vector<std::string> options;
  for (const int quantity : QtyCode) options.push_back(std::to_string(quantity));
  QtyDrop->SetOptions(std::move(options));
  QtyDrop->changed.Connect(this, [this](int) { QuantityChange(); });
}

void ShopListManager::LoadStart(const ShopRow& newRow, int page, int number) {
  row = newRow;
  dInventoryType = page;
  dInventoryId = number;
  NameLabel->SetText(ShopName(row));
  Price->Set(row.IPrice, row.IPriceType);
  TryObj->Show(!InDetail && row.CanTry());
  BuyObj->Show(!InDetail);
  // The confirmation's row is filled anew for each article, so the last one's quantity must not
  // carry over.
  QtyDrop->Set(0);
  QtyRow->Show(InDetail && row.Stacks());
  equipmentUnbound->LoadStart(row.AsItem());
}

void ShopListManager::QuantityChange() {
  // Widened before multiplying, so a large total does not overflow int. Position 5 means 10
  // pieces: at a price of 300 the tag shows 3000.
  Price->Set(std::int64_t{row.IPrice} * AtOr(QtyCode, QtyDrop->Value(), 1), row.IPriceType);
}

}  // namespace craterwind::items
