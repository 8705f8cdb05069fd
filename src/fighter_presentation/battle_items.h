// One slot for a battle item, in the hosted battle's controls and the socket fighters' HUD.
#pragma once

#include "engine/ui/image.h"

namespace craterwind::fighter_presentation {

class BattleItems final : public Behaviour {
 public:
  int ItemId = 0;  // 0 for an empty slot

  void LoadStart();
  void EmptyItem();
  void SplashStart();

 private:
  Bound<ui::Image> IconTrans{this, "IconTrans"};
};

}  // namespace craterwind::fighter_presentation
