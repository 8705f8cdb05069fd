/*
 * Moves objects a little on every frame, by elapsed time, by the player's input or by the main
 * camera's travel.
 */
#include "battle_client/props/movers.h"

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/scene/element.h"

namespace craterwind::battle_client {

void Projectile::OnFrame() { GetObject().position += Direction * (Speed * 10 * FrameSeconds()); }

void Lerptest::Read(Attributes& xml) { xml.Read("speed", speed); }

void Lerptest::OnCreate() {
  startTime = GetRuntime().Now();
  // The length is measured once, while the ends are read anew on each frame, so the share covered
  // grows evenly even if they move. With a length of 10 and a speed of 2 it is half way after 2.5
  // seconds.
  journeyLength = Distance(startMarker->WorldPosition(), endMarker->WorldPosition());
}

void Lerptest::OnFrame() {
  const float covered = static_cast<float>(GetRuntime().Now() - startTime) * speed;
  GetObject().SetWorldPosition(
      Lerp(startMarker->WorldPosition(), endMarker->WorldPosition(), covered / journeyLength));
}

void CarControl::OnFrame() {
  constexpr float motorSpeed = -1500;  // degrees a second
  const auto& input = Service<Input>();
  const bool driving = input.Held("Space");
  // The frame that lets Space go still passes, to freeze the wheels and stop their spin. Later
  // frames leave them alone.
  if (!driving && !input.Released("Space")) return;
  for (Body* wheel : {&*wrb1, &*wrb2}) {
    wheel->FreezeX(!driving);
    wheel->FreezeRotation(!driving);
    wheel->SetAngularVelocity(driving ? motorSpeed : 0);
  }
}

void CameraMovement::Read(Attributes& xml) { xml.Read("Speed", Speed); }

void CameraMovement::OnFrame() {
  const auto& input = Service<Input>();
  // Dividing by the length makes a diagonal no faster than a straight move, and the test keeps a
  // zero length out of the division.
  if (const Vec2 axes = input.Axes(); axes != Vec2{}) {
    GetObject().position += axes / axes.Length() * (Speed * FrameSeconds());
  }
  float& size = Camera::Main(GetRuntime())->size;
  size = std::max(size - input.Wheel(), 1.0f);
}

void ScrollBackground::Read(Attributes& xml) {
  xml.Read("Parallax", Parallax);
  xml.Read("Scrolling", Scrolling);
  xml.Read("backgroundsize", backgroundsize);
  xml.Read("paralaxSpeed", paralaxSpeed);
  xml.Read("viewZone", viewZone);
}

void ScrollBackground::OnStart() {
  lastCameraX = CameraX();
  // OnFrame takes the front for the leftmost layer and the back for the rightmost, so the children
  // must be listed from left to right.
  layers.assign(GetObject().Children().begin(), GetObject().Children().end());
}

void ScrollBackground::OnFrame() {
  const float cameraX = CameraX();
  const float moved = cameraX - std::exchange(lastCameraX, cameraX);
  // This shift carries the children along, so it comes before their world positions are tested.
  if (Parallax) GetObject().position.x += moved * paralaxSpeed;
  if (!Scrolling || layers.empty()) return;

  if (const float left = layers.front()->WorldPosition().x; cameraX < left + viewZone) {
    std::ranges::rotate(layers, layers.end() - 1);
    layers.front()->SetWorldPosition({left - backgroundsize, 0});
  }
  // With layers at -20, 0 and 20, a backgroundsize of 20 and a viewZone of 15, a camera past 5
  // sends the layer at -20 to 40.
  if (const float right = layers.back()->WorldPosition().x; cameraX > right - viewZone) {
    std::ranges::rotate(layers, layers.begin() + 1);
    layers.back()->SetWorldPosition({right + backgroundsize, 0});
  }
}

float ScrollBackground::CameraX() const {
  return Camera::Main(GetRuntime())->GetObject().WorldPosition().x;
}

}  // namespace craterwind::battle_client
