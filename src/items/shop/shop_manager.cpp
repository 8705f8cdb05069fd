#include "items/shop/shop_manager.h"

#include "avatar/player_data.h"
#include "common/pose_code.h"
#include "engine/device/audio.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using Tab = ShopManager::Tab;
using session::NetworkClient;

struct PageLayout {
  ShopPage page;
  std::string_view button;
  std::string_view list;
  Tab tab;
};
constexpr PageLayout pageLayouts[] = {
    {ShopPage::Weapons, "weaponBtn", "WeaponPanel", Tab::Equipment},
    {ShopPage::Armour, "armourBtn", "ArmorPanel", Tab::Equipment},
    {ShopPage::Helmets, "helmBtn", "HelmPanel", Tab::Equipment},
    {ShopPage::Jewels, "jewelBtn", "JewelPanel", Tab::Equipment},
    {ShopPage::Capes, "capeBtn", "CapePanel", Tab::Equipment},
    {ShopPage::Hair, "hairBtn", "HairPanel", Tab::Fashion},
    {ShopPage::Eyes, "eyesBtn", "EyePanel", Tab::Fashion},
    {ShopPage::Stones, "forgeBtn", "ForgePanel", Tab::Items},
    {ShopPage::Food, "fishBtn", "FishPanel", Tab::Items},
    {ShopPage::Supplies, "trumpBtn", "TrumphetPanel", Tab::Items},
};
// By Tab; the first has none.
constexpr std::array<std::string_view, 4> buttonSets{"", "EquipmentBtnPanel", "FashionBtnPanel",
                                                     "ItemsBtnPanel"};
// The page that each tab opens on.
constexpr std::array<ShopPage, 4> firstPages{ShopPage::Weapons, ShopPage::Weapons, ShopPage::Hair,
                                             ShopPage::Stones};

// By the "Error" of "ShopError", as they have always read.
constexpr std::array<std::string_view, 4> ErrorTypStr{
    "Unknown Error!", "Insufficient funds", "Gender is Not Correct", "Data is Not Correct"};

constexpr int shopHand = 3;
constexpr int coinPacks = 5;

const PageLayout* LayoutOf(int dataType) {
  for (const PageLayout& layout : pageLayouts) {
    if (static_cast<int>(layout.page) == dataType) return &layout;
  }
  return nullptr;
}

}  // namespace

void ShopManager::OnCreate() {
  auto& hub = Service<session::MenuHub>();
  hub.Menu().Offer(session::HubButton::Shop, this, ShopPanel, [this] { OpenShop(); });
  At(hub.Menu().tutorManager->tHand, shopHand) = GetObject().Part("tHand3");
  // The purchase that ends the shop's step leaves no advice to buy on the screen.
  hub.Menu().tutorManager->stepShown.Connect(this, [this] {
    if (!Teaching()) ShopAdvisor->Hide();
  });
  ConnectButtons();
  Listen();
  const auto& config = Service<session::SyncedConfig>();
  for (int pack = 0; pack < coinPacks; ++pack) {
    auto& card = TreasurePanel->Part(fmt::format("coinPack{}", pack));
    card.Part<PriceTag>("CoinValue").Set(At(config.ShopCoinValue, pack), coins);
    card.Part<PriceTag>("CoinPrice").Set(At(config.ShopCoinPrice, pack), gems);
  }
}

void ShopManager::ConnectButtons() {
  Object& root = GetObject();
  root.Part<ui::Button>("closeShopBtn").clicked.Connect(this, &ShopManager::ClosedShop);
  root.Part<ui::Button>("closeAdvisorBtn").clicked.Connect(this, [this] { ShopAdvisor->Hide(); });
  root.Part<ui::Button>("cancelBuyBtn").clicked.Connect(this, &ShopManager::CancelConfirm);
  root.Part<ui::Button>("confirmBuyBtn").clicked.Connect(this, &ShopManager::BuyItems);
  for (int tab = 0; tab < std::ssize(buttonSets); ++tab) {
    root.Part<ui::Toggle>(fmt::format("focus{}", tab)).clicked.Connect(this, [this, tab] {
      if (tab == 0) return OpenTreasurePanel();
      OpenPage(static_cast<int>(At(firstPages, tab)));
    });
  }
  for (const PageLayout& layout : pageLayouts) {
    root.Part<ui::Toggle>(layout.button).clicked.Connect(this, [this, page = layout.page] {
      OpenPage(static_cast<int>(page));
    });
  }
  for (int pack = 0; pack < coinPacks; ++pack) {
    TreasurePanel->Part(fmt::format("coinPack{}", pack))
        .Part<ui::Button>("buyCoinBtn")
        .clicked.Connect(this, [this, pack] { BuyCoin(pack); });
  }
  CupToggle->changed.Connect(this, [this](bool) { xToggleCup(); });
  shopListConfirm->detail.Connect(this, [this] { ViewItemDetail(*shopListConfirm); });
}

