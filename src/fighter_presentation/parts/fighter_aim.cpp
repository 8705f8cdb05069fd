/*
 * Turns the arrow to the angle that an OAngleAction message brings and, on the owner's ticks,
 * reads its world angle back as signed text for the label and, unless the fighter is an enemy, the
 * screen.
 */
#include "fighter_presentation/parts/fighter_aim.h"

namespace craterwind::fighter_presentation {

int ShownAngle(float worldAngle, bool facingRight) {
  const int angle = RoundToInt(worldAngle);
  const int toTheRight = angle < 270 ? angle : angle - 360;
  // Facing left turns the sign over: 300 gives 60, where facing right gives 300 - 360 = -60.
  const int toTheLeft = angle < 90 ? -angle : 360 - angle;
  return facingRight ? toTheRight : toTheLeft;
}

std::string AngleText(float worldAngle, bool facingRight) {
  return fmt::format("{}°", ShownAngle(worldAngle, facingRight));
}

void FighterAim::OnCreate() { port.On(this, &FighterAim::AngleAction); }

void FighterAim::OnTick() {
  if (IsOwner()) AngleArrowMenu();
}

void FighterAim::AngleAction(const message::OAngleAction& action) {
  ArrowPanel->angle = action.aim.angle;
  if (auto* screen = View().Screen()) screen->ChangeRange(action.aim);
}

void FighterAim::AngleArrowMenu() {
  const bool facingRight = View().GetObject().scale.x > 0;
  const std::string text = AngleText(ArrowPanel->WorldAngle(), facingRight);
  AngelwPanel->SetText(text);
  auto* screen = View().Screen();
  if (screen != nullptr && !View().isEnemy) screen->ShowAngle(text);
}

}  // namespace craterwind::fighter_presentation
