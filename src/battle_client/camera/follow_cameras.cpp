#include "battle_client/camera/follow_cameras.h"

#include "battle_client/camera/pan.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
namespace {

constexpr float followSpeedDelay = 0.1f;
constexpr Vec2 belowTarget{0, -0.5f};
constexpr float closestZoom = 5;
constexpr float widestZoom = 6;
constexpr float scopeExtraWidth = 9;

}  // namespace

void FollowingCamera::Read(Attributes& xml) {
  xml.Read("cps", cps);
  xml.Read("MenuControl", MenuControl);
}

void FollowingCamera::OnCreate() {
  limitMap = GetObject().Find<LimitMap>();
  GetObject().Get<Camera>().size = cps;
  GetObject().position = {};
}

void FollowingCamera::OnFrame() {
  if (!targetToFollow) return;
  Vec2& position = GetObject().position;
  const Vec2 target = targetToFollow->WorldPosition() + belowTarget;
  position = SmoothDamp(position, target, velocity, followSpeedDelay, FrameSeconds()) + gap;
  LimitMapFun();
}

void FollowingCamera::LimitMapFun() {
  if (limitMap) GetObject().position = limitMap->Clamp(GetObject().position, extraWidth);
}

void FollowingCamera::RunStartCamera(std::string_view startPoint, std::string_view firstTurn) {
  const Ref<Object> enemy = GetRuntime().GetWorld().FindByTag(startPoint);
  const Ref<Object> player = GetRuntime().GetWorld().FindByTag(firstTurn);
  if (MenuControl || !enemy || !player) return;
  StopStartCamera();
  DemoIE = Start(Demo(enemy->WorldPosition().x, player->WorldPosition().x));
}

Routine FollowingCamera::Demo(float first, float second) {
  co_await Seconds(0.2f);
  co_await Glide(0, first);
  co_await Seconds(0.5f);
  co_await Glide(first, second);
  startMoveIsDoneFlag = true;
}

Routine FollowingCamera::Glide(float from, float to) {
  const float y = GetObject().position.y;
  co_await goToPosition({from, y}, {to, y}, panSpeed);
}

Routine FollowingCamera::goToPosition(Vec2 from, Vec2 to, float speed) {
  for (float t = 0; t < 1;) {
    t += FrameSeconds() * speed;
    GetObject().position = {Pan(from.x, to.x, t), Pan(from.y, to.y, t)};
    co_await NextFrame();
  }
}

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
  handleCps();
  FollowingCamera::OnFrame();
}

void CameraControllerRT::handleCps() {
  cps = std::clamp(cps, closestZoom, widestZoom);
  GetObject().Get<Camera>().size = cps;
}

void CameraControllerRT::StartGap(int side, Object& followObj) {
  targetToFollow = followObj;
  if (side == 2) gap.x = -gap.x;
}

void CameraScope::OnStart() {
  extraWidth = scopeExtraWidth;
  limitMap = GetRuntime().GetWorld().FindByTag("MainCamera")->Get<LimitMap>();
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
    if (followed) RecentObject = std::exchange(followed, nullptr);
  }
  Vec2& position = GetObject().position;
  position = limitMap.Clamp(position + Origin - pointer);
}

}  // namespace craterwind::battle_client
