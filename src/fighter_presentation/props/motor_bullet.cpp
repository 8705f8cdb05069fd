/*
 * Pushes a body sideways on its owner's client and on the battle server, tick by tick. The owner's
 * client first takes over the last state it received, then sends its input and applies it; the
 * server applies the input that reached it. After the tick the server sends the owner its
 * position, angle and velocities.
 */
#include "fighter_presentation/props/motor_bullet.h"

#include <algorithm>
#include <utility>

#include "engine/physics/body.h"
#include "engine/scene/element.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::fighter_presentation {

void MotorBullet::Read(Attributes& xml) { xml.Read("acceleration", acceleration); }

void MotorBullet::OnCreate() {
  port.On<MoveData>([this](const MoveData& move) { input = move; });
  // A newer correction replaces one that no tick has used yet.
  port.On<ReconcileData>([this](const ReconcileData& truth) { correction = truth; });
}

// No control steers a bullet, so its owner's input is always zero and leaves nothing to replay.
void MotorBullet::OnTick() {
  if (IsClient()) {
    if (!IsOwner()) return;
    if (const auto truth = std::exchange(correction, std::nullopt)) Reconcile(*truth);
    // Must come before the exchange below, which empties the input.
    port.Send(input);
  }
  // A Horizontal of 3 counts as 1, and with an acceleration of 10 gives a force of 10 times
  // tickSeconds.
  const float push = std::clamp(std::exchange(input, {}).Horizontal, -1.0f, 1.0f);
  GetObject().Get<Body>().AddForce({push * acceleration * net::NetworkManager::tickSeconds, 0});
}

void MotorBullet::OnPostTick() {
  if (!IsServer() || !Owner()) return;
  const Object& object = GetObject();
  const Body& body = object.Get<Body>();
  port.SendToOwner(ReconcileData{.Position = {object.position.x, object.position.y},
                                 .Rotation = object.angle,
                                 .Velocity = {body.Velocity().x, body.Velocity().y},
                                 .AngularVelocity = body.AngularVelocity()});
}

void MotorBullet::Reconcile(const ReconcileData& truth) {
  Object& object = GetObject();
  object.position = {truth.Position.x, truth.Position.y};
  object.angle = truth.Rotation;
  auto& body = object.Get<Body>();
  body.SetVelocity({truth.Velocity.x, truth.Velocity.y});
  body.SetAngularVelocity(truth.AngularVelocity);
}

}  // namespace craterwind::fighter_presentation
