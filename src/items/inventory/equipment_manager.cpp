#include "items/inventory/equipment_manager.h"

#include "engine/device/audio.h"
#include "items/model/bag_upgrade.h"
#include "items/shop/shop_manager.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::items {
namespace {

using session::HubButton;
using session::MenuHub;
using session::NetworkClient;

// The refusals that the bag's requests hear, with what it says for each.
constexpr std::pair<std::string_view, const char*> refusals[] = {
    {"FundsErrorMount", "Insufficient Funds!"},
    {"NoBagSlot", "Bag Is Full!"},
    {"FullEvolution", "Maximum Level!"},
    {"DataNotCorrect", "Unknown Items!"},
    {"NothingToChange", "Nothing to Convet Same All Data!"},
    {"NoBag", "Bag is Full!"},
};
// Those of its requests that may be refused so.
const std::vector<std::string> refusable{"Equip",    "UnEquip",     "DeleteItem", "OpenKChest",
                                         "HatchEgg", "ChangeColor", "UpgradeBag"};

std::string ItemsRefusal(std::string_view refusal) {
  for (const auto& [event, text] : refusals) {
    if (event == refusal) return text;
  }
  return {};
}

// These change the bag without saying how.
constexpr const char* staleAfter[] = {"ShopSuccess", "MailDeleted", "Claimed", "ClaimDailySuccess",
                                      "ClaimSuccess"};

ItemInfo InfoOf(const Item& item) { return {item.TypeClass, item.EquipmenId, item.Numb}; }

void ShowHidden(ui::Toggle& toggle, int hidden) {
  if (hidden == 0 || hidden == 1) toggle.SetSilently(hidden == 1);
}

}  // namespace

void EquipmentManager::OnCreate() {
  auto& hub = Service<MenuHub>();
  // The model went with the last menu scene.
  hub.AlreadyBagdata = false;
  hub.Menu().Offer(HubButton::Inventory, this, InventoryPanel, [this] { OpenMenuInventory(); });
  ConnectButtons();
  ConnectItems();
  Listen();
}

void EquipmentManager::ConnectButtons() {
  ui::ConnectClicks(*this, {{"closeInventoryBtn", &EquipmentManager::ClosedInventory},
                            {"closeAdvisorBtn", &EquipmentManager::ClosedAdvisor},
                            {"confirmEquipBtn", &EquipmentManager::EmitEquipUnbound},
                            {"cancelEquipBtn", &EquipmentManager::CancelEquipConfirm},
                            {"upgradeBagBtn", &EquipmentManager::UpgradeBagConfirm},
                            {"cancelUpgradeBtn", &EquipmentManager::UpgradeBagClose},
                            {"confirmUpgradeBtn", &EquipmentManager::UpgradeBag},
                            {"mountsBtn", &EquipmentManager::OpenMounDirect}});
  HideCupTog->changed.Connect(this, [this](bool) { CupToggle(); });
  HideCapeTog->changed.Connect(this, [this](bool) { CapeToggle(); });
}

void EquipmentManager::ConnectItems() {
  bagList->clicked.Connect(this, &EquipmentManager::OpenItemDetail);
  bagList->doubleClicked.Connect(this, &EquipmentManager::DoubleClick);
  CharProfile->clicked.Connect(this, &EquipmentManager::OpenItemDetail);
  CharProfile->doubleClicked.Connect(this, &EquipmentManager::DoubleClick);

  ItemsDetailManager& card = *itemsDetailManager;
  bagList->closed.Connect(this, &EquipmentManager::CloseDialogs);
  bagList->askedAgain.Connect(this, &EquipmentManager::UpdateInventory);
  Blockpanel->unanswered.Connect(this, [this] {
    if (Blockpanel->Asked() != "UpdateInventory" || !InventoryPanel->Shown()) return;
    if (!Service<MenuHub>().AlreadyBagdata) bagList->OfferAgain();
  });
  card.wear.Connect(this, &EquipmentManager::Wear);
  card.upgrade.Connect(this, &EquipmentManager::UpgradeShorCut);
  card.openChest.Connect(this, &EquipmentManager::OpenChest);
  card.hatchEgg.Connect(this, &EquipmentManager::HatchEgg);
  card.discard.Connect(this, [this](const Item& item) {
    Blockpanel->Ask("DeleteItem", DeleteDataItem{item.TypeClass, item.EquipmenId, item.Numb});
  });
  card.dye.Connect(this, [this](const Item& item, int color) {
    Blockpanel->Ask("ChangeColor",
                    ItemColorInfo{color, item.EquipmenId, item.Equip, item.Numb, item.TypeClass});
  });
  card.covering.Connect(this, [this](bool covered) {
    CharProfile->Show(!covered);
    bagList->Select(covered ? itemsDetailManager->GetItem().Numb : 0);
  });
}

