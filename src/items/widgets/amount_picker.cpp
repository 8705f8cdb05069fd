/*
 * Holds the chosen amount, redraws it after each step and then tells listeners. Reset emits
 * nothing, so its caller must refresh whatever depends on the amount.
 */
#include "items/widgets/amount_picker.h"

#include <algorithm>

namespace craterwind::items {

void AmountPicker::OnCreate() {
  minusBtn->clicked.Connect(this, &AmountPicker::MinusFood);
  plusBtn->clicked.Connect(this, &AmountPicker::AddFood);
}

void AmountPicker::Reset(int newMost) {
  most = std::max(newMost, 0);
  amount = most;
  amountTxt->SetText(std::to_string(amount));
  minusBtn->SetInteractable(most > 1);
  plusBtn->SetInteractable(most > 1);
}

void AmountPicker::Step(int by) {
  if (most < 1) return;
  amount += by;
  // With a most of 5, a step up from 5 gives 1.
  if (amount > most) amount = 1;
  if (amount < 1) amount = most;
  amountTxt->SetText(std::to_string(amount));
  changed.Emit(amount);
}

}  // namespace craterwind::items
