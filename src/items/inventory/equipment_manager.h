// The inventory screen and the owner of the item model. Every change is a request to the backend,
// and the screen is blocked until its reply redraws it.
#pragma once

#include <set>

#include "engine/ui/notice.h"
#include "items/card/items_detail_manager.h"
#include "items/inventory/bag_list.h"
#include "items/inventory/character_profile.h"
#include "items/inventory/reward_popup.h"
#include "items/shop/shop_cache.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"

namespace craterwind::items {

// On the object named "EquipmentScript" and tagged "EquipmentManager".
class EquipmentManager : public Behaviour {
 public:
  Inventory inventory;
  // The screen that the bag is listed for.
  View FunctionData = View::Inventory;
  // After each full inventory, with its payload, for the screen that asked for it.
  Signal<const net::Json&> loaded;

  void OpenMenuInventory();
  void ClosedInventory() { InventoryPanel->Hide(); }
  // Asks for the bag only when it is stale; see MenuHub::AlreadyBagdata.
  void UpdateInventory();
  // Redraws the screen, the own avatar and its portrait from the model.
  void ReloadIcon();

  // A tradable item asks first, because wearing it binds it.
  void Wear(const Item& item);
  void EmitEquip(const Item& item);
  void EmitUnequip(const Item& item);

  void BlockPanelShow() { Blockpanel->Hold(); }
  void BlockPanelHide() { Blockpanel->Release(); }
  // Whether what an answer reveals (a chest's prize, a hatched mount) may open: not once the
  // player has closed the bag after the give-up.
  bool Awaited() const { return Blockpanel->Awaits(*InventoryPanel); }

  // Lifts the block and shows the notice for a second.
  void StartError(std::string Errorstring);

 private:
  void OnCreate() override;
  void ConnectButtons();
  void ConnectItems();
  void Listen();
  // The block panel goes even when the reply cannot be read. `answers` are the requests that it
  // is the success of.
  void OnReply(std::string event, std::vector<std::string> answers,
               std::function<void(const net::Json&)> apply);
  // At a success; `late` when the request that it answers was given up on.
  void LetGo(bool late);
  // A refusal that the smithy, the stable and the pet corner hear too; see SharedRefusals.
  void Refused(std::string_view refusal, bool late);

  bool TakesTaps() const;
  // Known to be cut for the other figure; see ShopCache::CutForOtherFigure.
  bool CutForOtherFigure(const Item& item) const;
  // Asks for the shop's pages that tell whether the bag's pieces fit, once a run.
  void AskWhatFits();
  void OpenItemDetail(const Item& item);
  void DoubleClick(const Item& item);
  void EquipConfirm(const Item& item);
  void EmitEquipUnbound();
  void CancelEquipConfirm() { UnboundConPnl->Hide(); }
  void OpenChest(const Item& chest);
  void HatchEgg(const Item& egg);
  void CupToggle() { Blockpanel->Ask("CupToggle"); }
  void CapeToggle() { Blockpanel->Ask("CapeToggle"); }
  void UpgradeBagConfirm();
  void UpgradeBagClose() { UpgradeBagPnl->Hide(); }
  void UpgradeBag();

  void ClosedAdvisor() { ShopAdvisor->Hide(); }
  void CloseDialogs();
  void UpgradeShorCut() { OpenOther(session::HubButton::Smithy); }
  void OpenMounDirect() { OpenOther(session::HubButton::Mount); }
  void OpenOther(session::HubButton screen);

  void TakeInventory(const net::Json& data);
  std::set<ShopPage> askedWhatFits;
  void TakeChest(const net::Json& data);
  void UpdateHideCup(int hideC) { inventory.HideCup = hideC; }
  void UpdateHideCape(int hideC) { inventory.HideCape = hideC; }
  void UpdateColor(Kind kind, int color);
  void DressOwnAvatar() const;

  Bound<Object> InventoryPanel{this, "InventoryPanel"};
  Bound<CharacterProfile> CharProfile{this, "CharProfile"};
  Bound<BagList> bagList{this, "bagList"};
  Bound<ItemsDetailManager> itemsDetailManager{this, "ItemDetail"};
  Bound<ui::Toggle> HideCupTog{this, "HideCupTog"};
  Bound<ui::Toggle> HideCapeTog{this, "HideCapeTog"};
  Bound<ui::Button> mountsBtn{this, "mountsBtn"};
  Bound<Object> ShopAdvisor{this, "ShopAdvisor"};
  Bound<Object> UnboundConPnl{this, "UnboundConPnl"};
  Bound<EquipmentSlot> equipmentUnbound{this, "equipmentUnbound"};
  Bound<RewardPopup> KChestDetail{this, "KChestDetail"};
  Bound<Object> UpgradeBagPnl{this, "UpgradeBagPnl"};
  Bound<session::RequestLock> Blockpanel{this, "Blockpanel"};
  Bound<ui::Notice> ErrorText{this, "ErrorText"};
};

}  // namespace craterwind::items
