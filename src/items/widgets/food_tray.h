// The feeding panel that the mount and pet screens share: the food in the bag, how much of it,
// what it costs and what it gives. It only reports the choice; its owner sends it.
#pragma once

#include <array>
#include <vector>

#include "items/widgets/amount_picker.h"
#include "items/widgets/equipment_slot.h"
#include "items/widgets/price_tag.h"

namespace craterwind::items {

class FoodTray : public Behaviour {
 public:
  // The food fed costs coins, by food id.
  using Costs = std::array<int, 6>;

  // The chosen stack and how many of it.
  Signal<const Item&, int> feed;
  // On opening and closing, for the owner's own feed button.
  Signal<bool> opened;

  // Replaces the list; forgets the choice.
  void Load(std::vector<Item> food, const Costs& costs);
  void OpenFood();
  void CloseFood();
  // Forgets the choice and closes.
  void ClearFood();
  bool IsOpen() const { return GetObject().Shown(); }
  // Whether the one shown can eat; the feed button waits for a choice too.
  void SetCanFeed(bool can);
  // After a refusal for want of coins: the same meal may be tried again.
  void FundsError() { FeedBtnEmit->SetInteractable(canFeed && chosen.Occupied()); }

 private:
  void OnCreate() override;
  void Choose(EquipmentSlot& slot);
  void LoadDetailFood();
  void LoadExp();
  void FeedEmit();

  Bound<ui::Widget> ContentData{this, "ContentData"};
  Bound<Object> noFoodTxt{this, "noFoodTxt"};
  // The side that shows the chosen meal, hidden with nothing to choose.
  Bound<Object> foodSide{this, "foodSide"};
  Bound<Object> foodDetail{this, "foodDetail"};
  Bound<Object> foodHint{this, "foodHint"};
  Bound<EquipmentSlot> EquipmentNoview{this, "EquipmentNoview"};
  Bound<ui::Text> foodNameTxt{this, "foodNameTxt"};
  Bound<ui::Text> ExpData{this, "ExpData"};
  Bound<AmountPicker> amount{this, "amount"};
  Bound<PriceTag> FoodCost{this, "FoodCost"};
  Bound<ui::Button> FeedBtnEmit{this, "FeedBtnEmit"};

  std::vector<Ref<EquipmentSlot>> slots;
  Costs costs{};
  Item chosen;
  bool canFeed = false;
};

}  // namespace craterwind::items
