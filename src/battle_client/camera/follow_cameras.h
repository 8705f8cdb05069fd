// The real-time scene's follow camera, with its look-ahead gap, and the drag that pans it away from
// its target.
#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "fighter_presentation/camera/following_camera.h"

namespace craterwind::battle_client {

using fighter_presentation::CameraScope;
using fighter_presentation::FollowingCamera;
using fighter_presentation::LimitMap;

// Beside a LimitMap. Further attributes: xgap="6" ygap="2", and PlayerMenu, the id of the object
// that it follows in a menu.
class CameraControllerRT final : public FollowingCamera {
 public:
  // Side 2 turns the horizontal gap round.
  void StartGap(int side, Object& followObj);

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnFrame() override;

  std::string PlayerMenu;
};

// Beside a CameraControllerRT. A drag ends the following, and nothing here resumes it.
class CameraDragRT final : public Behaviour {
 public:
  Ref<Object> RecentObject;  // whom the camera followed before

 private:
  void OnStart() override;
  void OnLateFrame() override;

  bool Drag = false;
  Vec2 Origin;  // the point of the world that stays under the pointer
};

}  // namespace craterwind::battle_client
