// The market screen: its tabs, and the two of them that list what other players sell, by kind and
// by the backend's pages, with buying. The player's own tab is AuctionSell, beside it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"
#include "items/card/items_detail_manager.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/market/auction_list_manager.h"

namespace craterwind::social {

class AuctionSell;

// On the object named "AuctionScript".
class AuctionManager : public Behaviour {
 public:
  static constexpr int gearTab = 0, goodsTab = 1, ownTab = 2;

  int CurrentCategory = 1;  // the kind listed
  int Currentpage = 1;      // from 1, as the backend counts them

  void OpenShop();
  void ClosedShop() { ShopPanel->Hide(); }
  void OpenCategory(int dataGet);
  void CategoryData(int _categoryid);
  void NextPage();
  void PrevPage();
  void CheckProfile(const std::string& _cid);

  void BuyConfirmOpen(AuctionListManager& row);
  void EmitConfirmBuy();
  void BuyConfirmClose();

  // What the market asks over the link. Some answers serve two of them ("CoinError" refuses a
  // purchase and a posting's fee, "AuctionNotAvailble" a purchase and a withdrawal), so each ask
  // is kept in the order sent, and an answer is taken for the oldest that it can be for.
  enum class Asked { Buy, Post, Withdraw };
  // Holds the screen and sends; `listing` is the one bought or withdrawn, if any.
  void Ask(Asked kind, std::string_view event, const net::Json& data, std::string listing = {});
  // An ask whose answer answers nothing else, as the bag's.
  void Ask(std::string_view event, const net::Json& data) {
    askWaits = false;
    Blockpanel->Ask(event, data);
  }
  // The bag has come, asked for by the ask above: it lifts the block, unless the block is a
  // market's ask's by now, whose own answer is still to come.
  void BagLoaded() {
    if (!askWaits) Blockpanel->Release();
  }
  // The answers to the market's asks; each lifts the block once no later one is out.
  void AuctionBuySuccess();
  void AuctionNotAvailble();
  void FundsError() {
    Answered({Asked::Post});
    Refused("Insufficient Funds");
  }
  void CoinError() {
    Answered({Asked::Buy, Asked::Post});
    Refused("Insufficient Gold Coin!");
  }
  // A posting that has gone up, or a withdrawal done.
  void Posted() { Answered({Asked::Post}); }
  // The listing withdrawn, if known.
  std::string Withdrawn() { return Answered({Asked::Withdraw}); }

  void StartSuccess(std::string Errorstring);
  // Whether an answer that comes now finds the player in the market to read its word: once he has
  // closed it after the give-up, the word would stand over the town. Asked before the block lifts.
  bool Awaited() const { return Blockpanel->Awaits(*ShopPanel); }
  // For a list of the market's: until its web answer, its failure, or the lock's time-out.
  void BlockPanelShow() {
    askWaits = false;
    Blockpanel->HoldForWeb();
  }
  void BlockPanelHide() { Blockpanel->Release(); }
  void BlockPanelGiveUp() { Blockpanel->GiveUpNow(); }
  // Shows the item of a row on the item card, to look at only.
  void Inspect(const items::Item& item);
  // The name that a row shows for an item.
  std::string NameOf(const items::Item& item) const;

 private:
  void OnCreate() override;
  void ConnectTabs();
  void Listen();
  void Refused(std::string text);
  // Takes the oldest ask of those kinds, and the listing that it bought. Asks before it were
  // answered by a notice (a full stall, a save that failed), which names no ask. The block lifts
  // once none is left out, if it still waits for one: after a give-up it may be a page's, or a
  // later ask's, whose own answer is still to come.
  std::string Answered(std::initializer_list<Asked> kinds);
  Routine ListPage(int kind, int page);
  void DrawRows(const std::vector<AssetList>& reply);
  void ShowTab(int tab);

  Bound<Object> ShopPanel{this, "ShopPanel"};
  Bound<ui::Toggle> gearTabBtn{this, "gearTab"};
  Bound<ui::Toggle> goodsTabBtn{this, "goodsTab"};
  Bound<ui::Toggle> ownTabBtn{this, "ownTab"};
  Bound<ui::Text> TitleTxt{this, "TitleTxt"};
  Bound<ui::Text> PagesTxt{this, "PagesTxt"};
  Bound<Object> pager{this, "pager"};
  Bound<ui::Button> NextBtn{this, "NextBtn"};
  Bound<ui::Button> PrevBtn{this, "PrevBtn"};
  Bound<ui::Scroll> EquipmentPos{this, "EquipmentPos"};
  Bound<Object> emptyPage{this, "emptyPage"};
  Bound<session::AskAgain> pageAgain{this, "pageAgain"};
  Bound<Object> BuyConfirmPnl{this, "BuyConfirmPnl"};
  Bound<ui::Text> PriceTxt{this, "PriceTxt"};
  Bound<AuctionListManager> auctionListConfirm{this, "auctionListConfirm"};
  Bound<session::RequestLock> Blockpanel{this, "Blockpanel"};
  Bound<ui::Notice> SuccesText{this, "SuccesText"};
  Bound<items::ItemsDetailManager> ItemDetail{this, "marketCard"};

  std::array<Ref<Object>, 3> Focusx;       // the tabs
  std::array<Ref<Object>, 3> ButtonPanel;  // the kinds of each tab
  std::array<Ref<Object>, 4> CategoryPanel;
  std::vector<Ref<ui::Toggle>> kindButtons;
  RoutineHandle listing;
  std::string idItem;      // of the purchase being confirmed
  std::string lastBought;  // the listing of the last purchase answered, whose letter is counted
  struct Pending {
    Asked kind;
    std::string listing;
    std::int64_t number = 0;  // among the requests sent
  };
  // Not answered yet, oldest first: the backend answers in that order.
  std::deque<Pending> pending;
  // Whether the block waits for one of them, rather than for a page or the bag.
  bool askWaits = false;
};

}  // namespace craterwind::social
