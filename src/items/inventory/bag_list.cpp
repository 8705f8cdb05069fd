/*
 * Draws the bag from its own copy of the contents and capacity, so a change of tab needs no new
 * bag. Loads and tab changes both end in Redraw, which fills cells from the front and hides the
 * rest.
 */
#include "items/inventory/bag_list.h"

namespace craterwind::items {

void BagList::OnCreate() {
  for (int tab = 0; ui::Toggle * toggle : FocusTap->FindAllBelow<ui::Toggle>()) {
    toggle->changed.Connect(this, [this, tab](bool) { BagLoader(static_cast<BagTab>(tab)); });
    ++tab;
  }
  again->asked.Connect(this, [this] { askedAgain.Emit(); });
}

void BagList::BagLoad(const Inventory& inventory) {
  again->Hide();
  contents = inventory.Contents();
  capacity = inventory.BagSlot;
  Redraw();
}

void BagList::LoadEmptySlot() {
  again->Hide();
  contents.clear();
  Redraw();
  // Redraw has just written a count of 0 here, which would read as an empty bag.
  BagSlotTxt->SetText("");
}

void BagList::BagLoader(BagTab ClassShower) {
  ClassShow = ClassShower;
  for (int tab = 0; ui::Toggle * toggle : FocusTap->FindAllBelow<ui::Toggle>()) {
    // Set silently, because a changed signal would lead back into BagLoader.
    toggle->SetSilently(static_cast<BagTab>(tab++) == ClassShow);
  }
  bagScroll->ScrollToStart();
  Select(0);
  Redraw();
}

void BagList::Select(int slotNumber) {
  for (const auto& cell : cells) cell->Select(slotNumber > 0 && cell->GetItem().Numb == slotNumber);
}

void BagList::Redraw() {
  std::size_t used = 0;
  for (const Item& item : contents) {
    if (ShelfOf(item, View::Inventory, ClassShow) == Shelf::Bag) Cell(used++).LoadStart(item);
  }
  // Every tab shows as many empty sockets as the whole bag has.
  for (auto slot = std::ssize(contents); slot < capacity; ++slot) Cell(used++).LoadEmpty();
  // With 30 items in 50 places and 8 of them under this tab, 8 items and 20 sockets take 28 cells.
  for (std::size_t index = 0; index < cells.size(); ++index) cells[index]->Show(index < used);
  BagSlotTxt->SetText(fmt::format("{} / {}", contents.size(), capacity));
}

EquipmentSlot& BagList::Cell(std::size_t index) {
  if (index < cells.size()) return *cells[index];
  auto& cell = BagTransform->Append<EquipmentSlot>("items/slot", {{"size", "71"}});
  // Reads the item at the click, since a reused cell may hold another by then.
  cell.clicked.Connect(this, [this, &cell] { clicked.Emit(cell.GetItem()); });
  cell.doubleClicked.Connect(this, [this, &cell] { doubleClicked.Emit(cell.GetItem()); });
  cells.emplace_back(cell);
  return cell;
}

}  // namespace craterwind::items
