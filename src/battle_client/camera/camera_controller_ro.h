// The camera of a hosted battle: it shows both camps, then follows a fighter and looks ahead of it.
// It moves along x only.
#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

namespace craterwind::battle_client {

class CameraControllerRO final : public Behaviour {
 public:
  Ref<Object> player;
  bool gameStart = false;  // it follows `player`
  int teamID = 1;

  // Pans to the object tagged `startPoint`, to `firstTurn`, and then to the fighter `myTag`.
  // Without the two markers there is no pan.
  void RunStartCamera(std::string_view startPoint, std::string_view firstTurn,
                      std::string_view myTag);
  void StopStartCamera() { DemoIE.Stop(); }

 private:
  void OnStart() override;
  void OnFrame() override;
  Routine Demo(float near, float far, Ref<Object> middle);
  Routine Glide(float from, float to);

  float offset = 5;           // world units of look-ahead
  float offsetSmoothing = 2;  // of the remaining way, each second
  RoutineHandle DemoIE;
};

}  // namespace craterwind::battle_client
