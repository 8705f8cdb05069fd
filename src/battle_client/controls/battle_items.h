// One slot for a battle item.
#pragma once

#include "engine/ui/image.h"

namespace craterwind::battle_client {

class BattleItems final : public Behaviour {
 public:
  int ItemId = 0;  // 0 for an empty slot

  void LoadStart();
  void EmptyItem();
  void SplashStart();

 private:
  Bound<ui::Image> IconTrans{this, "IconTrans"};
};

}  // namespace craterwind::battle_client
