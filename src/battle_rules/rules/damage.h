// How far an explosion reaches and how much it hurts.
#pragma once

#include "battle_rules/rules/shot.h"

namespace craterwind::battle_rules {

// What an attack keeps through a defence: one of 100 halves it, one of 200 leaves a third. Fighters
// and war units alike.
float Against(float attack, float defence);

float BlastRadius(const ServerData& data, const Shot& shot);

// From 1 at the centre down to 0.1 at the rim, in steps. `distance` is below `radius`.
float DistanceFactor(float distance, float radius);

bool ReachesIntoTowers(const Shot& shot);

// What a hit of `damage` gains when its target lies in the weapon's best range.
float AccuracyBonus(const ServerData& data, const Shot& shot, Vec2 target, float damage);

struct Burn {
  float amount = 0;
  float fireSeconds = 0;  // the life of the fire or the wall that it leaves
  float duration = 0;     // how long a fighter burns
};

Burn BurnOf(const ServerData& data, const Shot& shot);
float PoisonOf(const ServerData& data, const Shot& shot);

// What the damage rule needs to know about a fighter in the blast.
struct Victim {
  Vec2 position;
  Stats stats;
  bool isTarget = false;
  bool isMshield = false;
  bool iceStatus = false;
  bool isFreeze = false;
  bool isInsideTower = false;
  int TowerLevel = 0;
};

struct Hit {
  float damage = 0;
  bool critical = false;
};

// A critical roll is a whole number from 0 up to, but without, this.
inline constexpr int criticalRolls = 1000;

Hit FighterDamage(const ServerData& data, const Shot& shot, const Victim& victim,
                  float distanceFactor, int criticalRoll);

// What is left of a burn, a poison or a deadly zone after the fighter's defence.
float CurseDamage(float damage, const Stats& stats);

}  // namespace craterwind::battle_rules