void EquipmentManager::Listen() {
  using Data = const net::Json&;
  OnReply("UpdateDelete", {"DeleteItem", "HatchEgg"},
          [this](Data data) { inventory.UpdateDelete(data); });
  OnReply("UpdateChest", {"OpenKChest"}, [this](Data data) { TakeChest(data); });
  OnReply("UpdateEquip", {"Equip"}, [this](Data data) {
    inventory.UpdateEquip(data);
    ClosedAdvisor();
    Service<Audio>().Play("items/equip");
  });
  OnReply("UpdateUnEquip", {"UnEquip"}, [this](Data data) {
    inventory.UpdateUnEquip(data);
    Service<Audio>().Play("items/unequip");
  });
  OnReply("UpdateHideCup", {}, [this](Data data) { UpdateHideCup(data.Int("HideCup")); });
  OnReply("UpdateHideCape", {}, [this](Data data) { UpdateHideCape(data.Int("HideCape")); });
  OnReply("UpdateColor", {"ChangeColor"}, [this](Data data) {
    UpdateColor(static_cast<Kind>(data.Int("TypeClass")), data.Int("NewColor"));
  });

  auto& link = Service<NetworkClient>();
  link.On("UpdateInventory", this, &EquipmentManager::TakeInventory);
  link.On("UpdateHatch", this, [this](Data data) {
    // The mount screen, where there is one, presents the new mount itself.
    if (Service<MenuHub>().Menu().Offers(HubButton::Mount)) return;
    if (Awaited()) KChestDetail->ShowHatched(data.Int("mountId"));
  });
  // The stable, the pet corner and the smithy hear these refusals too, and say them on their own
  // notices.
  // A chest or an upgrade tapped again after a give-up waits for the first's answer: both would be
  // done, where an equip, a deletion or a hatching of what is gone already is known as a copy.
  Blockpanel->once = {"OpenKChest", "UpgradeBag"};
  session::SharedRefusals::Hearing hearing{
      .requests = refusable,
      .heard = [this](std::string_view refusal, bool late) { Refused(refusal, late); }};
  for (const auto& [event, text] : refusals) hearing.refusals.emplace_back(event);
  Service<session::SharedRefusals>().Hear(*Blockpanel, std::move(hearing));
  for (const char* event : staleAfter) {
    link.On(event, this, [this] { Service<MenuHub>().AlreadyBagdata = false; });
  }
}

void EquipmentManager::OnReply(std::string event, std::vector<std::string> answers,
                               std::function<void(const net::Json&)> apply) {
  Service<NetworkClient>().On(
      std::move(event), this, [this, answers = std::move(answers), apply](const net::Json& data) {
        LetGo(Service<session::SharedRefusals>().Answered(*Blockpanel, answers));
        apply(data);
        ReloadIcon();
      });
}

// A success given up on may find the lock waiting for what the player asked since, whose answer is
// to come: letting go then would take a third request while that one is still out.
void EquipmentManager::LetGo(bool late) {
  if (!late || !Blockpanel->Held()) BlockPanelHide();
}

