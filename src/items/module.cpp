#include "items/module.h"

#include "engine/scene/world.h"
#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<EquipmentSlot>("EquipmentSlot");
}

}  // namespace craterwind::items
