/*
 * Runs the item card with its buttons, dye palette and delete question. LoadStart keeps its own
 * copy of the item and context, and the later clicks work from that copy. The manager does not
 * carry out a change itself: it emits wear, dye or discard with the item and leaves the rest to
 * whoever listens. Card and palette take turns on screen, and covering reports each time the card
 * is shown or hidden.
 */
#include "items/card/items_detail_manager.h"

#include "avatar/icons.h"
#include "session/hub/menu_hub.h"
#include "session/synced_config.h"

namespace craterwind::items {

void ItemsDetailManager::OnCreate() {
  ui::ConnectClicks(*this, {{"closeCardBtn", &ItemsDetailManager::CloseEquipDetail},
                            {"ColorBtn", &ItemsDetailManager::ColorPanelShow},
                            {"colorBackBtn", &ItemsDetailManager::ColorPanelHide},
                            {"colorDoneBtn", &ItemsDetailManager::ColorPanelClose},
                            {"DeleteBtn", &ItemsDetailManager::OpenConfirm},
                            {"keepBtn", &ItemsDetailManager::CloseConfirm},
                            {"confirmDeleteBtn", &ItemsDetailManager::DeleteEmit},
                            {"EquipBtn", &ItemsDetailManager::EquipItem},
                            {"UnEquipBtn", &ItemsDetailManager::UnEquipItem},
                            {"UpgradeBtn", &ItemsDetailManager::UpgradeShorCut},
                            {"OpenChestBtn", &ItemsDetailManager::OpenChest},
                            {"OpenEggBtn", &ItemsDetailManager::HatchEgg}});

  for (int color = 0; color < avatar::colorCount; ++color) {
    auto& swatch = swatches->Append<ui::Button>(
        "items/card/swatch",
        {{"number", std::to_string(color)}, {"color", avatar::HairColor(color).Hex()}});
    // The colour is captured by value, so each swatch sends its own number after the loop has
    // moved on.
    swatch.clicked.Connect(this, [this, color] { ChangeColorEmit(color); });
    At(FocusGO, color) = swatch.GetObject().Part("focus");
    At(drops, color) = swatch.GetObject().Part<ui::Image>("drop");
  }
}

void ItemsDetailManager::LoadStart(Item newItem, CardContext newContext) {
  item = std::move(newItem);
  context = newContext;
  WholeItem->LoadStart(item, context.ElementActivated);
  ShowButtons();
  // This also brings the card up, since ColorPanelHide ends by showing it.
  ColorPanelHide();
}

void ItemsDetailManager::ShowButtons() {
  // Every button below needs an owned item, so a shop's card shows none of them.
  const bool owned = !context.isInShop;
  const bool inInventory = owned && context.FunctionData == View::Inventory;
  const bool wearable = owned && context.offersWear && IsWearable(item.TypeClass);
  const bool hasSmithy = Service<session::MenuHub>().Menu().Offers(session::HubButton::Smithy);
  // Deleting is offered only for a piece that is not worn, dyeing only for one that is.
  DeleteBtn->Show(inInventory && !item.Worn());
  ColorBtn->Show(inInventory && item.Worn() && TakesDye(item));
  UpgradeBtn->Show(inInventory && IsEquipment(item.TypeClass) && hasSmithy);
  EquipBtn->Show(wearable && !item.Worn() && context.fitsWearer);
  // Taking off does not ask fitsWearer, so a worn piece that does not fit can still come off.
  UnEquipBtn->Show(wearable && item.Worn());
  OpenChestBtn->Show(owned && item.TypeClass == Kind::Chest);
  OpenEggBtn->Show(owned && item.TypeClass == Kind::Egg);
}

void ItemsDetailManager::SetQuantity(int quantity) {
  if (quantity == 0) return CloseEquipDetail();
  item.Quantity = quantity;
  // LoadStart takes its item by value, so the member is copied before it is assigned anew.
  LoadStart(item, context);
}

void ItemsDetailManager::CloseEquipDetail() {
  ColorPanelClose();
  CloseConfirm();
}

void ItemsDetailManager::ShowCard(bool show) {
  WholeItem->Show(show);
  covering.Emit(show);
}

void ItemsDetailManager::EquipItem() {
  if (item.Worn() || !context.fitsWearer) return;
  // Any other Bound value ends here without a signal.
  if (item.Bound == boundToOwner || item.Bound == tradable) wear.Emit(item);
}

void ItemsDetailManager::UnEquipItem() {
  if (item.Worn()) wear.Emit(item);
}

void ItemsDetailManager::UseOne(const Signal<const Item&>& use) {
  use.Emit(item);
  // The count is not lowered here: at 1 the card closes, at 3 it stays open with its number until
  // SetQuantity is called.
  if (item.Quantity <= 1) CloseEquipDetail();
}

void ItemsDetailManager::ColorPanelShow() {
  PaintDrops();
  // ItemId holds the colour that the piece is dyed in.
  FocusColor(item.ItemId);
  ShowCard(false);
  ColorPanel->Show();
}

void ItemsDetailManager::ColorPanelHide() {
  ColorPanel->Hide();
  ShowCard(true);
}

// Unlike ColorPanelHide, this leaves the card hidden too, so nothing of the two remains.
void ItemsDetailManager::ColorPanelClose() {
  ColorPanel->Hide();
  ShowCard(false);
}

void ItemsDetailManager::FocusColor(int color) {
  // A colour outside the palette matches no swatch and clears every mark.
  for (int mark = 0; mark < avatar::colorCount; ++mark) At(FocusGO, mark)->Show(mark == color);
}

// Colour 0 leaves a piece as it was drawn, which a white drop would belie.
void ItemsDetailManager::PaintDrops() {
  for (int color = 0; color < avatar::colorCount; ++color) {
    const std::string shown = avatar::DyedColor(
        GetRuntime().GetAssets(),
        {.kind = Number(item.TypeClass), .id = item.EquipmenId, .colorId = color});
    // Where the piece has no dyed colour of its own, the drop falls back to the swatch's colour.
    At(drops, color)
        ->SetPicture(fmt::format("items/card/dye?main={}",
                                 shown.empty() ? avatar::HairColor(color).Hex() : shown));
  }
}

void ItemsDetailManager::ChangeColorEmit(int color) {
  FocusColor(color);
  // Emitted while the item still bears its old colour, with the new one beside it. The card is
  // then redrawn behind the palette, so going back shows the piece in its new dye.
  dye.Emit(item, color);
  item.ItemId = color;
  WholeItem->LoadStart(item, context.ElementActivated);
}

void ItemsDetailManager::OpenConfirm() {
  ToDeleteES->LoadStart(item);
  rebateReward->LoadStart(RebateFor(Service<session::SyncedConfig>(), item));
  ConfirmDeletePanel->Show();
}

void ItemsDetailManager::DeleteEmit() {
  // Closing hides the panels but keeps the item, which the signal still needs.
  CloseEquipDetail();
  discard.Emit(item);
}

}  // namespace craterwind::items
