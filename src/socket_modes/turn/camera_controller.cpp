#include "socket_modes/turn/camera_controller.h"

#include <algorithm>

#include "engine/draw/camera.h"
#include "engine/scene/element.h"

namespace craterwind::socket_modes {
namespace {

constexpr float closestZoom = 5;
constexpr float widestZoom = 6;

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
  cps = std::clamp(cps, closestZoom, widestZoom);
  GetObject().Get<Camera>().size = cps;
  FollowingCamera::OnFrame();
}

}  // namespace craterwind::socket_modes
