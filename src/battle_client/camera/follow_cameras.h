// The cameras of the modes that run without a battle server: they follow a target along both axes
// within the map's bounds, and the player may drag them away from it.
#pragma once

#include <string_view>

#include "battle_client/camera/limit_map.h"
#include "engine/scene/behaviour.h"

namespace craterwind::battle_client {

// What the two follow cameras share. Its object needs a Camera.
// Attributes: cps="5" MenuControl="false"
class FollowingCamera : public Behaviour {
 public:
  float cps = 5;  // the zoom
  Ref<Object> targetToFollow;
  bool startMoveIsDoneFlag = false;

  // Pans to the object tagged `startPoint` and on to `firstTurn`; not in a menu, nor without both.
  void RunStartCamera(std::string_view startPoint, std::string_view firstTurn);
  void StopStartCamera() { DemoIE.Stop(); }
  // `speed` is the share of the way that it covers each second.
  Routine goToPosition(Vec2 from, Vec2 to, float speed);
  void LimitMapFun();

 protected:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override { LimitMapFun(); }

  Ref<LimitMap> limitMap;
  float extraWidth = 0;  // beyond the bounds, on each side
  Vec2 gap;              // added to each frame's step, after its damping
  bool MenuControl = false;

 private:
  Routine Demo(float first, float second);
  Routine Glide(float from, float to);

  RoutineHandle DemoIE;
  Vec2 velocity;
};

// Beside a LimitMap. Further attributes: xgap="6" ygap="2", and PlayerMenu, the id of the object
// that it follows in a menu.
class CameraControllerRT final : public FollowingCamera {
 public:
  // Side 2 turns the horizontal gap round.
  void StartGap(int side, Object& followObj);
  void handleCps();

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnFrame() override;

  std::string PlayerMenu;
};

// A second view, which may look a little past the main camera's bounds.
class CameraScope final : public FollowingCamera {
 private:
  void OnStart() override;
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
