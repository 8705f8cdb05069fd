#include "socket_modes/city/camera_simple_ro.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/draw/camera.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/look_ahead.h"

namespace craterwind::socket_modes {
namespace {

// World units, at the least, from the followed fighter to the window's edge: room for the fighter
// and its plate. At 4:3 and wider the whole look-ahead fits.
constexpr float keptInView = 2;

}  // namespace

void CameraSimpleRO::Read(Attributes& xml) {
  FollowingCamera::Read(xml);
  xml.Read("xgap", xgap);
  xgapx = xgap;
  xml.Read("incGap", incGap);
  xml.Read("timeGap", timeGap);
  xml.Read("above", above);
}

void CameraSimpleRO::OnCreate() {
  FollowingCamera::OnCreate();
  belowTarget = {0, above};
  LockBtn->Hide();
  LockBtn->clicked.Connect(this, &CameraSimpleRO::LockSIght);
  UnLock->clicked.Connect(this, &CameraSimpleRO::LockSIght);
}

void CameraSimpleRO::OnStart() {
  GameManagerx = GetRuntime().GetWorld().FindByTag("GameManager");
  Start(GapSystem());
}

void CameraSimpleRO::OnFrame() {
  Zoom();
  FaceWithTarget();
  gap = {xgapx, 0};
  FollowingCamera::OnFrame();
  KeepTargetInView();
}

// The gap builds up to about four units ahead, more than half of what an upright window shows
// across, which left the own fighter beyond its edge.
void CameraSimpleRO::KeepTargetInView() {
  if (!targetToFollow) return;
  const float most = fighter_presentation::LookAhead(
      GetObject().Get<Camera>(), std::numeric_limits<float>::infinity(), keptInView);
  const float x = targetToFollow->WorldPosition().x;
  float& at = GetObject().position.x;
  at = std::clamp(at, x - most, x + most);
  LimitMapFun();
}

// The side is the one the manager gave until the fighter turns: then it is the side it faces, so
// that a visitor who has passed a defender and turns round sees whom it faces.
void CameraSimpleRO::FaceWithTarget() {
  if (!targetToFollow) {
    facing.reset();
    return;
  }
  const bool right = targetToFollow->scale.x >= 0;
  if (facing.has_value() && *facing != right) rightF = right;
  facing = right;
}

Routine CameraSimpleRO::GapSystem() {
  Log().Info("{}GapSystem 1", rightF);
  for (;;) {
    const bool right = islock ? sight : rightF;
    if (right && xgapx <= xgap) xgapx += incGap;
    if (!right && xgapx >= -xgap) xgapx -= incGap;
    co_await Seconds(timeGap);
  }
}

// A gap wider than xgap would never slide back on the side it is on, and the camera would run off
// to the map's edge: the first call keeps it within xgap.
void CameraSimpleRO::StartGap(int sidex, Object& FollowObj) {
  targetToFollow = &FollowObj;
  facing = FollowObj.scale.x >= 0;
  if (!std::exchange(IfStart, true)) {
    xgapx = std::min(std::abs(GetObject().position.x - FollowObj.WorldPosition().x), xgap);
  }
  if (sidex == 1) rightF = true;
  if (sidex == 2) rightF = false;
}

void CameraSimpleRO::LockSIght() {
  islock = !islock;
  LockBtn->Show(islock);
  UnLock->Show(!islock);
  Log().Info("islock: {}", islock);
  sight = rightF;
}

}  // namespace craterwind::socket_modes
