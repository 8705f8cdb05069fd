/*
 * Looks up the map's named parts once on creation and keeps them for the referee. Ships and wave
 * portals are searched for on each call instead, and both ways of launching ships share
 * LaunchShips, differing in wave, delay and log text.
 */
#include "battle_rules/map/map_connector.h"

#include "battle_rules/map/ship_motor.h"
#include "terrain/click_and_destroy_optimized.h"

namespace craterwind::battle_rules {
namespace {

constexpr float castOffSeconds = 1;
constexpr float boardingSeconds = 2;  // a wave's crew has to drop onto the deck first

}  // namespace

void MapConnector::OnCreate() {
  Object& map = GetObject();
  BeamMiddle = map.FindId("BeamMiddle");
  TagCollider = map.FindId("TagCollider");
  WinPortal = map.FindId("WinPortal");
  // Only the first digger found is used; without one, destroyer stays empty.
  const auto diggers = map.FindAllBelow<terrain::ClickAndDestroyOptimized>();
  if (!diggers.empty()) destroyer = diggers.front();
}

void MapConnector::SetSails() const {
  for (ShipMotor* ship : GetObject().FindAllBelow<ShipMotor>()) ship->SetSail();
}

void MapConnector::ShipGo() const {
  LaunchShips(ShipMotor::withPlay, castOffSeconds, " ShipGo GO ");
}

void MapConnector::ShipGoNavy(int wave) const {
  LaunchShips(wave, boardingSeconds, "ShipGoNavy On");
}

void MapConnector::LaunchShips(int wave, float seconds, std::string_view notice) const {
  for (ShipMotor* ship : GetObject().FindAllBelow<ShipMotor>()) {
    // A ship matches one wave exactly, so the default launch of -1 answers neither the first
    // round's 0 nor a positive wave.
    if (!ship->SetsOutWith(wave)) continue;
    Log().Info("{}", notice);
    ship->LaunchIn(seconds);
  }
}

Ref<Object> MapConnector::WavePortal(int wave) const {
  // Wave 2 looks for the id "WavePortal2".
  return GetObject().FindId(fmt::format("WavePortal{}", wave));
}

}  // namespace craterwind::battle_rules
