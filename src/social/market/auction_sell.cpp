#include "social/market/auction_sell.h"

#include <utility>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "session/market_kinds.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "session/web_requests.h"
#include "social/mail/mail_manager.h"
#include "social/market/qualities.h"

namespace craterwind::social {
namespace {

using items::Item;
using session::NetworkClient;

struct AssetInfo {
  int SlotId = 0;
  int Qty = 0;
  int Price = 0;
  CRATERWIND_KEYS(SlotId, Qty, Price);
};

// The view of the inventory that leads back here.
constexpr int marketView = static_cast<int>(items::View::Market);
// Above it, a refusal that the form cannot explain is put down to the game, not to the purse.
constexpr int wealthyCoins = 10'000;
constexpr const char* postedFields[] = {"_Id",
                                        "_Owner",
                                        "_DatePost",
                                        "_DateExp",
                                        "_TypeClass",
                                        "_EquipmenId",
                                        "_Quantity",
                                        "_Gender",
                                        "_Quality",
                                        "_Synthesis1",
                                        "_SynthesisValue1",
                                        "_Synthesis2",
                                        "_SynthesisValue2",
                                        "_Synthesis3",
                                        "_SynthesisValue3",
                                        "_Synthesis4",
                                        "_SynthesisValue4",
                                        "_Synthesis5",
                                        "_SynthesisValue5",
                                        "_SynthesisMax1",
                                        "_SynthesisMax2",
                                        "_SynthesisMax3",
                                        "_SynthesisMax4",
                                        "_SynthesisMax5",
                                        "_level",
                                        "_levelExp",
                                        "_EnergyLvl",
                                        "_EnergyExp",
                                        "_EnergyMx",
                                        "_Element",
                                        "_ElementLevel",
                                        "_Bound"};

int NumberOf(const ui::InputField& field) { return ParseInt(field.GetText()).value_or(0); }

std::string TooDear() {
  return fmt::format("A price may be {} at most", Grouped(AuctionSell::mostPrice));
}

}  // namespace

void PostedItems::Take(const net::Json& data) {
  const int count = data.Int("numPosted");
  if (count < 0) Fail("{} posted items", count);
  // A seller may have any number up, one piece of a stack at a time, so the count has no ceiling;
  // the rows are kept only as they are found, so a count larger than the payload fails on the
  // first missing row rather than making room for it.
  std::vector<std::map<std::string, std::string>> read;
  for (int row = 0; row < count; ++row) {
    std::map<std::string, std::string>& fields = read.emplace_back();
    for (const char* field : postedFields) {
      const std::string key = fmt::format("Slot{}{}", row, field);
      fields[key] = data.Text(key);
    }
  }
  rows = std::move(read);
}

bool PostedItems::Lists(std::string_view id) const {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto found = rows[row].find(fmt::format("Slot{}_Id", row));
    if (found != rows[row].end() && found->second == id) return true;
  }
  return false;
}

std::string RefusalOf(const PostingForm& form) {
  const bool fine = form.price >= AuctionSell::leastPrice && form.quantity <= form.owned &&
                    form.owned >= 1 && form.slot >= 1 && form.quantity >= 1 &&
                    form.bound == items::tradable;
  if (fine) return "";
  if (form.price < AuctionSell::leastPrice) return "Enter amount (10 minimum) ";
  // A quantity below 1 is as wrong as one above the stack, whatever the wallet holds.
  if (form.quantity > form.owned || form.quantity < 1) return "Pls enter valid quantity number";
  return form.coins > wealthyCoins ? "Unpredictble Error. restart the game" : "Insufficient Coin";
}

void AuctionSell::OnCreate() {
  Object& screen = GetObject();
  bagAssetsBtn->clicked.Connect(this, &AuctionSell::Open);
  postedBtn->clicked.Connect(this, &AuctionSell::LoadPost);
  // Either list that a give-up leaves empty offers to ask again where its rows would stand.
  assetsAgain->asked.Connect(this, &AuctionSell::Open);
  postedAgain->asked.Connect(this, &AuctionSell::LoadPost);
  assetsAgain->emptyWord = nothingToSell;
  postedAgain->emptyWord = nothingPosted;
  marketLock->unanswered.Connect(this, [this] {
    if (marketLock->Asked() != "UpdateInventory" || !MyAsssetPnl->Shown() ||
        Service<session::MenuHub>().AlreadyBagdata) {
      return;
    }
    assetsAgain->Offer();
  });
  // A digit past the field's nine went nowhere without a word, so that eleven nines typed read as
  // a price of 999,999,999 that the player never meant.
  PriceTmp->full.Connect(this, [this] { ErrorText->SetText(TooDear()); });
  PriceTmp->changed.Connect(this, [this](const std::string&) {
    if (ErrorText->GetText() == TooDear()) ErrorText->SetText("");
  });
  screen.Part<ui::Button>("postBtn").clicked.Connect(this, &AuctionSell::PostAssetEmit);
  screen.Part<ui::Button>("postCloseBtn").clicked.Connect(this, &AuctionSell::PostAssetFormClose);
  screen.Part<ui::Button>("cancelConfirmBtn")
      .clicked.Connect(this, &AuctionSell::EmitCancelAssetForm);
  screen.Part<ui::Button>("cancelCloseBtn")
      .clicked.Connect(this, &AuctionSell::CloseCancelAssetForm);

  auto& link = Service<NetworkClient>();
  link.On("AuctionDeleted", this, &AuctionSell::AuctionDeleted);
  link.On("UpdatePosted", this, [this](const net::Json& data) {
    const std::size_t before = posted.rows.size();
    posted.Take(data);
    ShowPostedCount();
    // A listing sold or run out sends its seller a letter, also while the market is closed.
    if (posted.rows.size() < before) MailManager::RecountOf(GetRuntime().GetWorld());
    // Nor may it be offered for withdrawal: the form would only lead to "no longer availble".
    if (CancelAssetPanel->Active() && !idItem.empty() && !posted.Lists(idItem)) {
      CloseCancelAssetForm();
    }
    // Nor may its row stay among the own listings on show, where its count has just gone down.
    if (AsssetPnl->Active()) listing = Start(ListOwn());
  });
}

