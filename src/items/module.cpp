#include "items/module.h"

#include "engine/scene/world.h"
#include "items/inventory/equipment_manager.h"
#include "items/smithy/smithy.h"

namespace craterwind::items {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<EquipmentSlot, RebateReward, ItemSheet, ItemsDetailManager, BagList,
               CharacterProfile, RewardPopup, EquipmentManager, QuantityPicker, Smithy>();
  runtime.Service<session::MenuHub>().AddScreen("items/inventory/screen");
  runtime.Service<session::MenuHub>().AddScreen("items/smithy/screen");
}

}  // namespace craterwind::items
