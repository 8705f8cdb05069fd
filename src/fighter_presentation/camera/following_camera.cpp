#include "fighter_presentation/camera/following_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/pan.h"

namespace craterwind::fighter_presentation {
namespace {

constexpr float followSpeedDelay = 0.1f;
constexpr float scopeExtraWidth = 9;
// The damping only nears where it comes to rest, so the camera would creep on by ever smaller
// fractions of a pixel for up to a second after each move, and the whole window with it. It lands
// there once it is this close, in the window's pixels (an inset view spans fewer, so there it lands
// closer still).
constexpr float restingPixels = 0.1f;

// Where the damping, from `target`, and the gap added after it each frame balance, and the speed
// that the damping keeps there: the state that a frame of `seconds` leaves as it was. Solved from
// SmoothDamp's step, with g the gap, k its stiffness, T the frame and a = exp(-kT): the lead is
// g (1 - a + kTa) / (1 - a)^2, about six and a half gaps at 60 frames a second.
struct Rest {
  float at = 0;
  float velocity = 0;
};

Rest RestOf(float target, float gap, float seconds) {
  if (gap == 0 || !(seconds > 0)) return {target, 0};
  const float stiffness = 2 / followSpeedDelay;
  const float decay = std::exp(-stiffness * seconds);
  const float lead = gap * (1 - decay + stiffness * seconds * decay) / ((1 - decay) * (1 - decay));
  const float velocity =
      -stiffness * lead * seconds / ((1 - decay) / (stiffness * decay) + seconds);
  return {target + lead, velocity};
}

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

void FollowingCamera::Zoom() {
  cps = std::clamp(cps, closestZoom, widestZoom);
  GetObject().Get<Camera>().size = cps;
}

void FollowingCamera::OnFrame() {
  if (!targetToFollow) return;
  Vec2& position = GetObject().position;
  const Vec2 target = targetToFollow->WorldPosition() + belowTarget;
  position = SmoothDamp(position, target, velocity, followSpeedDelay, FrameSeconds()) + gap;
  const float resting = restingPixels * GetObject().Get<Camera>().UnitsAPixel();
  const auto land = [&](float& at, float& speed, float goal, float push) {
    const Rest rest = RestOf(goal, push, FrameSeconds());
    if (!(std::abs(at - rest.at) < resting)) return;
    at = rest.at;
    speed = rest.velocity;
  };
  land(position.x, velocity.x, target.x, gap.x);
  land(position.y, velocity.y, target.y, gap.y);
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
