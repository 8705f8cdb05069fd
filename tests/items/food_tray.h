// A step that the stable's, the pet corner's and the inventory's journeys share.
#pragma once

#include "items/widgets/equipment_slot.h"
#include "tests/support/journey.h"

namespace craterwind::test {

// Taps the first meal of the open food tray, and gives its amount picker time to show.
inline void TapFirstMeal(Client& player) {
  player.Tap(player.Find("FoodPnl/ContentData")
                 .GetObject()
                 .FindAllBelow<items::EquipmentSlot>()
                 .at(0)
                 ->GetObject()
                 .Get<ui::Widget>());
  player.Wait(0.4f);
}

}  // namespace craterwind::test
