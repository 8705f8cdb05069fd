#include "items/widgets/quantity_picker.h"

namespace craterwind::items {

void QuantityPicker::OnCreate() {
  GetObject().Part<ui::Button>("acceptQtyBtn").clicked.Connect(this, &QuantityPicker::Accept);
  GetObject().Part<ui::Button>("closeQtyBtn").clicked.Connect(this, &QuantityPicker::Close);
}

void QuantityPicker::Open(const Item& stack, int most) {
  // Only a picture: taps on it must not reach the stack that it shows.
  qtyItem->isClick = true;
  qtyItem->LoadStart(stack);
  qtyAmount->Reset(most);
  Show();
}

void QuantityPicker::Accept() {
  const int count = qtyAmount->Value();
  if (count < 1) return;
  Close();
  chosen.Emit(count);
}

}  // namespace craterwind::items
