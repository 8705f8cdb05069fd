/*
 * Moves a camera after an object and lets the pointer drag it away. CameraControllerRT holds the
 * target, and CameraDragRT, on the same object, works through it. When a drag begins it clears
 * that target, keeping it in RecentObject, and then moves the camera itself within the LimitMap.
 */
#include "battle_client/camera/follow_cameras.h"

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {

void CameraControllerRT::Read(Attributes& xml) {
  FollowingCamera::Read(xml);
  gap = {xml.Get("xgap", 6.0f), -xml.Get("ygap", 2.0f)};
  xml.Read("PlayerMenu", PlayerMenu);
}

void CameraControllerRT::OnStart() {
  if (!MenuControl) return;
  targetToFollow =
      GetRuntime().GetWorld().FindIf([this](Object& object) { return object.Id() == PlayerMenu; });
}

void CameraControllerRT::OnFrame() {
  Zoom();
  FollowingCamera::OnFrame();
}

void CameraControllerRT::StartGap(int side, Object& followObj) {
  targetToFollow = followObj;
  if (side == 2) gap.x = -gap.x;
}

void CameraDragRT::OnStart() {
  RecentObject = GetObject().Get<CameraControllerRT>().targetToFollow;
}

void CameraDragRT::OnLateFrame() {
  const auto& input = Service<Input>();
  const auto& limitMap = GetObject().Get<LimitMap>();
  if (!input.PointerHeld()) Drag = false;
  if (!input.PointerHeld() || limitMap.DragCancel) return;

  const Vec2 pointer = GetObject().Get<Camera>().WindowToWorld(input.Pointer());
  if (!std::exchange(Drag, true)) {
    Origin = pointer;
    Ref<Object>& followed = GetObject().Get<CameraControllerRT>().targetToFollow;
    // A later drag finds no target, and must not overwrite the remembered one with null.
    if (followed) RecentObject = std::exchange(followed, nullptr);
  }
  Vec2& position = GetObject().position;
  // Keeps the grabbed point under the pointer: grabbed at x 5 with the pointer now at 3, the
  // camera moves by +2.
  position = limitMap.Clamp(position + Origin - pointer);
}

}  // namespace craterwind::battle_client