// The inventory's screen is built after this one.
void AuctionSell::OnStart() {
  equipmentManager = GetRuntime().GetWorld().FindByType<items::EquipmentManager>();
  if (!equipmentManager) return;
  equipmentManager->loaded.Connect(this, [this](const net::Json& data) {
    if (data.Int("IdSmithy") == marketView) LoadAsset(data.Bool("isSuccesPost"));
  });
}

void AuctionSell::Open() {
  ShowView(true);
  assetsAgain->Hide();
  // Before the wait: the title of the list before would stand over the bag's until it came.
  TitleTxt->SetText("My Bag Asset");
  if (Service<session::MenuHub>().AlreadyBagdata) {
    LoadAsset(false);
  } else {
    // The list stays empty until the bag comes: the lock says that it waits. The rows of the bag
    // before would offer what it may no longer hold.
    MyAsssetPos->Clear();
    nothingToSell->Hide();
    Browse().Ask("UpdateInventory", items::Smithyj{marketView});
  }
}

void AuctionSell::ShowView(bool bag) {
  listing.Stop();
  ownAwaited = false;
  bagAssetsBtn->SetSilently(bag);
  postedBtn->SetSilently(!bag);
  MyAsssetPnl->Show(bag);
  AsssetPnl->Show(!bag);
}

void AuctionSell::LoadAsset(bool _isSuccesPost) {
  AuctionManager& browse = Browse();
  const bool awaited = browse.Awaited();
  if (!_isSuccesPost) browse.BagLoaded();
  TitleTxt->SetText("My Bag Asset");
  ShowView(true);
  assetsAgain->Hide();
  MyAsssetPos->Clear();
  int rows = 0;
  if (equipmentManager && Service<session::MenuHub>().AlreadyBagdata) {
    const items::Inventory& bag = equipmentManager->inventory;
    for (int n = 1; n <= bag.BagSlot; ++n) {
      const auto slot = bag.BagItemDic.find(n);
      // Only what the market takes: the backend would refuse a piece of another kind, whose
      // refusal the form can only word as a want of funds.
      if (slot == bag.BagItemDic.end() || !slot->second.Occupied() ||
          slot->second.Bound != items::tradable ||
          !session::MarketCategoryOf(slot->second.TypeClass)) {
        continue;
      }
      auto& row = MyAsssetPos->Append<AuctionListManager>("social/market/row", {{"listType", "0"}});
      row.SlotId = n;
      row.BagItemDic.item = ShownItem(slot->second);
      row.NameItem = browse.NameOf(slot->second);
      row.sellItems.Connect(this, [this, &row] { PostAssetForm(row.SlotId); });
      row.inspect.Connect(&browse, &AuctionManager::Inspect);
      row.LoadStart();
      ++rows;
    }
  }
  MyAsssetPos->ScrollToStart();
  nothingToSell->Show(rows == 0);
  if (_isSuccesPost) {
    browse.Posted();
    if (awaited) browse.StartSuccess("Item Post Success");
  }
}

void AuctionSell::PostAssetForm(int slotidx) {
  if (!equipmentManager) return;
  const auto slot = equipmentManager->inventory.BagItemDic.find(slotidx);
  if (slot == equipmentManager->inventory.BagItemDic.end()) return;
  PriceTmp->SetText("0");
  QtyTmp->SetText("1");
  ErrorText->SetText("");
  currentAssetSlot = slotidx;
  PostAssetPanel->Show();

  const Item& item = slot->second;
  // Only a stack lets the player choose how many.
  QtyText->SetText(std::to_string(item.Quantity));
  QtyText->Show(item.Quantity <= 1);
  QtyTmp->Show(item.Quantity > 1);
  // The price is what every post asks for; Tab reaches the quantity of a stack. The offered 0 is
  // chosen whole, so that what is typed replaces it.
  PriceTmp->Focus();
  PriceTmp->SelectAll();
  postName->SetText(Browse().NameOf(item));
  equipmentUnbound->LoadStart(ShownItem(item));
}

