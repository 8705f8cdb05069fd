// Small records that several messages carry. Each travels as its fields, in order.
#pragma once

#include "battle_protocol/vocabulary.h"

namespace craterwind::battle_protocol {

// A place in the world. The game is flat: z travels, and is 0.
struct Point {
  float x = 0;
  float y = 0;
  float z = 0;
};

// Hit points or SP.
struct Gauge {
  float current = 0;
  float whole = 0;

  // Not clamped: a curse can take a fighter below zero. A gauge without a size is empty.
  float Fraction() const { return whole > 0 ? current / whole : 0; }
  friend bool operator==(Gauge, Gauge) = default;
};

// What the owner's fighter is about to fire.
struct Aim {
  float angle = 0;  // degrees above the fighter's own horizon
  float range = 0;  // the top of the power bar
  AimKind typeAngle = AimKind::Weapon;
  int weaponId = 0;
  int weaponLevel = 0;
  int itemId = 0;
  bool isPrimary = true;
};

}  // namespace craterwind::battle_protocol
