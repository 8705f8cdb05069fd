#include "social/market/auction_manager.h"

#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "items/model/item_texts.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/web_requests.h"
#include "social/mail/mail_manager.h"
#include "social/market/auction_sell.h"
#include "social/market/qualities.h"

namespace craterwind::social {
namespace {

using session::NetworkClient;

// The kind that each market tab opens with.
constexpr int firstKindOf[] = {1, 17};
// The kinds of the side bars, as their buttons are named.
constexpr int sideKinds[] = {1, 8, 2, 3, 4, 5, 17, 13, 18, 20};
// The backend sends a page of 24 while there may be more.
constexpr int fullPage = 23;
constexpr float noticeSeconds = 2;

}  // namespace

void AuctionManager::OnCreate() {
  Object& screen = GetObject();
  Focusx = {&gearTabBtn->GetObject(), &goodsTabBtn->GetObject(), &ownTabBtn->GetObject()};
  for (int tab = 0; tab < std::ssize(ButtonPanel); ++tab) {
    ButtonPanel.at(tab) = &screen.Part(fmt::format("ButtonPanel{}", tab));
  }
  for (int panel = 0; panel < std::ssize(CategoryPanel); ++panel) {
    CategoryPanel.at(panel) = &screen.Part(fmt::format("CategoryPanel{}", panel));
  }
  ConnectTabs();
  Listen();
  Service<session::MenuHub>().Menu().Offer(session::HubButton::Auction, this, ShopPanel,
                                           [this] { OpenShop(); });
}

void AuctionManager::ConnectTabs() {
  Object& screen = GetObject();
  screen.Part<ui::Button>("closeShopBtn").clicked.Connect(this, &AuctionManager::ClosedShop);
  // Every tap lists, also of the tab or kind on show: that is how a player sees what has come up
  // or gone since.
  for (const auto& [tab, toggle] :
       {std::pair{gearTab, &gearTabBtn}, {goodsTab, &goodsTabBtn}, {ownTab, &ownTabBtn}}) {
    (*toggle)->clicked.Connect(this, [this, tab = tab] { OpenCategory(tab); });
  }
  for (const int kind : sideKinds) {
    auto& button = screen.Part<ui::Toggle>(fmt::format("kind{}", kind));
    kindButtons.emplace_back(&button);
    button.clicked.Connect(this, [this, kind] { CategoryData(kind); });
  }
  NextBtn->clicked.Connect(this, &AuctionManager::NextPage);
  pageAgain->asked.Connect(this,
                           [this] { listing = Start(ListPage(CurrentCategory, Currentpage)); });
  PrevBtn->clicked.Connect(this, &AuctionManager::PrevPage);
  screen.Part<ui::Button>("buyConfirmBtn").clicked.Connect(this, &AuctionManager::EmitConfirmBuy);
  screen.Part<ui::Button>("buyCloseBtn").clicked.Connect(this, &AuctionManager::BuyConfirmClose);
  // The dialog's row offers what a row of the page does.
  auctionListConfirm->profileView.Connect(
      this, [this] { CheckProfile(auctionListConfirm->BagItemDic.owner); });
  auctionListConfirm->inspect.Connect(this, &AuctionManager::Inspect);
}

void AuctionManager::Listen() {
  auto& link = Service<NetworkClient>();
  // A posting tapped again after a give-up waits for the first's answer: part of a stack would go
  // up twice, for two fees. A purchase or a withdrawal finds its listing gone, and is a copy.
  Blockpanel->once = {"PostAsset"};
  link.On("AuctionBuySuccess", this, &AuctionManager::AuctionBuySuccess);
  link.On("AuctionNotAvailble", this, &AuctionManager::AuctionNotAvailble);
  link.On("FundsError", this, &AuctionManager::FundsError);
  link.On("CoinError", this, &AuctionManager::CoinError);
  // A full stall is refused by a notice, which names no ask: it answers the posting, and must not
  // be left for a purchase's "CoinError" to take in its place.
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    // Which lets go of the block, as any notice does.
    askWaits = false;
    if (!pending.empty() && pending.front().kind == Asked::Post &&
        Service<session::SharedNotice>().Refuses(pending.front().number)) {
      pending.pop_front();
    }
  });
}

