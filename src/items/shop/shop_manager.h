// The item shop: the coin packs, and pages of goods by category, which a doll in the player's look
// can try on. A purchase is a request; "ShopSuccess" or "ShopError" answers it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "avatar/char_manager_pose.h"
#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"
#include "items/card/items_detail_manager.h"
#include "items/shop/shop_list_manager.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"

namespace craterwind::items {

// The payloads of requests.
struct ShopData {
  int DataType = 0;
  CRATERWIND_KEYS(DataType);
};
struct ShopDataItem {
  int InventoryType = 0;
  int InventoryId = 0;
  int QuantityItem = 0;  // the position in QtyCode, not the quantity
  CRATERWIND_KEYS(InventoryType, InventoryId, QuantityItem);
};
struct CheckOn {
  int productId = 0;
  CRATERWIND_KEYS(productId);
};

// On the object named "ShopManager".
class ShopManager : public Behaviour {
 public:
  // The tabs, and so the entries of Focusx.
  enum class Tab { Treasure, Equipment, Fashion, Items };

  void OpenShop();
  // Asks for the player's look; the arena lobby's shop button opens the shop this way too.
  void OpenTreasurex();
  void OpenTreasure(const net::Json& look);
  void OpenTreasurePanel();
  void ClosedShop();
  // A category button: shows its page and asks for it, unless this screen has it already.
  void OpenPage(int dataGet);
  void LoadShop(const net::Json& reply);
  void ShopSuccess();
  void ShopError(int ErrorType);
  void BuyCoin(int idProduct);

  int Gender = avatar::male;

 private:
  void OnCreate() override;
  void ConnectButtons();
  void Listen();
  void Focus(Tab tab);
  // Whether the tutorial is at the shop's step.
  bool Teaching() const;
  void EmitSHop(int dataGet);
  void LoadShopList(int LoadData);

  void ConfirmBuy(const ShopListManager& row);
  void BuyItems();
  void CancelConfirm() { ConfirmBuyPanel->Hide(); }
  void ViewItemDetail(const ShopListManager& row);

  // The doll, built on the first page opened after the shop opens.
  void LoadChar();
  void ChangeValue(const ShopRow& row);
  void xToggleCup();
  void UpdateToggle();
  void Redraw();

  void BlockPanelHide() { Blockpanel->Release(); }
  void Buy(std::string_view event, const net::Json& data);
  // Takes an answer for the oldest purchase out, and lets go of the lock unless it waits for what
  // was asked since.
  void PurchaseAnswered();

  Bound<Object> ShopPanel{this, "ShopPanel"};
  Bound<Object> TreasurePanel{this, "TreasurePanel"};
  Bound<Object> AvatarPose{this, "AvatarPose"};
  Bound<Object> FrameMain{this, "FrameMain"};
  Bound<ui::Scroll> ScrollBarx{this, "ScrollBarx"};
  Bound<session::AskAgain> shopAgain{this, "shopAgain"};
  Bound<ui::Stage> dollStage{this, "dollStage"};
  Bound<ui::Toggle> CupToggle{this, "CupToggle"};
  Bound<Object> ConfirmBuyPanel{this, "ConfirmBuyPanel"};
  Bound<ShopListManager> shopListConfirm{this, "shopListConfirm"};
  Bound<ItemsDetailManager> ItemDetail{this, "ItemDetail"};
  Bound<Object> ShopAdvisor{this, "ShopAdvisor"};
  Bound<session::RequestLock> Blockpanel{this, "Blockpanel"};
  Bound<ui::Notice> ErrorText{this, "ErrorText"};
  Bound<ui::Notice> SuccesText{this, "SuccesText"};

  // This screen's own marks: a page is built once per screen.
  std::array<bool, shopPageCount> alreadyLoad{};
  avatar::Look look;
  // The look as the player wears it, whatever has been tried on since.
  avatar::Look worn;
  bool alreadyLoadChar = false;
  // The page whose list the lock waits for; the bag asks for pages of its own, whose lists do not
  // end that wait.
  std::optional<int> awaitedPage;
  int againPage = 0;  // the page that shopAgain asks for
  // The purchases out, oldest first, each by its number among the requests sent and the link that
  // it went out on: the backend answers them in that order.
  struct Purchase {
    std::int64_t number = 0;
    int link = 0;
  };
  std::deque<Purchase> buying;
  Ref<avatar::CharManagerPose> playermanager;
};

}  // namespace craterwind::items
