#include "battle_protocol/predicted_bullet_2d.h"

#include "engine/physics/body.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_protocol {
namespace {

constexpr float flightSeconds = 0.65f;  // as a float a little less, which makes 19 ticks
constexpr float lifeSeconds = 3;

int FlightTicks() {
  return static_cast<int>(std::lrint(double{flightSeconds} * net::NetworkManager::ticksPerSecond));
}

}  // namespace

void PredictedBullet2D::SetStartingForce(Point value) {
  port.Edit().startingForce = value;
  SetVelocity(value);
}

void PredictedBullet2D::SetVelocity(Point value) {
  GetObject().Get<Body>().SetVelocity({value.x, value.y});
}

void PredictedBullet2D::OnStartServer() {
  ticksLeft = FlightTicks();
  After(lifeSeconds, [this] { GetObject().Destroy(); });
}

void PredictedBullet2D::OnStartClient() {
  // A spawn is handled in the tick that brings it, which counts as one; an onlooker skips one more.
  constexpr int onlookerLag = 2;
  ticksLeft = FlightTicks() - (IsOwner() ? 0 : onlookerLag);
  OnValuesChanged();
}

void PredictedBullet2D::OnTick() {
  if (ticksLeft == 0 || --ticksLeft > 0) return;
  auto& body = GetObject().Get<Body>();
  body.SetType(BodyType::Kinematic);
  body.SetVelocity({});
}

}  // namespace craterwind::battle_protocol
