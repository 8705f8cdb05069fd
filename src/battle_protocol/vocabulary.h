// The numbers that both sides of a battle give a meaning to. Each enum travels as an int, so a
// value from a peer may be none of those listed.
#pragma once

#include "common/pose_code.h"

namespace craterwind::battle_protocol {

enum class GameMode { Arena = 1, Adventure = 2, LandWar = 3, LandCaravan = 4 };

constexpr bool IsWar(GameMode mode) {
  return mode == GameMode::LandWar || mode == GameMode::LandCaravan;
}

// The arena's battle type in which every fighter is a side of its own.
inline constexpr int royalArena = 3;

// Team 1 is red, starts on the left and attacks in a war; team 2 is blue. Team 3 is a guest on the
// side of team 2.
inline constexpr int redTeam = 1;
inline constexpr int blueTeam = 2;
constexpr int OtherTeam(int team) { return team == redTeam ? blueTeam : redTeam; }

inline constexpr int maxTagNumber = 6;  // fighters are numbered from 1
inline constexpr int weaponCount = 13;
inline constexpr int weaponLevelCount = 7;
inline constexpr int mountCount = 7;
inline constexpr int itemSlotCount = 3;

// Weapon ids; 9 and 10 are unused. They stay plain ints because they index the balance tables.
namespace weapon {
inline constexpr int knife = 0;
inline constexpr int fireBow = 1;
inline constexpr int lightWand = 2;
inline constexpr int shieldAndSword = 3;     // its special is the D-shield
inline constexpr int bigShieldAndSword = 4;  // its special is the V-shield
inline constexpr int axe = 5;
inline constexpr int mace = 6;
inline constexpr int hammer = 7;
inline constexpr int spear = 8;
inline constexpr int darkStaff = 11;
inline constexpr int iceBow = 12;
}  // namespace weapon

namespace mount {
inline constexpr int none = 0;
inline constexpr int horse = 1;          // dash
inline constexpr int warHorse = 2;       // dash
inline constexpr int emeraldDragon = 3;  // camouflage
inline constexpr int topazDragon = 4;    // anti-cannon
inline constexpr int fireDragon = 5;     // flight
inline constexpr int blackDragon = 6;    // hard skin
}  // namespace mount

namespace item {
inline constexpr int none = 0;
inline constexpr int iceBomb = 1;
inline constexpr int heal = 2;
inline constexpr int invisibility = 3;
inline constexpr int fireBomb = 4;
inline constexpr int siegeBomb = 5;  // it stuns, too
}  // namespace item

enum class BulletType { Plain = 0, IceBomb = 1, FireBomb = 2, SiegeBomb = 3 };

// What a shot does beyond damage. A weapon's special has the number of its weapon.
enum class EffectType {
  None = 0,
  Burn = 1,
  Light = 2,
  Shield = 4,
  Poison = 5,
  Stun = 6,
  Dig = 7,
  Wind = 8,
  Freeze = 11,
  Bat = 12,
};

enum class NormalSkillId { DoubleShot = 0, TridentShot = 1, AddShell = 2 };

// The base of every animator state code: a stance travels as the code of its pose.
enum class Stance {
  Stand = common::pose::standing,
  Walk = common::pose::walking,
  Shoot = common::pose::aiming,
  ShootShield = common::pose::casting,
  Jump = common::pose::jumping,
};

enum class Curse { Hazard = 0, Poison = 1, Burn = 2 };

enum class IceStage { Encased = 1, Melted = 2, Smashed = 3, Cracked = 4 };

enum class AimKind { Weapon = 1, ThrownItem = 2 };

// What a fighter hauls on a war map.
enum class Load { None = 0, Treasure = 1, Cannon = 2, Medic = 3, Ammunition = 4 };

// Why a command was refused.
enum class ErrorCode {
  InsufficientEnergy = 0,
  NoSkill = 1,
  MovementDisabled = 2,
  NoOtherWeapon = 3,
  WeaponSkillInUse = 4,
  TowerFull = 5,
  LongRangeOnlyInTower = 6,
  CaravanInTower = 7,
  CannonInUse = 8,
  CannonEmpty = 9,
  HealthEmpty = 10,
  WallDestroyed = 11,
  WallUnderAttack = 12,
  SkillLimitReached = 13,
};

enum class NoticeType { MountNeeded = 0, IntelTaken = 1, CaravanTaken = 2 };

enum class WarOverCode {
  LandWarOver = 0,
  LandCaravanOver = 1,
  AttackerAbandoned = 2,
  RoundLimit = 3,
};

}  // namespace craterwind::battle_protocol
