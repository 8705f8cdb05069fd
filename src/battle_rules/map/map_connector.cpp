#include "battle_rules/map/map_connector.h"

#include "battle_rules/map/ship_motor.h"
#include "terrain/click_and_destroy_optimized.h"

namespace craterwind::battle_rules {

void MapConnector::OnCreate() {
  Object& map = GetObject();
  BeamMiddle = map.FindId("BeamMiddle");
  TagCollider = map.FindId("TagCollider");
  WinPortal = map.FindId("WinPortal");
  const auto diggers = map.FindAllBelow<terrain::ClickAndDestroyOptimized>();
  if (!diggers.empty()) destroyer = diggers.front();
}

void MapConnector::SetSails() const {
  for (ShipMotor* ship : GetObject().FindAllBelow<ShipMotor>()) ship->SetSail();
}

void MapConnector::LaunchShips(int occasion) const {
  for (ShipMotor* ship : GetObject().FindAllBelow<ShipMotor>()) ship->Launch(occasion);
}

Ref<Object> MapConnector::WavePortal(int wave) const {
  return GetObject().FindId(fmt::format("WavePortal{}", wave));
}

}  // namespace craterwind::battle_rules