void ShopManager::Listen() {
  auto& link = Service<NetworkClient>();
  link.On("OpenShoper", this, &ShopManager::OpenTreasure);
  link.On("LoadShop", this, &ShopManager::LoadShop);
  // A page that a give-up leaves empty offers to ask again where its rows would stand.
  shopAgain->Follow(*Blockpanel, [this]() -> const Object* {
    const PageLayout* layout = awaitedPage ? LayoutOf(*awaitedPage) : nullptr;
    if (layout == nullptr || !ShopPanel->Shown()) return nullptr;
    const Object& list = GetObject().Part(layout->list);
    return list.Shown() ? &list : nullptr;
  });
  // A list given up on that comes late fills its page, but no longer ends a wait.
  Blockpanel->unanswered.Connect(this, [this] {
    if (awaitedPage) againPage = *std::exchange(awaitedPage, std::nullopt);
  });
  shopAgain->asked.Connect(this, [this] { OpenPage(againPage); });
  // A purchase tapped again after a give-up waits for the first's answer: both would be bought.
  Blockpanel->once = {"BuyEquipment", "BuyCoin"};
  link.On("ShopSuccess", this, &ShopManager::ShopSuccess);
  link.On("ShopError", this, [this](const net::Json& data) { ShopError(data.Int("Error")); });
  // A refusal that the backend words itself, such as a full bag, ends the purchase too.
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    if (!buying.empty() && Service<session::SharedNotice>().Refuses(buying.front().number)) {
      buying.pop_front();
    }
  });
}

void ShopManager::OpenShop() {
  ShopPanel->Show();
  ShopAdvisor->Show(Teaching());
  // The first page does not wait for the look, so that a tab tapped meanwhile is not undone.
  OpenTreasurePanel();
  OpenTreasurex();
}

void ShopManager::OpenTreasurex() { Service<NetworkClient>().Emit("GetMyData"); }

void ShopManager::OpenTreasure(const net::Json& data) {
  avatar::Look next;
  next.GenderId = data.Int("gender");
  next.EyeId = data.Int("eyeId");
  next.HeadId = data.Int("headId");
  next.CharacterId = data.Int("dressId");
  next.GunId = data.Int("gunId");
  next.CupId = data.Int("cupId");
  next.CapaId = data.Int("capaId");
  next.WeaponType = data.Int("weaponType");
  next.Hair_ItemId = data.Int("hairColor");
  next.Capa_ItemId = data.Int("capaColor");
  next.HideCup = data.Int("HideCup");
  next.WeaponEnergyLevel = data.Int("energylevel");
  next.WeaponLevel = 1;
  next.GunId2 = 0;
  look = next;
  worn = next;
  // Pages listed before the figure was known are listed again for it.
  if (const int before = std::exchange(Gender, look.GenderId); before != Gender) {
    alreadyLoad.fill(false);
    for (const PageLayout& layout : pageLayouts) {
      if (GetObject().Part(layout.list).Shown()) LoadShopList(static_cast<int>(layout.page));
    }
  }
  if (std::exchange(alreadyLoadChar, false)) LoadChar();
}

void ShopManager::OpenTreasurePanel() {
  shopAgain->Hide();
  TreasurePanel->Show();
  AvatarPose->Hide();
  FrameMain->Hide();
  for (const std::string_view set : buttonSets) {
    if (!set.empty()) GetObject().Part(set).Hide();
  }
  Focus(Tab::Treasure);
}

