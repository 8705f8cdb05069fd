// Shows what came out of a chest or an egg.
#pragma once

#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

class RewardPopup : public Behaviour {
 public:
  void ChestDisplayReward(const Item& reward);
  void ShowHatched(int mountId);
  void CloseChest() { Hide(); }

 private:
  void OnCreate() override;
  void Open(std::string title, std::string_view name);

  Bound<EquipmentSlot> equipmentReward{this, "equipmentReward"};
  Bound<ui::Text> rewardTitle{this, "rewardTitle"};
  Bound<ui::Text> rewardName{this, "rewardName"};
  Bound<ui::Button> closeChestBtn{this, "closeChestBtn"};
};

}  // namespace craterwind::items
