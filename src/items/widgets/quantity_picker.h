// A dialog that asks how many of a stack to use, with an AmountPicker.
//
//   <Include template="items/quantity_picker" id="EnergyQty" title="How many stones?"/>
//   picker->chosen.Connect(this, [this](int count) { ... });
//   picker->Open(stack, stack.Quantity);
#pragma once

#include "items/widgets/amount_picker.h"
#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

class QuantityPicker : public Behaviour {
 public:
  // Accepted, with a count from 1 to the most that was offered.
  Signal<int> chosen;

  void Open(const Item& stack, int most);
  void Close() { Hide(); }

 private:
  void OnCreate() override;
  void Accept();

  Bound<EquipmentSlot> qtyItem{this, "qtyItem"};
  Bound<AmountPicker> qtyAmount{this, "qtyAmount"};
};

}  // namespace craterwind::items