bool ShopManager::Teaching() const {
  return Service<session::MenuHub>().Menu().tutorManager->tutorNumb == session::tutorial_step::shop;
}

// The hand points at the Equipment tab until that tab is open.
void ShopManager::Focus(Tab tab) {
  GetObject().Part("tHand3").Show(Teaching() && tab != Tab::Equipment);
  for (int each = 0; each < std::ssize(buttonSets); ++each) {
    GetObject()
        .Part<ui::Toggle>(fmt::format("focus{}", each))
        .SetSilently(each == static_cast<int>(tab));
  }
}

void ShopManager::ClosedShop() {
  ShopPanel->Hide();
  CancelConfirm();
  ItemDetail->CloseEquipDetail();
  alreadyLoadChar = false;
}

void ShopManager::OpenPage(int dataGet) {
  const PageLayout* layout = LayoutOf(dataGet);
  if (layout == nullptr) return;
  shopAgain->Hide();
  TreasurePanel->Hide();
  AvatarPose->Show();
  FrameMain->Show();
  for (int tab = 1; tab < std::ssize(buttonSets); ++tab) {
    GetObject().Part(At(buttonSets, tab)).Show(tab == static_cast<int>(layout->tab));
  }
  for (const PageLayout& each : pageLayouts) {
    GetObject().Part(each.list).Show(&each == layout);
    GetObject().Part<ui::Toggle>(each.button).SetSilently(&each == layout);
  }
  ScrollBarx->ScrollToStart();
  Focus(layout->tab);
  LoadChar();
  EmitSHop(dataGet);
}

void ShopManager::EmitSHop(int dataGet) {
  const auto& cache = Service<ShopCache>();
  if (!cache.Has(dataGet)) {
    // Until the list comes the page is empty: the lock says that it waits, and gives up with a
    // word, after which the page offers to ask again.
    awaitedPage = dataGet;
    Blockpanel->Ask("LoadShop", ShopData{.DataType = dataGet});
  } else if (!At(alreadyLoad, dataGet)) {
    LoadShopList(dataGet);
  }
}

void ShopManager::LoadShop(const net::Json& reply) {
  ShopList list = ReadShopList(reply);
  const int page = list.DataType;
  Service<ShopCache>().Keep(std::move(list));
  if (awaitedPage == page) {
    awaitedPage.reset();
    BlockPanelHide();
  }
  LoadShopList(page);
}

void ShopManager::LoadShopList(int LoadData) {
  const std::vector<ShopRow>* rows = Service<ShopCache>().Page(LoadData);
  const PageLayout* layout = LayoutOf(LoadData);
  if (rows == nullptr || layout == nullptr) return;
  // A second reply for the same page replaces the first rather than adding to it.
  auto& list = GetObject().Part<ui::Widget>(layout->list);
  shopAgain->Answered(list.GetObject());
  list.Clear();
  for (int number = 1; const ShopRow& row : *rows) {
    const int here = number++;
    if (!row.Fits(Gender)) continue;
    auto& article = list.Append<ShopListManager>("items/shop/row");
    article.LoadStart(row, LoadData, here);
    article.tryOn.Connect(this, [this, &article] { ChangeValue(article.row); });
    article.buy.Connect(this, [this, &article] { ConfirmBuy(article); });
    article.detail.Connect(this, [this, &article] { ViewItemDetail(article); });
  }
  At(alreadyLoad, LoadData) = true;
}

void ShopManager::ConfirmBuy(const ShopListManager& row) {
  shopListConfirm->LoadStart(row.row, row.dInventoryType, row.dInventoryId);
  ConfirmBuyPanel->Show();
}

void ShopManager::BuyItems() {
  CancelConfirm();
  Buy("BuyEquipment", ShopDataItem{.InventoryType = shopListConfirm->dInventoryType,
                                   .InventoryId = shopListConfirm->dInventoryId,
                                   .QuantityItem = shopListConfirm->QuantityItem()});
}

void ShopManager::BuyCoin(int idProduct) { Buy("BuyCoin", CheckOn{.productId = idProduct}); }

