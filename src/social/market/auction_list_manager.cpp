/*
 * Draws one row of the market and passes its taps on as signals, without acting on them itself.
 * The template sets the row's type and whether it offers actions; the item, name and listing must
 * be filled in before LoadStart, which picks the visible parts from them.
 */
#include "social/market/auction_list_manager.h"

#include "engine/core/text.h"
#include "engine/scene/element.h"
#include "session/calendar.h"
#include "session/hub/menu_hub.h"
#include "session/user_account_manager.h"

namespace craterwind::social {

void AuctionListManager::Read(Attributes& xml) {
  xml.Read("listType", listType);
  xml.Read("actions", actions);
}

void AuctionListManager::OnCreate() {
  NameTmp->clicked.Connect(this, [this] { profileView.Emit(); });
  BuyBtn->clicked.Connect(this, [this] { confirmBuy.Emit(); });
  SellBtn->clicked.Connect(this, [this] { sellItems.Emit(); });
  CancelBtn->clicked.Connect(this, [this] { cancelItems.Emit(); });
  // The item is fetched at the tap, so the signal carries what the slot holds then.
  equipmentUnbound->clicked.Connect(this, [this] { inspect.Emit(equipmentUnbound->GetItem()); });
}

void AuctionListManager::LoadStart() {
  NameLabel->SetText(NameItem);
  // Types 1 and 2 are listings; a bag item, 0, has no price or expiry to show.
  const bool listed = listType > bagItem;
  timeBox->Show(listed);
  priceBox->Show(listed);
  if (listed) {
    PriceTmp->SetText(Grouped(BagItemDic.price));
    DateTmp->SetText(TimeLeft(BagItemDic.expires, Service<session::Calendar>().SecondsNow()));
  }
  const bool withSeller = listType == listing;
  NameTmp->Show(withSeller);
  if (withSeller) {
    NameTmp->SetLabel(BagItemDic.sellerName);
    NameTmp->SetInteractable(Service<session::MenuHub>().OffersProfiles());
  }
  // One's own listing is withdrawn from the own tab, never bought.
  const bool own = BagItemDic.owner == Service<session::UserAccountManager>().Cid;
  // At most one of the three buttons shows, and none while actions is false.
  BuyBtn->Show(actions && listType == listing && !own);
  SellBtn->Show(actions && listType == bagItem);
  CancelBtn->Show(actions && listType == ownListing);
  equipmentUnbound->LoadStart(BagItemDic.item);
}

}  // namespace craterwind::social
