// The follow cameras of the modes that run without a battle server, and of the turn battle: they
// pan across the field, then follow a target along both axes within the map's bounds.
#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "fighter_presentation/camera/limit_map.h"

namespace craterwind::fighter_presentation {

// What the follow cameras share. Its object needs a Camera.
// Attributes: cps="5" MenuControl="false"
class FollowingCamera : public Behaviour {
 public:
  // The zoom is half the height that the camera sees, in world units; a follow camera keeps it
  // between these.
  static constexpr float closestZoom = 5;
  static constexpr float widestZoom = 6;
  float cps = closestZoom;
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
  // Keeps the zoom within its bounds and gives it to the camera.
  void Zoom();

  Ref<LimitMap> limitMap;
  float extraWidth = 0;        // beyond the bounds, on each side
  Vec2 gap;                    // added to each frame's step, after its damping
  Vec2 belowTarget{0, -0.5f};  // where it looks, from the target
  bool MenuControl = false;

 private:
  Routine Demo(float first, float second);
  Routine Glide(float from, float to);

  RoutineHandle DemoIE;
  Vec2 velocity;
};

// A second view, which may look a little past the main camera's bounds.
class CameraScope final : public FollowingCamera {
 public:
  // The local fighter, which the city's and the real-time scene's fighters set; the camera
  // follows its own target, not this.
  Ref<Object> MyPlayer;

 private:
  void OnStart() override;
};

}  // namespace craterwind::fighter_presentation
