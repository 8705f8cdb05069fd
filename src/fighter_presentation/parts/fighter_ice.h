// The two kinds of ice that hold a fighter: the ice bomb's block and the spikes of a freeze.
#pragma once

#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

class FighterIce final : public FighterPart {
 private:
  void OnCreate() override;

  Bound<Animator> IceAnim{this, "IceAnim"};
  Bound<Animator> IceAnim2{this, "IceAnim2"};
};

// Beside each ice animator: turns its events into sounds and bursts of ice.
class IceManager final : public Behaviour {
 private:
  void OnAnimationEvent(std::string_view event) override;

  Bound<Object> IcePos{this, "IcePos"};
};

}  // namespace craterwind::fighter_presentation
