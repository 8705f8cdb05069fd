// The grid of the bag's items, with its tabs and its count.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/scroll.h"
#include "items/model/inventory.h"
#include "items/model/shelves.h"
#include "items/widgets/equipment_slot.h"
#include "session/hub/ask_again.h"

namespace craterwind::items {

class BagList : public Behaviour {
 public:
  Signal<const Item&> clicked;
  Signal<const Item&> doubleClicked;
  // It has left the screen, whoever hid it.
  Signal<> closed;
  Signal<> askedAgain;

  void BagLoad(const Inventory& inventory);
  // Only sockets, so that nothing stale can be tapped while the bag is on its way.
  void LoadEmptySlot();
  // After a give-up on the bag: its sockets would read as an empty bag, so it offers to ask again
  // over them.
  void OfferAgain() { again->Offer(); }
  void BagLoader(BagTab ClassShower);
  // Marks the item of that bag slot; 0 marks none.
  void Select(int slotNumber);

 private:
  void OnCreate() override;
  void OnSleep() override { closed.Emit(); }
  void Redraw();
  EquipmentSlot& Cell(std::size_t index);

  Bound<ui::Scroll> bagScroll{this, "bagScroll"};
  Bound<ui::Widget> BagTransform{this, "BagTransform"};
  Bound<ui::Text> BagSlotTxt{this, "BagSlotTxt"};
  Bound<Object> FocusTap{this, "FocusTap"};
  Bound<session::AskAgain> again{this, "bagAgain"};

  // Reused from one redraw to the next, so that the list keeps its place.
  std::vector<Ref<EquipmentSlot>> cells;
  std::vector<Item> contents;
  int capacity = 0;
  BagTab ClassShow = BagTab::All;
};

}  // namespace craterwind::items