void AuctionSell::PostAssetEmit() {
  const Item& item = equipmentUnbound->GetItem();
  int quantity = 1;
  if (item.Quantity > 1) {
    if (QtyTmp->GetText().empty()) QtyTmp->SetText("1");
    quantity = NumberOf(*QtyTmp);
  }
  if (PriceTmp->GetText().empty()) PriceTmp->SetText("0");
  const PostingForm form{.price = NumberOf(*PriceTmp),
                         .quantity = quantity,
                         .owned = item.Quantity,
                         .slot = currentAssetSlot,
                         .bound = item.Bound,
                         .coins = Service<session::Wallet>().Manager_Coin};
  const std::string refusal = RefusalOf(form);
  if (!refusal.empty()) return ErrorText->SetText(refusal);

  Browse().Ask(AuctionManager::Asked::Post, "PostAsset",
               AssetInfo{.SlotId = currentAssetSlot, .Qty = quantity, .Price = form.price});
  PostAssetPanel->Hide();
  ErrorText->SetText("");
}

void AuctionSell::PostAssetFormClose() {
  currentAssetSlot = 0;
  PostAssetPanel->Hide();
}

void AuctionSell::LoadPost() {
  ShowView(false);
  TitleTxt->SetText("My Posted Items");
  listing = Start(ListOwn(true));
}

// A later listing replaces this one, so that a slow reply never brings back rows gone since. While
// one that the player asked for is out, the lock says that the list waits, and gives up with a word
// when no list comes.
Routine AuctionSell::ListOwn(bool asked) {
  listing.Stop();
  AuctionManager& browse = Browse();
  if (asked) {
    ownAwaited = true;
    postedAgain->Hide();
    browse.BlockPanelShow();
  }
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/market/post",
      {session::WebPassword(GetRuntime()), {"cid", Service<session::UserAccountManager>().Cid}});
  co_await request.Wait();
  if (!request.HasList()) {
    if (!std::exchange(ownAwaited, false)) co_return;
    browse.BlockPanelGiveUp();
    postedAgain->Offer(AsssetPos->GetObject());
    co_return;
  }

  const std::vector<AssetList> reply = request.List<AssetList>();
  if (std::exchange(ownAwaited, false)) browse.BlockPanelHide();
  postedAgain->Hide();
  AsssetPos->Clear();
  for (const AssetList& listed : reply) {
    auto& row = AsssetPos->Append<AuctionListManager>("social/market/row", {{"listType", "1"}});
    row.BagItemDic = ReadListing(listed);
    row.BagItemDic.item.Quality =
        MarketQuality(Service<session::SyncedConfig>(), row.BagItemDic.item);
    row.NameItem = browse.NameOf(row.BagItemDic.item);
    row.cancelItems.Connect(this, [this, &row] { CancelAssetForm(row.BagItemDic.id); });
    row.inspect.Connect(&browse, &AuctionManager::Inspect);
    row.LoadStart();
  }
  AsssetPos->ScrollToStart();
  nothingPosted->Show(reply.empty());
}

void AuctionSell::CancelAssetForm(std::string _idItem) {
  idItem = std::move(_idItem);
  CancelAssetPanel->Show();
}

void AuctionSell::EmitCancelAssetForm() {
  CancelAssetPanel->Hide();
  const std::string listing = std::exchange(idItem, {});
  Browse().Ask(AuctionManager::Asked::Withdraw, "CancelAuction", AuctioData{.IdList = listing},
               listing);
}

void AuctionSell::CloseCancelAssetForm() {
  idItem.clear();
  CancelAssetPanel->Hide();
}

void AuctionSell::AuctionDeleted() {
  AuctionManager& browse = Browse();
  // The row is the withdrawal's own: after a give-up another may have been asked for since.
  const std::string id = browse.Withdrawn();
  const bool awaited = browse.Awaited();
  for (AuctionListManager* row : AsssetPos->GetObject().FindAllBelow<AuctionListManager>()) {
    if (id.empty() || row->BagItemDic.id != id || row->GetObject().Doomed()) continue;
    row->GetObject().Discard();
    nothingPosted->Show(AsssetPos->GetObject().Children().empty());
    break;
  }
  if (awaited) browse.StartSuccess("Auction Deleted");
  // A withdrawal sent again after a give-up comes with the first, and is answered as done again:
  // the one letter is counted once.
  if (id.empty() || std::exchange(lastWithdrawn, id) != id) {
    MailManager::NotifyOf(GetRuntime().GetWorld());
  }
}

void AuctionSell::ShowPostedCount() {
  const int count = std::ssize(posted.rows);
  postedLabel->SetText(count > 0 ? fmt::format("My listings ({})", count) : "My listings");
}

}  // namespace craterwind::social