void ShopManager::Buy(std::string_view event, const net::Json& data) {
  if (!Blockpanel->Ask(event, data)) return;
  buying.push_back(
      {.number = Blockpanel->AskedNumber(), .link = Service<NetworkClient>().Connections()});
}

// A purchase given up on may be answered once the player has asked something else, a page or
// another purchase: that one's wait is left to its own answer. One that no purchase out awaits
// leaves nothing held.
void ShopManager::PurchaseAnswered() {
  // A link that dropped lost what it carried, answers and all.
  const int link = Service<NetworkClient>().Connections();
  std::erase_if(buying, [link](const Purchase& each) { return each.link != link; });
  if (buying.empty()) return BlockPanelHide();
  Blockpanel->Settled(buying.front().number);
  buying.pop_front();
  const std::string& asked = Blockpanel->Asked();
  if (buying.empty() && (asked == "BuyEquipment" || asked == "BuyCoin")) BlockPanelHide();
}

// The notices stand outside the shop, over whatever is beneath it: an answer that comes after the
// give-up, once the player has closed the shop, says nothing over the town.
void ShopManager::ShopSuccess() {
  const bool awaited = Blockpanel->Awaits(*ShopPanel);
  PurchaseAnswered();
  if (!awaited) return;
  SuccesText->Flash("Your Purchase Was Successful!");
  // The inventory hears it too, and asks for the bag anew when it is next opened. The purse's
  // count that the payment sets off rings the coins.
}

void ShopManager::ShopError(int ErrorType) {
  const bool awaited = Blockpanel->Awaits(*ShopPanel);
  PurchaseAnswered();
  if (!awaited) return;
  Service<Audio>().Play("ui/error");
  // A code without a text has nothing to show.
  if (const std::string_view text = AtOr(ErrorTypStr, ErrorType); !text.empty()) {
    ErrorText->Flash(std::string(text));
  }
}

void ShopManager::ViewItemDetail(const ShopListManager& row) {
  Item item = row.row.AsItem();
  item.Synthesis.assign(synthesisLines, {});
  ItemDetail->LoadStart(std::move(item), {.isInShop = true});
}

void ShopManager::LoadChar() {
  if (alreadyLoadChar) return;
  playermanager = avatar::ShowFigure(dollStage->GetObject(), look);
  alreadyLoadChar = true;
  UpdateToggle();
}

void ShopManager::Redraw() {
  if (!playermanager || !playermanager->playerData) return;
  avatar::PlayerData& doll = *playermanager->playerData;
  doll.look = look;
  doll.LoadChar();
  playermanager->Driver().weaponId = look.GunId;
  playermanager->Driver().WeaponType = look.WeaponType;
  playermanager->Driver().AnimPlayer(common::pose::standing);
}

void ShopManager::ChangeValue(const ShopRow& row) {
  switch (row.IType) {
    case Kind::Weapon:
    case Kind::LongWeapon:
      look.GunId = row.IId;
      look.WeaponType = row.IWType;
      look.WeaponEnergyLevel = row.IEnergyLvl;
      break;
    case Kind::Helmet:
      look.CupId = row.IId;
      look.HideCup = 0;
      break;
    case Kind::Armour:
      look.CharacterId = row.IId;
      break;
    case Kind::Cape:
      look.CapaId = row.IId;
      look.HideCape = 0;
      // A cape that takes dye comes in the player's colour, one that takes none in its own, even
      // after another was tried on.
      look.Capa_ItemId = TakesDye(row.AsItem()) ? worn.Capa_ItemId : 0;
      break;
    case Kind::Hair:
      // The helmet comes off to show the hair.
      look.HeadId = row.IId;
      look.HideCup = 1;
      break;
    case Kind::Eyes:
      look.EyeId = row.IId;
      break;
    default:
      return;
  }
  Redraw();
  UpdateToggle();
}

void ShopManager::xToggleCup() {
  look.HideCup = look.HideCup == 0 ? 1 : 0;
  Redraw();
  UpdateToggle();
}

void ShopManager::UpdateToggle() { CupToggle->SetSilently(look.HideCup == 1); }

}  // namespace craterwind::items