void AuctionManager::OpenShop() {
  ShopPanel->Show();
  OpenCategory(gearTab);
}

void AuctionManager::OpenCategory(int dataGet) {
  Currentpage = 1;
  ShowTab(dataGet);
  BlockPanelShow();
  if (dataGet == gearTab || dataGet == goodsTab) {
    CategoryData(At(firstKindOf, dataGet));
  } else if (dataGet == ownTab) {
    GetObject().Get<AuctionSell>().Open();
  }
}

void AuctionManager::ShowTab(int tab) {
  for (int n = 0; n < std::ssize(Focusx); ++n) {
    Focusx.at(n)->Get<ui::Toggle>().SetSilently(n == tab);
    ButtonPanel.at(n)->Show(n == tab);
  }
  // Both market tabs list in the first panel.
  const int shown = tab == goodsTab ? gearTab : tab;
  for (int n = 0; n < std::ssize(CategoryPanel); ++n) CategoryPanel.at(n)->Show(n == shown);
  pager->Show(tab != ownTab);
  emptyPage->Hide();
  pageAgain->Hide();
  listing.Stop();
}

void AuctionManager::CategoryData(int _categoryid) {
  Currentpage = 1;
  CurrentCategory = _categoryid;
  for (const Ref<ui::Toggle>& button : kindButtons) {
    button->SetSilently(button->GetObject().Id() == fmt::format("kind{}", _categoryid));
  }
  listing = Start(ListPage(_categoryid, Currentpage));
}

void AuctionManager::NextPage() {
  ++Currentpage;
  PrevBtn->SetInteractable(true);
  listing = Start(ListPage(CurrentCategory, Currentpage));
}

void AuctionManager::PrevPage() {
  const int before = std::exchange(Currentpage, std::max(1, Currentpage - 1));
  if (before <= 2) PrevBtn->SetInteractable(false);
  listing = Start(ListPage(CurrentCategory, Currentpage));
}

// A page asked for later replaces this one, so that a slow reply never fills the list of another
// kind or page. The rows and the word of the page before go at once: under this title and page
// number they would pass for this page's. The lock says that the page waits. Without an answer it
// gives up and says so, and the page offers to ask again where the rows stand.
Routine AuctionManager::ListPage(int kind, int page) {
  listing.Stop();
  pageAgain->Hide();
  EquipmentPos->Clear();
  emptyPage->Hide();
  PagesTxt->SetText(fmt::format("Page: {}", page));
  BlockPanelShow();
  TitleTxt->SetText(std::string(CategoryTitle(kind)));
  net::WebRequest request = session::DataRequest(GetRuntime(), "/market/category",
                                                 {session::WebPassword(GetRuntime()),
                                                  {"category", std::to_string(kind)},
                                                  {"rPage", std::to_string(page)}});
  co_await request.Wait();
  if (!request.HasList()) {
    EquipmentPos->Clear();
    emptyPage->Hide();
    NextBtn->SetInteractable(false);
    Blockpanel->GiveUpNow();
    pageAgain->Offer(EquipmentPos->GetObject());
    co_return;
  }
  const std::vector<AssetList> rows = request.List<AssetList>();
  BlockPanelHide();
  DrawRows(rows);
}

void AuctionManager::DrawRows(const std::vector<AssetList>& reply) {
  if (Currentpage == 1) PrevBtn->SetInteractable(false);
  EquipmentPos->Clear();
  for (const AssetList& row : reply) {
    auto& shown =
        EquipmentPos->Append<AuctionListManager>("social/market/row", {{"listType", "2"}});
    shown.BagItemDic = ReadListing(row);
    shown.BagItemDic.item.Quality =
        MarketQuality(Service<session::SyncedConfig>(), shown.BagItemDic.item);
    shown.NameItem = NameOf(shown.BagItemDic.item);
    shown.profileView.Connect(this, [this, &shown] { CheckProfile(shown.BagItemDic.owner); });
    shown.confirmBuy.Connect(this, [this, &shown] { BuyConfirmOpen(shown); });
    shown.inspect.Connect(this, &AuctionManager::Inspect);
    shown.LoadStart();
  }
  EquipmentPos->ScrollToStart();
  emptyPage->Show(reply.empty());
  NextBtn->SetInteractable(std::ssize(reply) > fullPage);
}

