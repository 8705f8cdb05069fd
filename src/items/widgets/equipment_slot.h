// The framed picture of one item, wherever an item is shown. It draws and reports taps; what a tap
// means is up to its owner.
//
//   <Include template="items/slot" id="prize" size="72" isClick="true"/>
//   prize->LoadStart(items::CatalogueItem(config, items::Kind::Chest, 1, 3));
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "items/model/item.h"

namespace craterwind::items {

class EquipmentSlot : public Behaviour {
 public:
  // Seconds in which a second tap makes a double one; a single tap acts that late.
  static constexpr float clickTimer = 0.2f;

  bool isClick = false;  // ignores taps
  // Neither comes from an empty slot or a mount.
  Signal<> clicked;
  Signal<> doubleClicked;

  void LoadStart(Item newItem);
  void LoadMount(int mountId, int level);
  // An empty socket, with a hint of what belongs in it.
  void LoadEmpty();
  const Item& GetItem() const { return item; }
  std::string IconName() const { return IconPos->PictureName(); }

  // Changes only what this slot shows, while a tray borrows from its stack.
  void AddsItems(int count);
  void AddItems() { AddsItems(1); }
  void MinusItems(int count) { AddsItems(-count); }
  void Select(bool selected) { SelectObj->Show(selected); }
  // Marks a piece that is worn, where a list mixes worn pieces with those in the bag.
  void ShowWorn(bool worn) { WornObj->Show(worn); }

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  void Draw(const std::string& icon, int tier);
  void buttonListner();
  Routine CountClicks();
  void ClickClip() const;
  void DClickClip() const;

  Bound<Object> filled{this, "filled"};
  Bound<Object> socket{this, "socket"};
  Bound<Object> SelectObj{this, "SelectObj"};
  Bound<Object> BoundObj{this, "BoundObj"};
  Bound<Object> UnBoundObj{this, "UnBoundObj"};
  Bound<Object> WornObj{this, "WornObj"};
  Bound<ui::Image> QualityPos{this, "qualityFrame"};
  Bound<ui::Image> IconPos{this, "IconPos"};
  Bound<ui::Image> ElementTrans{this, "ElementTrans"};
  Bound<ui::Text> TierText{this, "TierText"};
  Bound<ui::Text> QTYText{this, "QTYText"};
  Bound<ui::Text> EvoText{this, "EvoText"};

  Item item;
  int counter = 0;  // taps in this window
};

}  // namespace craterwind::items
