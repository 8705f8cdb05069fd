// How many to use of what one has: a number between 1 and a most, which wraps at both ends.
//
//   <Include template="items/amount" id="amount"/>
//   amount->Reset(food.Quantity);
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace craterwind::items {

class AmountPicker : public Behaviour {
 public:
  // After each step, with the new amount.
  Signal<int> changed;

  // Starts at the most, as one mostly uses it all; 0 for none.
  void Reset(int most);
  int Value() const { return amount; }
  int Most() const { return most; }

  void AddFood() { Step(1); }
  void MinusFood() { Step(-1); }

 private:
  void OnCreate() override;
  void Step(int by);

  Bound<ui::Text> amountTxt{this, "amountTxt"};
  Bound<ui::Button> minusBtn{this, "minusBtn"};
  Bound<ui::Button> plusBtn{this, "plusBtn"};

  int amount = 0;
  int most = 0;
};

}  // namespace craterwind::items
