/*
 * Lists food as slots, keeps a copy of the tapped item and works out the price and the experience
 * for the amount picked. A tap leads through Choose and LoadDetailFood to LoadExp, which a step of
 * the amount or a change of canFeed also reaches. Feeding emits the copy with the amount and
 * leaves the button disabled until a refresh such as SetCanFeed, FundsError or a new choice.
 */
#include "items/widgets/food_tray.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "items/model/item_texts.h"

namespace craterwind::items {

void FoodTray::OnCreate() {
  GetObject().Part<ui::Button>("closeFoodBtn").clicked.Connect(this, &FoodTray::CloseFood);
  FeedBtnEmit->clicked.Connect(this, &FoodTray::FeedEmit);
  amount->changed.Connect(this, [this](int) { LoadExp(); });
}

void FoodTray::Load(std::vector<Item> food, const Costs& newCosts) {
  costs = newCosts;
  chosen = {};
  for (const Ref<EquipmentSlot>& slot : slots) {
    if (slot) slot->GetObject().Destroy();
  }
  slots.clear();
  for (Item& item : food) {
    auto& slot = ContentData->Append<EquipmentSlot>("items/slot", {{"size", "76"}});
    slot.LoadStart(std::move(item));
    slot.clicked.Connect(this, [this, &slot] { Choose(slot); });
    // The slot emits only one of its two signals for a burst of taps, so both must choose.
    slot.doubleClicked.Connect(this, [this, &slot] { Choose(slot); });
    slots.emplace_back(slot);
  }
  noFoodTxt->Show(slots.empty());
  foodSide->Show(!slots.empty());
  LoadDetailFood();
}

void FoodTray::Choose(EquipmentSlot& slot) {
  for (const Ref<EquipmentSlot>& other : slots) {
    if (other) other->Select(other.Get() == &slot);
  }
  chosen = slot.GetItem();
  LoadDetailFood();
}

void FoodTray::LoadDetailFood() {
  foodDetail->Show(chosen.Occupied());
  foodHint->Show(!chosen.Occupied() && !slots.empty());
  if (!chosen.Occupied()) return;
  EquipmentNoview->LoadStart(chosen);
  foodNameTxt->SetText(std::string(ItemName(chosen)));
  amount->Reset(chosen.Quantity);
  FeedBtnEmit->SetInteractable(canFeed);
  LoadExp();
}

void FoodTray::LoadExp() {
  const int eaten = amount->Value();
  // An id outside the cost table has no price, and so cannot be fed here.
  const int each = AtOr(costs, chosen.EquipmenId, -1);
  // At 200 each, 3 pieces cost 600 coins. Without a price the currency is -1, which blanks the
  // tag.
  FoodCost->Set(std::int64_t{std::max(each, 0)} * eaten, each < 0 ? -1 : coins);
  // Rounded down after multiplying: 2.5 each gives 7 for three pieces, not 6.
  const double gain = std::floor(static_cast<double>(chosen.FunctionPer) * eaten);
  ExpData->SetText(fmt::format("+{} Exp", Grouped(static_cast<std::int64_t>(gain))));
  FeedBtnEmit->SetInteractable(canFeed && each >= 0);
}

void FoodTray::SetCanFeed(bool can) {
  canFeed = can;
  if (chosen.Occupied()) LoadExp();
}

void FoodTray::FeedEmit() {
  if (!canFeed || !chosen.Occupied() || amount->Value() < 1) return;
  // Disabled before the signal, so that a handler which refuses at once can enable it again.
  FeedBtnEmit->SetInteractable(false);
  feed.Emit(chosen, amount->Value());
}

void FoodTray::OpenFood() {
  Show();
  opened.Emit(true);
}

void FoodTray::CloseFood() {
  Hide();
  opened.Emit(false);
}

void FoodTray::ClearFood() {
  for (const Ref<EquipmentSlot>& slot : slots) {
    if (slot) slot->Select(false);
  }
  chosen = {};
  LoadDetailFood();
  CloseFood();
}

}  // namespace craterwind::items
