// The line of the delete confirmation that shows what comes back.
#pragma once

#include "items/model/rebate.h"
#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

class RebateReward : public Behaviour {
 public:
  void LoadStart(const Rebate& rebate);

 private:
  Bound<EquipmentSlot> iconData{this, "iconData"};
  Bound<Object> GoldPanel{this, "GoldPanel"};
  Bound<ui::Text> goldTxt{this, "goldTxt"};
};

}  // namespace craterwind::items
