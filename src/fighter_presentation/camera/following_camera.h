// What the follow cameras of every mode share: a target followed along both axes with critically
// damped smoothing, a gap after each step, the map's bounds, and an eased opening pan.
#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "fighter_presentation/camera/limit_map.h"

namespace craterwind::fighter_presentation {

// Its object needs a Camera. Attributes: cps="5" MenuControl="false"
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
  // Keeps the zoom between its closest and its widest.
  void handleCps();

 protected:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override { LimitMapFun(); }

  Ref<LimitMap> limitMap;
  float extraWidth = 0;  // beyond the bounds, on each side
  Vec2 gap;              // added to each frame's step, after its damping
  Vec2 belowTarget{0, -0.5f};
  bool MenuControl = false;

 private:
  Routine Demo(float first, float second);
  Routine Glide(float from, float to);

  RoutineHandle DemoIE;
  Vec2 velocity;
};

}  // namespace craterwind::fighter_presentation
