// The balance values that the backend sends to a battle server. A service of its runtime, so they
// outlast a recycle. The field names are the keys of the wire.
#pragma once

#include <array>
#include <map>
#include <string>

#include "battle_server/balance/battle_content.h"

namespace craterwind::battle_server {

template <class T>
using ByWeapon = std::array<T, weaponCount>;
template <class T>
using ByWeaponLevel = std::array<T, weaponLevelCount>;
template <class T>
using ByMount = std::array<T, mountCount>;
template <class T>
using ByItem = std::array<T, itemCount>;
// By the level of a guild, or of its war units.
template <class T>
using ByGuildLevel = std::array<T, guildLevelCount>;

// Times are seconds, ranges world units, crater radii pixels of the ground and costs SP.
struct ServerData {
  // The pass number of the current registration; 0 before the first.
  int ServerInsidePass = 0;
  // Proves an outcome report to the backend. Never log it.
  std::string ServerPassword;

  int SpMaxUsed = 300;      // the most that arming one shot may cost
  int WarDisconnected = 5;  // round starts without an attacker that end a war
  float GeneralBoost = 0;
  float TimeMinus = 0.03f;  // what every battle timer loses in a tick
  float ThrowRange = 0.1f;
  float ThrowAngle = 25;
  float boostRun1 = 0;
  float boostRun2 = 0;
  float boostFly = 0;
  float boostFlyAir = 0;
  float BurnItemDmg = 0;
  float BurnItemTime = 0;
  float BurnItemDuration = 0;
  float IceImpact = 0;
  float IceDuration = 0;
  float SkillWeaponTime = 0;
  float SkillMountTime = 0;
  float CannonRange = 0;
  float Accuracy = 0;
  float TridenDeduct = 0;
  float AddDouble = 0;
  float AddBomb = 0;
  float MaxLuck = 0;
  float MaxLuckChance = 0;
  int JumpCost = 0;
  int WalkCost = 0;
  int CannonCost = 0;

  ByWeapon<float> WeaponShotPow{};
  ByWeapon<float> WeaponMaxAngle{};
  ByWeapon<float> WeapondRange{};  // the blast radius at level 0
  ByWeapon<float> WeaponmRange{};  // what each level adds to it
  ByWeapon<float> WeaponEMax{};    // the distances between which a hit counts as accurate
  ByWeapon<float> WeaponEMin{};
  ByWeapon<float> ItemSkillCost{};  // of the weapon special
  // Crater radii: row 0 is "PolyScaleX1_", for weapon levels 0 and 1; row 5 is for level 6.
  std::array<ByWeapon<int>, weaponLevelCount - 1> PolyScaleX{};

  ByMount<float> MountSpeed{};
  ByMount<float> MountAirSpeed{};
  ByMount<float> MountJump{};
  ByMount<float> MountDuration{};

  ByWeaponLevel<float> HammerAdd{};
  ByWeaponLevel<int> DigScale{};
  ByWeaponLevel<float> BurnEffect{};
  ByWeaponLevel<float> BurnTime{};
  ByWeaponLevel<float> BurnDuration{};
  ByWeaponLevel<float> BurnShield{};
  ByWeaponLevel<float> BurnSTime{};
  ByWeaponLevel<float> BurnSDuration{};
  ByWeaponLevel<float> DShieldDuration{};
  ByWeaponLevel<float> StunDuration{};
  ByWeaponLevel<float> PoisonDmg{};
  ByWeaponLevel<float> PoisonDuration{};
  ByWeaponLevel<float> SpDamage{};
  ByWeaponLevel<float> FreezeImpact{};
  ByWeaponLevel<float> FreezeDuration{};
  ByWeaponLevel<float> PowDamage{};
  ByWeaponLevel<float> CursePercent{};
  ByWeaponLevel<float> CurseDuration{};
  ByWeaponLevel<float> BatLife{};

  ByGuildLevel<float> WallHealth{};
  ByGuildLevel<float> CannonWall{};
  ByGuildLevel<int> CannonMaxBullet{};
  ByGuildLevel<int> CannonReloadBullet{};
  ByGuildLevel<int> CaravanMaxHealth{};
  ByGuildLevel<int> CaravanReloadHealth{};
  ByGuildLevel<float> CannonAtk{};
  ByGuildLevel<float> TowerDef{};
  ByGuildLevel<float> TowerAtk{};
  ByGuildLevel<int> TowerCapa{};
  ByGuildLevel<float> guildHp{};
  ByGuildLevel<float> guildDef{};
  ByGuildLevel<float> guildMdef{};
  ByGuildLevel<float> guildDmrf{};

  ByItem<int> ItemCost{};  // read it through CostOfItem
  ByItem<int> ItemScale{};
  ByItem<float> ItemRange{};
  std::array<int, 6> MountSkillCost{};  // read it through CostOfMountSkill
  std::array<int, 6> MaxRound{};        // by game mode
  std::array<float, 7> DeductBot{};     // by the tier of the bots' level

  // The levels of the monsters, by {map, wave, slot}.
  std::map<std::array<int, 3>, int> waveLevels;

  // More items and mounts exist than the backend sends costs for; those cost what the last does.
  float CostOfItem(int item) const;
  float CostOfMountSkill(int mount) const;
  // Waves and slots count from 1. The backend's value, else the built-in one.
  int MonsterLevel(int map, int wave, int slot) const;
};

}  // namespace craterwind::battle_server
