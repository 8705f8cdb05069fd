// Turns a released shot into projectiles: one volley for each double, three abreast for a trident.
#pragma once

#include <functional>

#include "battle_rules/rules/shot.h"
#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace craterwind::battle_rules {

class GameplayManager;
class MotorRB;

struct Muzzle {
  Vec2 position;
  // The world angle of the aim arrow: facing left, 315 points up and to the left.
  float angle = 0;
  bool facingRight = true;
};

struct Release {
  Ref<MotorRB> shooter;
  // Asked before each volley while the shooter exists, so a turn in between moves the later ones.
  std::function<Muzzle()> aim;
  float powerForce = 0;
  int NumberOfShot = 1;
  bool isTriden = false;
  Shot shot;  // what is fixed at the release
};

// The shooter cannot arm or fire until it ends.
Routine ShotFire(Ref<GameplayManager> referee, Release release);

}  // namespace craterwind::battle_rules