// The bag's notice stands outside its panel, over whatever is beneath it: a refusal given up on
// says nothing once the player has closed the bag, and lets the lock wait for what it asked since.
void EquipmentManager::Refused(std::string_view refusal, bool late) {
  if (late && Blockpanel->Held()) {
    if (InventoryPanel->Shown()) ErrorText->Flash(ItemsRefusal(refusal));
    return;
  }
  BlockPanelHide();
  if (!late || InventoryPanel->Shown()) StartError(ItemsRefusal(refusal));
}

void EquipmentManager::OpenMenuInventory() {
  const auto& menu = Service<MenuHub>().Menu();
  InventoryPanel->Show();
  CharProfile->OpenStat();
  mountsBtn->Show(menu.Offers(HubButton::Mount));
  ShopAdvisor->Show(menu.tutorManager->tutorNumb == session::tutorial_step::equip);
  UpdateInventory();
}

void EquipmentManager::OpenOther(HubButton screen) {
  ClosedInventory();
  Service<MenuHub>().Menu().Open(screen);
}

// The hub may close the inventory at any time, and its dialogs must not linger over what follows.
void EquipmentManager::CloseDialogs() {
  // All of it goes together with the scene.
  if (GetObject().Doomed()) return;
  itemsDetailManager->CloseEquipDetail();
  CancelEquipConfirm();
  UpgradeBagClose();
}

void EquipmentManager::UpdateInventory() {
  if (Service<MenuHub>().AlreadyBagdata) {
    FunctionData = View::Inventory;
    ReloadIcon();
  } else {
    // The list stays empty until the bag comes: the lock says that it waits.
    bagList->LoadEmptySlot();
    if (inventory.level == 0) {
      const auto& account = Service<session::UserAccountManager>();
      CharProfile->ShowKnown(account.CharName, account.MyLevel);
    }
    Blockpanel->Ask("UpdateInventory", Smithyj{});
  }
}

void EquipmentManager::ReloadIcon() {
  // Before the first full inventory there is nothing to draw, least of all on the avatar.
  if (inventory.level == 0) return;
  bagList->BagLoad(inventory);
  CharProfile->Load(inventory);
  ShowHidden(*HideCupTog, inventory.HideCup);
  ShowHidden(*HideCapeTog, inventory.HideCape);
  DressOwnAvatar();
}

void EquipmentManager::DressOwnAvatar() const {
  const auto& hub = Service<MenuHub>();
  if (!hub.ownAvatar) return;
  avatar::Look look = hub.ownAvatar->playerData->look;
  inventory.Dress(look);
  if (look != hub.ownAvatar->playerData->look) hub.Redress(look);
  const int mount = inventory.worn.MountId;
  if (mount != hub.ownAvatar->Rig().mountId) hub.ownAvatar->ReUpdateMount(mount);
  hub.Menu().userInfo->ShowFrame(inventory.worn[Kind::Frame].EquipmenId);
}

void EquipmentManager::TakeInventory(const net::Json& data) {
  const auto view = static_cast<View>(data.Int("IdSmithy"));
  // A view past the market's is a bag handed over unasked, as after a pet given away or after a
  // reply that the whole bag follows: it answers nothing that the bag or the smithy waits for, and
  // the screen that shows the bag stays as it is.
  const bool unasked = view > View::Market;
  // The whole bag answers a bag upgrade, and any request of the bag's sent twice at once.
  if (!unasked) {
    LetGo(view == View::Inventory &&
          Service<session::SharedRefusals>().Answered(*Blockpanel, refusable));
    FunctionData = view;
  }
  inventory.UpdateInventory(data);
  Service<MenuHub>().AlreadyBagdata = true;
  AskWhatFits();
  ReloadIcon();
  if (!unasked) loaded.Emit(data);
}

void EquipmentManager::TakeChest(const net::Json& data) {
  const int chestsLeft = data.Int("CQty");
  const Item prize = inventory.UpdateChest(data);
  if (Awaited()) KChestDetail->ChestDisplayReward(prize);
  if (InventoryPanel->Shown()) itemsDetailManager->SetQuantity(chestsLeft);
}

