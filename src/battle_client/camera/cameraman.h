// Decides whom the camera follows, and clears the fallen from the field.
#pragma once

#include <vector>

#include "battle_client/camera/camera_controller_ro.h"
#include "battle_client/screen_part.h"
#include "engine/ui/image.h"

namespace craterwind::battle_client {

class Cameraman final : public ScreenPart {
 public:
  void SetMyPlayer(Object& fighter);
  // A fighter of the player's team: someone to follow after the player's death.
  void AddObj(Object& fighter) { Enlist(myAlly, fighter); }
  const std::vector<Ref<Object>>& Allies() const { return myAlly; }

  // An arena opens with a pan across it; other battles start at the player's fighter.
  void StartCam();
  void StartCam2();
  // Play begins.
  void StartNow();
  void StopFollowing() { cam->gameStart = false; }
  void DeadCall(Object& fighter, Ref<Object> figure, int diedType);

 private:
  void OnCreate() override;
  void OnFrame() override;
  // Names ahead what the minimap shows at a size of its own, where the last layout put it.
  void ForeseeMinimap();
  Routine DeadTimer(Ref<Object> fighter, Ref<Object> figure, int diedType);
  void ShowDeath(Vec2 at, int diedType);
  void TellUnseenDeath(Object& fighter) const;
  void FollowOther();

  Ref<Object> MyPlayer;
  std::vector<Ref<Object>> myAlly;
  Bound<CameraControllerRO> cam{this, "MainCamera"};
  Bound<Camera> smallCam{this, "smallCam"};
  Bound<ui::Viewport> minimap{this, "minimap"};
  Bound<Object> BlockPanel{this, "BlockPanel"};
};

}  // namespace craterwind::battle_client
