// The numbers of a war unit, and what an explosion takes from it.
#pragma once

#include <optional>
#include <string>

#include "battle_rules/rules/shot.h"

namespace craterwind::battle_rules {

// Whose a unit is.
struct Banner {
  std::string gname;
  int level = 0;
  int team = redTeam;
};

struct UnitSheet : Banner {
  float HpStat = 0;
  float DefStat = 0;
  float DmrStat = 0;
  float life = 0;
};

// Multiples of the guild's values at the unit's level.
struct Sturdiness {
  float life = 1;
  float defence = 1;
};

inline constexpr Sturdiness caravanBuild{1, 1};
inline constexpr Sturdiness oreBuild{2, 2};
inline constexpr Sturdiness towerBuild{3, 1};  // siege engines are built alike

UnitSheet GuildSheet(const ServerData& data, const Banner& banner, Sturdiness build);
UnitSheet WallSheet(const ServerData& data, const Banner& banner);

struct UnitTarget {
  Vec2 position;
  float defence = 0;
  std::optional<int> TowerLevel;  // of the wall that shelters it
};

// Nothing when the shot does not reach it in its shelter.
std::optional<float> UnitDamage(const ServerData& data, const Shot& shot, const UnitTarget& target,
                                float distanceFactor);

// Whether a siege engine lies on its side; one that is upside down does not.
bool HasTippedOver(float degrees);

}  // namespace craterwind::battle_rules
