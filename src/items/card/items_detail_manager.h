// The item card: the popup that describes one item and offers what can be done with it. It only
// reports the player's wishes; the inventory sends them.
#pragma once

#include "avatar/look.h"
#include "items/card/item_sheet.h"
#include "items/model/shelves.h"
#include "items/widgets/rebate_reward.h"

namespace craterwind::items {

// Where the card was opened from.
struct CardContext {
  View FunctionData = View::Inventory;
  bool isInShop = false;  // the item is not the player's
  bool ElementActivated = false;
  // False where the card only describes, as beside the smithy's anvil.
  bool offersWear = true;
  // False for a piece cut for the other figure, which the backend would refuse to put on.
  bool fitsWearer = true;
};

// On the object tagged "ItemDetail".
class ItemsDetailManager : public Behaviour {
 public:
  // Equips an item of the bag, and takes off a worn one.
  Signal<const Item&> wear;
  Signal<const Item&> openChest;
  Signal<const Item&> hatchEgg;
  Signal<const Item&> discard;
  Signal<const Item&, int> dye;
  Signal<> upgrade;
  // Whether the card covers what is under it.
  Signal<bool> covering;

  void LoadStart(Item newItem, CardContext newContext = {});
  const Item& GetItem() const { return item; }
  // Redraws it after some of its stack was used up, or closes it when none is left.
  void SetQuantity(int quantity);
  // With its dialogs.
  void CloseEquipDetail();

 private:
  void OnCreate() override;
  void ShowButtons();
  void ShowCard(bool show);

  void EquipItem();
  void UnEquipItem();
  void UpgradeShorCut() { upgrade.Emit(); }
  void OpenChest() { UseOne(openChest); }
  void HatchEgg() { UseOne(hatchEgg); }
  void UseOne(const Signal<const Item&>& use);

  void ColorPanelShow();
  void ColorPanelHide();
  void ColorPanelClose();
  void FocusColor(int color);
  // Each drop shows the colour that it gives this piece.
  void PaintDrops();
  void ChangeColorEmit(int color);

  void OpenConfirm();
  void CloseConfirm() { ConfirmDeletePanel->Hide(); }
  void DeleteEmit();

  Bound<ItemSheet> WholeItem{this, "WholeItem"};
  Bound<ui::Button> DeleteBtn{this, "DeleteBtn"};
  Bound<ui::Button> ColorBtn{this, "ColorBtn"};
  Bound<ui::Button> UpgradeBtn{this, "UpgradeBtn"};
  Bound<ui::Button> EquipBtn{this, "EquipBtn"};
  Bound<ui::Button> UnEquipBtn{this, "UnEquipBtn"};
  Bound<ui::Button> OpenChestBtn{this, "OpenChestBtn"};
  Bound<ui::Button> OpenEggBtn{this, "OpenEggBtn"};
  Bound<Object> ColorPanel{this, "ColorPanel"};
  Bound<ui::Widget> swatches{this, "swatches"};
  Bound<Object> ConfirmDeletePanel{this, "ConfirmDetail"};
  Bound<EquipmentSlot> ToDeleteES{this, "ToDeleteES"};
  Bound<RebateReward> rebateReward{this, "rebateReward"};

  std::array<Ref<Object>, avatar::colorCount> FocusGO;
  std::array<Ref<ui::Image>, avatar::colorCount> drops;
  Item item;
  CardContext context;
};

}  // namespace craterwind::items
