// Turns the aiming arrow of the player's own fighter and reads its angle out.
#pragma once

#include <string>

#include "engine/ui/text.h"
#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

// The elevation of an arrow whose world angle is in [0, 360): 45 or -60, whichever way the fighter
// faces. The hosted battle's fighters and the socket ones show it alike.
int ShownAngle(float worldAngle, bool facingRight);
// The same as "45°".
std::string AngleText(float worldAngle, bool facingRight);

class FighterAim final : public FighterPart {
 private:
  void OnCreate() override;
  // The angle follows the slope that the fighter stands on, so it is read anew on every tick.
  void OnTick() override;
  void AngleAction(const message::OAngleAction& action);
  void AngleArrowMenu();

  Bound<Object> ArrowPanel{this, "ArrowPanel"};
  Bound<ui::Text> AngelwPanel{this, "AngelwPanel"};
};

}  // namespace craterwind::fighter_presentation
