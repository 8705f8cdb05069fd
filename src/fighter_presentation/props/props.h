// Small behaviours that any battle template may carry, and that are the same on both sides.
#pragma once

#include "engine/scene/world.h"
#include "fighter_presentation/props/color_player.h"
#include "fighter_presentation/props/king_timer.h"
#include "fighter_presentation/props/motor_bullet.h"
#include "fighter_presentation/props/simulate_physics.h"

namespace craterwind::fighter_presentation {

inline void DefineProps(World& world) {
  world.Define<ColorPlayer, KingTimer, MotorBullet, SimulatePhysics>();
}

}  // namespace craterwind::fighter_presentation
