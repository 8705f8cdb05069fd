#include "battle_rules/map/ship_motor.h"

#include "battle_rules/map/map_connector.h"
#include "engine/scene/element.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_rules {

void ShipMotor::Read(Attributes& xml) {
  xml.Read("minMove", minMove);
  xml.Read("maxMove", maxMove);
  xml.Read("landSpeed", landSpeed);
  xml.Read("direction", direction);
  xml.Read("launch", launch);
}

void ShipMotor::Launch(int occasion) {
  if (occasion != launch) return;
  // A wave's crew has to drop onto the deck first.
  After(occasion == MapConnector::withPlay ? 1 : 2, [this] {
    Log().Info(" ShipGo GO {}", GetObject().name);
    myMove = true;
  });
}

void ShipMotor::OnTick() {
  if (!myMove) return;
  float& x = GetObject().position.x;
  if (x > maxMove) direction = -1;
  if (x < minMove) direction = 1;
  x += GroundSpeed() * net::NetworkManager::tickSeconds;
}

}  // namespace craterwind::battle_rules
