#include "socket_modes/turn/camera_controller.h"

#include <algorithm>

#include "engine/draw/camera.h"
#include "engine/scene/element.h"

namespace craterwind::socket_modes {
namespace {

// How far inside the window's edge a fighter beyond the map's bounds is kept.
constexpr float keptInView = 2;

}  // namespace

void CameraController::Read(Attributes& xml) {
  FollowingCamera::Read(xml);
  xml.Read("adjustycam", adjustycam);
  gap = {0, adjustycam};
  belowTarget = {};
}

void CameraController::TakeBounds(const fighter_presentation::LimitMap& bounds) {
  if (!limitMap) return;
  limitMap->MaxMapX = bounds.MaxMapX;
  limitMap->MaxMapYUp = bounds.MaxMapYUp;
  limitMap->MaxMapYDown = bounds.MaxMapYDown;
  LimitMapFun();
}

void CameraController::OnFrame() {
  Zoom();
  const Camera& camera = GetObject().Get<Camera>();
  // The bounds keep the view off the ground's ends, but a fighter may walk on past where the
  // bounded view reaches: there they give way, just as far as keeps it in the window.
  extraWidth = 0;
  if (targetToFollow && limitMap) {
    const float reach = std::max(camera.View().size.x / 2 - keptInView, 0.0f);
    extraWidth =
        std::max(std::abs(targetToFollow->WorldPosition().x) - reach - limitMap->MaxMapX, 0.0f);
  }
  FollowingCamera::OnFrame();
}

}  // namespace craterwind::socket_modes
