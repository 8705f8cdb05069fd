// Stands, walks, jumps and shoots, and changes what is in the fighter's hand.
#pragma once

#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

class FighterPose final : public FighterPart {
 private:
  void OnCreate() override;
  template <class Message>
  void Follow();

  void SetShoot();
  void Switch(const message::Switch& to);
  void HoldBomb(battle_protocol::BulletType kind, bool held);
};

}  // namespace craterwind::fighter_presentation
