#include "items/widgets/quantity_picker.h"

#include <algorithm>

#include "engine/core/text.h"

namespace craterwind::items {

int StepQuantity(int current, int step, int most) {
  const int next = current + step;
  if (next > most) return 1;
  if (next < 1) return std::max(most, 1);
  return next;
}

int ChosenQuantity(std::string_view shown, int most) {
  const int typed = ParseInt(shown).value_or(0);
  return std::clamp(typed, 1, std::max(most, 1));
}

void QuantityPicker::OnCreate() {
  const auto on = [this](std::string_view button, auto action) {
    GetObject().Part<ui::Button>(button).clicked.Connect(this, action);
  };
  on("minusBtn", [this] { Step(-1); });
  on("plusBtn", [this] { Step(1); });
  on("acceptQtyBtn", [this] { Accept(); });
  on("closeQtyBtn", [this] { Close(); });
}

void QuantityPicker::Open(const Item& stack, int most) {
  // Only a picture: taps on it must not reach the stack that it shows.
  qtyItem->isClick = true;
  qtyItem->LoadStart(stack);
  maxint = curentint = most;
  qtyText->SetText(std::to_string(curentint));
  Show();
}

void QuantityPicker::Close() {
  Hide();
  qtyText->SetText("0");
}

void QuantityPicker::Step(int step) {
  curentint = StepQuantity(curentint, step, maxint);
  qtyText->SetText(std::to_string(curentint));
}

void QuantityPicker::Accept() {
  const int count = ChosenQuantity(qtyText->GetText(), maxint);
  if (count > maxint) return;
  Close();
  chosen.Emit(count);
}

}  // namespace craterwind::items
