// The turn battle's camera: a pan across the field when the battle opens, then it follows the
// fighter whose turn it is, a little above it, within the loaded map's bounds.
#pragma once

#include "fighter_presentation/camera/following_camera.h"

namespace craterwind::socket_modes {

// Beside a Camera and a LimitMap, which the loaded map fills.
// <CameraController cps="5" adjustycam="0.15"/>
class CameraController final : public fighter_presentation::FollowingCamera {
 public:
  // Added to the height after each frame's damping, so it builds up against it: at 60 frames a
  // second the camera rests about six times as high above the target.
  float adjustycam = 1;

  // The map's own bounds replace the camera's.
  void TakeBounds(const fighter_presentation::LimitMap& bounds);

 private:
  void Read(Attributes& xml) override;
  void OnFrame() override;
};

}  // namespace craterwind::socket_modes
