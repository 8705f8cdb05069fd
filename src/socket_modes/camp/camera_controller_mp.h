// The camp's camera: it glides sideways to a point ahead of the own avatar.
#pragma once

#include <cmath>

#include "engine/draw/camera.h"
#include "engine/scene/behaviour.h"
#include "fighter_presentation/camera/look_ahead.h"
#include "session/synced_config.h"

namespace craterwind::socket_modes {

class CameraControllerMP : public Behaviour {
 public:
  // It stands still without one.
  Ref<Object> player;

 private:
  static constexpr float offset = 5;
  // World units, at the least, from the avatar to the window's edge: at 4:3 and wider the whole
  // offset fits.
  static constexpr float keptInView = 3;
  // The easing covers a share of what is left each frame, so it never arrives on its own: drifting
  // by ever smaller fractions of a pixel, it moved every backdrop and had the whole town repainted
  // in every frame for many seconds after a walk. It stops once it is this close.
  static constexpr float restingPixels = 0.1f;

  void OnStart() override {
    const float* synced = Service<session::SyncedConfig>().MapLimit.Find("Incgap");
    offsetSmoothing = synced != nullptr ? *synced : 0;
  }

  void OnLateFrame() override {
    if (!player) return;
    const auto* camera = GetObject().Find<Camera>();
    const float ahead =
        camera != nullptr ? fighter_presentation::LookAhead(*camera, offset, keptInView) : offset;
    const float goal = player->position.x + (player->scale.x > 0 ? ahead : -ahead);
    float& x = GetObject().position.x;
    x = Lerp(x, goal, offsetSmoothing * FrameSeconds());
    if (camera != nullptr && std::abs(goal - x) < restingPixels * camera->UnitsAPixel()) x = goal;
  }

  float offsetSmoothing = 0;  // the share of the way that it covers in a second
};

}  // namespace craterwind::socket_modes