void EquipmentManager::UpdateColor(Kind kind, int color) {
  if (kind == Kind::Hair || kind == Kind::Cape) inventory.worn[kind].ItemId = color;
}

// A tap acts late, and the screen may have been closed or blocked meanwhile.
bool EquipmentManager::TakesTaps() const { return InventoryPanel->Shown() && !Blockpanel->Held(); }

bool EquipmentManager::CutForOtherFigure(const Item& item) const {
  return Service<ShopCache>().CutForOtherFigure(item, inventory.gender).value_or(false);
}

// Only a piece marked for the other figure needs them, and the shop keeps what it is sent.
void EquipmentManager::AskWhatFits() {
  const ShopCache& shop = Service<ShopCache>();
  for (const Item& item : inventory.Contents()) {
    if (shop.CutForOtherFigure(item, inventory.gender).has_value()) continue;
    const ShopPage page = *ShopCache::PageOfCut(item.TypeClass);
    if (askedWhatFits.insert(page).second) {
      Service<NetworkClient>().Emit("LoadShop", ShopData{.DataType = static_cast<int>(page)});
    }
  }
}

void EquipmentManager::OpenItemDetail(const Item& item) {
  if (!TakesTaps()) return;
  itemsDetailManager->LoadStart(
      item, {.FunctionData = FunctionData,
             .ElementActivated = item.Worn() && inventory.worn.ElementActivated(item.TypeClass),
             .fitsWearer = !CutForOtherFigure(item)});
}

void EquipmentManager::DoubleClick(const Item& item) {
  if (item.TypeClass == Kind::Material) OpenItemDetail(item);
  if (IsWearable(item.TypeClass) && TakesTaps()) Wear(item);
}

void EquipmentManager::Wear(const Item& item) {
  if (!item.Worn() && CutForOtherFigure(item)) {
    StartError("Made for the other figure!");
  } else if (item.Worn()) {
    EmitUnequip(item);
  } else if (item.Bound == boundToOwner) {
    EmitEquip(item);
  } else {
    EquipConfirm(item);
  }
}

void EquipmentManager::EmitEquip(const Item& item) {
  itemsDetailManager->CloseEquipDetail();
  Blockpanel->Ask("Equip", InfoOf(item));
}

void EquipmentManager::EmitUnequip(const Item& item) {
  itemsDetailManager->CloseEquipDetail();
  Blockpanel->Ask("UnEquip", InfoOf(item));
}

void EquipmentManager::EquipConfirm(const Item& item) {
  equipmentUnbound->LoadStart(item);
  UnboundConPnl->Show();
}

void EquipmentManager::EmitEquipUnbound() {
  CancelEquipConfirm();
  EmitEquip(equipmentUnbound->GetItem());
}

void EquipmentManager::OpenChest(const Item& chest) {
  Blockpanel->Ask("OpenKChest", InfoOf(chest));
}

void EquipmentManager::HatchEgg(const Item& egg) { Blockpanel->Ask("HatchEgg", InfoOf(egg)); }

void EquipmentManager::UpgradeBagConfirm() {
  UpgradeBagPnl->Part<ui::Text>("upgradeSlotsTxt")
      .SetText(fmt::format("Add {} slots for", bagUpgradeSlots));
  UpgradeBagPnl->Part<ui::Text>("upgradePriceTxt").SetText(std::to_string(bagUpgradeGems));
  UpgradeBagPnl->Show();
}

void EquipmentManager::UpgradeBag() {
  UpgradeBagClose();
  Blockpanel->Ask("UpgradeBag");
}

void EquipmentManager::StartError(std::string Errorstring) {
  BlockPanelHide();
  ErrorText->Flash(std::move(Errorstring));
  Service<Audio>().Play("ui/error");
}

}  // namespace craterwind::items
