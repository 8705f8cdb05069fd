// The city's camera: it follows the own fighter as the other follow cameras do, with a look-ahead
// gap that slides toward the side the fighter faces, or toward a side that the player locks. The
// manager gives the first side, toward the city's keep; each turn of the fighter gives the next.
#pragma once

#include <optional>

#include "engine/ui/button.h"
#include "fighter_presentation/camera/following_camera.h"

namespace craterwind::socket_modes {

// Beside a LimitMap. Attributes: cps="5" xgap="0.6" incGap="0.03" timeGap="0.01", and above="0",
// how far above the fighter it looks, which the smoothing takes in as it goes. The gap is
// added after each smoothing step, so it builds up about six times over at 60 frames a second.
class CameraSimpleRO final : public fighter_presentation::FollowingCamera {
 public:
  bool sight = false;  // the locked side, true for the right
  bool islock = false;
  bool rightF = true;  // the fighter's side
  float xgap = 0.6f;
  float xgapx = 0.6f;  // the gap now, positive with the camera right of the target
  float incGap = 0.03f;
  float timeGap = 0.01f;

  // Sidex 1 looks right, 2 left, any other keeps the side. The first call takes the camera's
  // distance from the target as the gap, kept within xgap.
  void StartGap(int sidex, Object& FollowObj);
  void LockSIght();

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  Routine GapSystem();
  void FaceWithTarget();
  // Holds the camera no farther from the fighter than keeps it within a narrow window.
  void KeepTargetInView();

  float above = 0;
  bool IfStart = false;
  std::optional<bool> facing;  // the followed fighter's side at the last frame
  Ref<Object> GameManagerx;
  Bound<ui::Button> LockBtn{this, "LockBtn"};
  Bound<ui::Button> UnLock{this, "UnLock"};
};

}  // namespace craterwind::socket_modes
