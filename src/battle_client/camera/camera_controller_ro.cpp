#include "battle_client/camera/camera_controller_ro.h"

#include <algorithm>
#include <cmath>

#include "battle_protocol/vocabulary.h"
#include "engine/draw/camera.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/look_ahead.h"
#include "fighter_presentation/camera/pan.h"
#include "session/synced_config.h"

namespace craterwind::battle_client {

using fighter_presentation::Pan;
using fighter_presentation::panSpeed;
namespace {

constexpr float pauseSeconds = 0.2f;

// Easing by a share of what is left, the camera would never arrive on its own: after each turn of
// the fighter it crept on by ever smaller fractions of a pixel for seconds, and every backdrop with
// it, so that the whole window was painted anew in each of those frames. It lands on its goal once
// it is this close, in the window's pixels.
constexpr float restingPixels = 0.1f;

float EaseTo(float from, float to, float share, float resting) {
  const float eased = Lerp(from, to, share);
  return std::abs(to - eased) < resting ? to : eased;
}

}  // namespace

void CameraControllerRO::Read(Attributes& xml) {
  xml.Read("freeTop", freeTop);
  xml.Read("freeBottom", freeBottom);
  xml.Read("headroom", headroom);
}

void CameraControllerRO::OnStart() {
  const auto& limits = Service<session::SyncedConfig>().MapLimit;
  offset = limits.At("Xgap");
  offsetSmoothing = limits.At("Timegap");
  restY = GetObject().position.y;
  field = GetObject().Find<fighter_presentation::LimitMap>();
}

void CameraControllerRO::OnFrame() {
  if (!gameStart || !player) return;
  const Vec2 feet = player->WorldPosition();
  // Eased towards, a place that is no number would stay in the camera for good.
  if (!std::isfinite(feet.x) || !std::isfinite(feet.y)) return;
  const Vec2 target =
      Bounded({feet.x + (player->scale.x > 0 ? Ahead() : -Ahead()), HeightFor(feet)});
  Vec2& at = GetObject().position;
  const float step = std::min(offsetSmoothing * FrameSeconds(), 1.0f);
  const Camera* camera = GetObject().Find<Camera>();
  const float resting = camera != nullptr ? restingPixels * camera->UnitsAPixel() : 0;
  at.x = EaseTo(at.x, target.x, step, resting);
  at.y = EaseTo(at.y, target.y, step, resting);
}

void CameraControllerRO::OnLateFrame() { GetObject().position = Bounded(GetObject().position); }

Vec2 CameraControllerRO::Bounded(Vec2 at) const {
  if (field) at.x = std::clamp(at.x, -field->MaxMapX, field->MaxMapX);
  const Camera* camera = GetObject().Find<Camera>();
  const float size = camera != nullptr ? camera->size : 0;
  // In a view too tall for both lines, the lowest wins, as it always has.
  return {at.x, std::max(std::min(at.y, highestShown - size), lowestShown + size)};
}

// At 4:3 and wider the whole look-ahead fits.
float CameraControllerRO::Ahead() const {
  const Camera* camera = GetObject().Find<Camera>();
  return camera != nullptr ? fighter_presentation::LookAhead(*camera, offset, keptInView) : offset;
}

float CameraControllerRO::HeightFor(Vec2 feet) const {
  const Camera* camera = GetObject().Find<Camera>();
  if (camera == nullptr) return restY;
  // A point at the share f of the screen from the top lies size * (1 - 2f) above the centre.
  const float highest = feet.y - camera->size * (1 - 2 * freeBottom);
  const float lowest = feet.y + headroom - camera->size * (1 - 2 * freeTop);
  // Where the band is too short for the fighter, its feet matter more than its plate.
  const float wanted = std::max(std::min(restY, highest), std::min(lowest, highest));
  return std::max(wanted, lowestShown + camera->size);
}

void CameraControllerRO::RunStartCamera(std::string_view startPoint, std::string_view firstTurn,
                                        std::string_view myTag) {
  const World& world = GetRuntime().GetWorld();
  const Ref<Object> near = world.FindByTag(startPoint);
  const Ref<Object> far = world.FindByTag(firstTurn);
  StopStartCamera();
  if (!near || !far) return;
  DemoIE = Start(Demo(near->WorldPosition().x, far->WorldPosition().x, world.FindByTag(myTag)));
}

Routine CameraControllerRO::Demo(float near, float far, Ref<Object> middle) {
  // The first leg starts anew from wherever the camera is, which makes it a quick swing.
  for (float t = 0; t < 1;) {
    t += FrameSeconds() * panSpeed;
    float& x = GetObject().position.x;
    x = Pan(x, near, t);
    co_await NextFrame();
  }
  co_await Seconds(pauseSeconds);
  co_await Glide(near, far);
  co_await Seconds(pauseSeconds);
  if (!middle) co_return;
  const float ahead = teamID == battle_protocol::blueTeam ? -Ahead() : Ahead();
  co_await Glide(far, middle->WorldPosition().x + ahead);
}

Routine CameraControllerRO::Glide(float from, float to) {
  for (float t = 0; t < 1;) {
    t += FrameSeconds() * panSpeed;
    GetObject().position.x = Pan(from, to, t);
    co_await NextFrame();
  }
}

}  // namespace craterwind::battle_client
