/*
 * Sets angles and mirrorings on each frame or from a routine, to keep a panel readable, a body
 * upright, or a picture pointed the right way.
 */
#include "battle_client/props/turners.h"

#include "engine/physics/body.h"

namespace craterwind::battle_client {
namespace {

constexpr float pictureTurn = 90;

}  // namespace

void FlipManager::OnFrame() {
  const Object& own = GetObject();
  if (own.scale.x == 0) return;
  // Taking the parent's sign makes the two mirrorings cancel out.
  PanelName->scale.x = std::copysign(PanelName->scale.x, own.scale.x);
  const float tilt = NormalAngle(own.angle);
  // Under a mirrored parent a child's turn is seen reversed, so a tilt of 30 is undone by 30 there
  // and by -30 otherwise.
  if (tilt != 0) PanelName->angle = own.scale.x < 0 ? tilt : -tilt;
}

Routine RotationManager::Spin() {
  constexpr int step = 18;
  // The angle runs from 18 to 360 and then to 18 again, twenty steps to a turn.
  for (int angle = step;; angle = angle % 360 + step) {
    GetObject().angle = static_cast<float>(angle);
    co_await Seconds(0.05f);
  }
}

void LimitRotation::OnFrame() {
  constexpr float mostTilt = 0.89f;  // the sine of half the angle: about 126 degrees
  Object& body = GetObject();
  // Halving the angle makes 200 and -160 give the same size of sine, so it need not be normalised
  // first.
  if (std::abs(std::sin(Radians(body.angle) / 2)) <= mostTilt) return;
  body.SetWorldPosition(body.WorldPosition() + Vec2{0, 1});
  body.angle = 0;
}

void rotateArrow::OnFrame() {
  const auto* body = GetObject().Find<Body>();
  // A body almost at rest has no clear direction, so the last angle stays.
  if (body == nullptr || body->Velocity().Length() < 1e-5f) return;
  // A mirrored picture points along its negative x axis.
  const Vec2 nose = GetObject().scale.x < 0 ? -body->Velocity() : body->Velocity();
  GetObject().SetWorldAngle(nose.Angle());
}

void AIManager::SetBarrelRotation(float degrees) { barrelTransform->angle = degrees + pictureTurn; }

void AIManager::SetTankRotation(float degrees) {
  turn = Start(Turn(tankTransform->angle, degrees + pictureTurn));
}

// The frame that reaches the end sets no angle, so the tank stops just short.
Routine AIManager::Turn(float from, float to) {
  constexpr float length = 0.1f;
  const float around = NormalAngle(to - from);
  // From 10 to 350 around is 340, which becomes a turn of -20.
  const float way = around > 180 ? around - 360 : around;
  for (float elapsed = FrameSeconds(); elapsed < length && tankTransform;
       elapsed += FrameSeconds()) {
    tankTransform->angle = from + way * (elapsed / length);
    co_await NextFrame();
  }
}

}  // namespace craterwind::battle_client
