/*
 * Registers the item widgets with the world, provides the shop's cache, and adds the five item
 * screens to the menu hub.
 */
#include "items/module.h"

#include "engine/scene/world.h"
#include "items/inventory/equipment_manager.h"
#include "items/pets/pet_manager.h"
#include "items/shop/shop_manager.h"
#include "items/smithy/smithy.h"
#include "items/stable/mount_manager.h"

namespace craterwind::items {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world
      .Define<EquipmentSlot, RebateReward, ItemSheet, ItemsDetailManager, BagList, CharacterProfile,
              RewardPopup, EquipmentManager, PriceTag, AmountPicker, FoodTray, MountManager,
              ShopListManager, ShopManager, PetSlot, PetManager, QuantityPicker, Smithy>();
  runtime.Provide<ShopCache>();
  // The hub is looked up here and not provided, which is why the session has to be installed
  // first; the shop cache above is this module's own.
  auto& hub = runtime.Service<session::MenuHub>();
  hub.AddScreen("items/inventory/screen");
  hub.AddScreen("items/shop/screen");
  hub.AddScreen("items/stable/screen");
  hub.AddScreen("items/pets/screen");
  hub.AddScreen("items/smithy/screen");
}

}  // namespace craterwind::items
