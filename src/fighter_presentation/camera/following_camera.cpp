#include "fighter_presentation/camera/following_camera.h"

#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/pan.h"

namespace craterwind::fighter_presentation {
namespace {

constexpr float followSpeedDelay = 0.1f;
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

void CameraScope::OnStart() {
  extraWidth = scopeExtraWidth;
  limitMap = GetRuntime().GetWorld().FindByTag("MainCamera")->Get<LimitMap>();
}

}  // namespace craterwind::fighter_presentation
