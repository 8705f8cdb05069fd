// A dialog that asks how many of a stack to use: minus and plus wrap around at either end.
//
//   <Include template="items/quantity_picker" id="EnergyQty" title="How many stones?"/>
//   picker->chosen.Connect(this, [this](int count) { ... });
//   picker->Open(stack, stack.Quantity);
#pragma once

#include <string_view>

#include "engine/ui/button.h"
#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

// Past either end the count wraps to the other.
int StepQuantity(int current, int step, int most);
// What the shown count means: empty or 0 is 1, more than the stack is the stack.
int ChosenQuantity(std::string_view shown, int most);

class QuantityPicker : public Behaviour {
 public:
  // Accepted, with a count from 1 to the most that was offered.
  Signal<int> chosen;

  void Open(const Item& stack, int most);
  void Close();

 private:
  void OnCreate() override;
  void Step(int step);
  void Accept();

  Bound<EquipmentSlot> qtyItem{this, "qtyItem"};
  Bound<ui::Text> qtyText{this, "qtyText"};

  int maxint = 0;
  int curentint = 0;
};

}  // namespace craterwind::items
