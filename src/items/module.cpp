#include "items/module.h"

#include "engine/scene/world.h"
#include "items/inventory/equipment_manager.h"

namespace craterwind::items {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<EquipmentSlot>("EquipmentSlot");
  world.Define<RebateReward>("RebateReward");
  world.Define<ItemSheet>("ItemSheet");
  world.Define<ItemsDetailManager>("ItemsDetailManager");
  world.Define<BagList>("BagList");
  world.Define<CharacterProfile>("CharacterProfile");
  world.Define<RewardPopup>("RewardPopup");
  world.Define<EquipmentManager>("EquipmentManager");
  runtime.Service<session::MenuHub>().AddScreen("items/inventory/screen");
}

}  // namespace craterwind::items
