// The market's own tab: the bag's tradable items with the form that puts one up, and the player's
// listings with their withdrawal. A sibling of AuctionManager on the market's object.
#pragma once

#include <string_view>

#include "engine/ui/input_field.h"
#include "items/inventory/equipment_manager.h"
#include "social/market/auction_manager.h"

namespace craterwind::social {

// What "UpdatePosted" says that the player has up, row 0 first.
struct PostedItems {
  std::vector<std::map<std::string, std::string>> rows;
  // Reads the whole payload before it changes anything; throws on a bad count.
  void Take(const net::Json& data);
  // Whether the listing of that id is among them.
  bool Lists(std::string_view id) const;
};

// The refusal of a posting form, or "" when it may be sent.
struct PostingForm {
  int price = 0;
  int quantity = 1;
  int owned = 0;  // of that stack
  int slot = 0;
  int bound = 0;
  int coins = 0;  // the wallet's, which words one of the refusals
};
std::string RefusalOf(const PostingForm& form);

class AuctionSell : public Behaviour {
 public:
  static constexpr int leastPrice = 10;
  // What the price field's nine digits hold, and as much as a wallet may.
  static constexpr int mostPrice = 999'999'999;

  int currentAssetSlot = 0;  // while the posting form is open
  PostedItems posted;

  // The tab's first view, once the bag is there.
  void Open();
  void LoadAsset(bool _isSuccesPost);
  void PostAssetForm(int slotidx);
  void PostAssetEmit();
  void PostAssetFormClose();
  void LoadPost();
  void CancelAssetForm(std::string _idItem);
  void EmitCancelAssetForm();
  void CloseCancelAssetForm();
  void AuctionDeleted();

 private:
  void OnCreate() override;
  void OnStart() override;
  Routine ListOwn(bool asked = false);
  void ShowView(bool bag);
  void ShowPostedCount();

  AuctionManager& Browse() const { return GetObject().Get<AuctionManager>(); }

  Bound<Object> MyAsssetPnl{this, "MyAsssetPnl"};
  Bound<ui::Scroll> MyAsssetPos{this, "MyAsssetPos"};
  Bound<Object> nothingToSell{this, "nothingToSell"};
  Bound<session::AskAgain> assetsAgain{this, "assetsAgain"};
  Bound<Object> AsssetPnl{this, "AsssetPnl"};
  Bound<ui::Scroll> AsssetPos{this, "AsssetPos"};
  Bound<Object> nothingPosted{this, "nothingPosted"};
  Bound<session::AskAgain> postedAgain{this, "postedAgain"};
  Bound<session::RequestLock> marketLock{this, "Blockpanel"};
  Bound<ui::Toggle> bagAssetsBtn{this, "bagAssetsBtn"};
  Bound<ui::Toggle> postedBtn{this, "postedBtn"};
  Bound<ui::Text> postedLabel{this, "postedLabel"};
  Bound<Object> PostAssetPanel{this, "PostAssetPanel"};
  Bound<items::EquipmentSlot> equipmentUnbound{this, "postIcon"};
  Bound<ui::Text> postName{this, "postName"};
  Bound<ui::Text> QtyText{this, "QtyText"};
  Bound<ui::InputField> QtyTmp{this, "QtyTmp"};
  Bound<ui::InputField> PriceTmp{this, "postPrice"};
  Bound<ui::Text> ErrorText{this, "ErrorText"};
  Bound<Object> CancelAssetPanel{this, "CancelAssetPanel"};
  Bound<ui::Text> TitleTxt{this, "TitleTxt"};

  Ref<items::EquipmentManager> equipmentManager;
  RoutineHandle listing;
  bool ownAwaited = false;  // whether the own listings on their way are ones the player waits for
  std::string idItem;       // of the pending withdrawal
  // The listing of the last withdrawal answered, whose letter is counted.
  std::string lastWithdrawn;
};

}  // namespace craterwind::social
