/*
 * Moves a launched ship back and forth by changing its x each tick. Until the delay from LaunchIn
 * has passed, myMove keeps it still and its ground speed zero.
 */
#include "battle_rules/map/ship_motor.h"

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

void ShipMotor::LaunchIn(float seconds) {
  After(seconds, [this] { myMove = true; });
}

void ShipMotor::OnTick() {
  if (!myMove) return;
  CheckInput();
  Movement();
}

void ShipMotor::CheckInput() {
  const float x = GetObject().position.x;
  // The direction is set rather than flipped, so a ship still beyond the limit on the next tick
  // keeps heading back. It turns only after passing the limit and so overshoots by up to one step.
  if (x > maxMove) direction = -1;
  if (x < minMove) direction = 1;
}

void ShipMotor::Movement() const {
  GetObject().position.x += GroundSpeed() * net::NetworkManager::tickSeconds;
}

}  // namespace craterwind::battle_rules