void AuctionManager::CheckProfile(const std::string& _cid) {
  Service<session::MenuHub>().OpenProfile(_cid);
}

void AuctionManager::BuyConfirmOpen(AuctionListManager& row) {
  BuyConfirmPnl->Show();
  PriceTxt->SetText(Grouped(row.BagItemDic.price));
  idItem = row.BagItemDic.id;
  auctionListConfirm->BagItemDic = row.BagItemDic;
  auctionListConfirm->NameItem = row.NameItem;
  auctionListConfirm->LoadStart();
}

void AuctionManager::EmitConfirmBuy() {
  BuyConfirmPnl->Hide();
  const std::string listing = std::exchange(idItem, {});
  Ask(Asked::Buy, "BuyAuction", AuctioData{.IdList = listing}, listing);
}

void AuctionManager::Ask(Asked kind, std::string_view event, const net::Json& data,
                         std::string listing) {
  pending.push_back({.kind = kind, .listing = std::move(listing)});
  askWaits = true;
  // A wait anew for the one still out keeps no second ask: one answer comes for both taps.
  if (!Blockpanel->Ask(event, data)) return pending.pop_back();
  pending.back().number = Blockpanel->AskedNumber();
}

void AuctionManager::BuyConfirmClose() {
  BuyConfirmPnl->Hide();
  idItem.clear();
}

std::string AuctionManager::Answered(std::initializer_list<Asked> kinds) {
  const auto answered = std::ranges::find_if(
      pending, [kinds](const Pending& ask) { return std::ranges::count(kinds, ask.kind) > 0; });
  std::string listing;
  if (answered != pending.end()) {
    // A wait anew lets go for the request that it waited for, not for those asked after it.
    Blockpanel->Settled(answered->number);
    listing = std::move(answered->listing);
    pending.erase(pending.begin(), answered + 1);
  }
  if (pending.empty() && std::exchange(askWaits, false)) Blockpanel->Release();
  return listing;
}

void AuctionManager::AuctionBuySuccess() {
  const bool awaited = Blockpanel->Awaits(*ShopPanel);
  // Gone from the page at once, so that the page can tell whether it was the last. The row is the
  // purchase's own: after a give-up another may have been bought since. A late answer may find the
  // player on the own tab, over which the page's note must not show.
  const std::string id = Answered({Asked::Buy});
  for (AuctionListManager* row : EquipmentPos->GetObject().FindAllBelow<AuctionListManager>()) {
    if (id.empty() || row->BagItemDic.id != id || row->GetObject().Doomed()) continue;
    row->GetObject().Discard();
    const Object& page = EquipmentPos->GetObject();
    emptyPage->Show(page.Active() && page.Children().empty());
    break;
  }
  // Nor does its word show over the town, once the player has closed the market.
  if (awaited) StartSuccess("Auction Buy Success");
  // A purchase sent again after a give-up comes with the first, and is answered as bought again:
  // the one letter is counted once.
  if (id.empty() || std::exchange(lastBought, id) != id) {
    MailManager::NotifyOf(GetRuntime().GetWorld());
  }
}

// Bought or withdrawn by another meanwhile, or still there when the purchase could not be saved:
// the page on show is listed again, so that it shows which. The own listings hear of a sale
// themselves.
void AuctionManager::AuctionNotAvailble() {
  Answered({Asked::Buy, Asked::Withdraw});
  Refused("List no longer availble");
  if (CategoryPanel.at(gearTab)->Active()) listing = Start(ListPage(CurrentCategory, Currentpage));
}

void AuctionManager::Refused(std::string text) {
  const bool awaited = Blockpanel->Awaits(*ShopPanel);
  if (!awaited) return;
  StartSuccess(std::move(text));
  Service<Audio>().Play("ui/error");
}

void AuctionManager::StartSuccess(std::string Errorstring) {
  SuccesText->Flash(std::move(Errorstring), noticeSeconds);
}

void AuctionManager::Inspect(const items::Item& item) {
  ItemDetail->LoadStart(item, {.FunctionData = items::View::Market, .isInShop = true});
}

std::string AuctionManager::NameOf(const items::Item& item) const {
  return std::string(items::ItemName(item));
}

}  // namespace craterwind::social
