// The tags of the zones on a war map.
#pragma once

#include <string_view>

namespace craterwind::battle_rules::zone {

// Whoever stays in one of these for a while has something done for them.
inline constexpr std::string_view intel = "Intel";
inline constexpr std::string_view treasury = "Caravan";
inline constexpr std::string_view depot = "Portal";
inline constexpr std::string_view armoury = "CaravanCannon";
inline constexpr std::string_view exitPortal = "ExitPortal";
inline constexpr std::string_view ladder = "WallUp";

// These are parts of a unit.
inline constexpr std::string_view gateLock = "LockIn";
inline constexpr std::string_view towerDoor = "ETower";
inline constexpr std::string_view towerTop = "InsideTower";
inline constexpr std::string_view caravanPost = "CaravanPost";

// These end in the number of the team that they serve.
inline constexpr std::string_view siegePush = "SiegePush";
inline constexpr std::string_view siegeTop = "InsideSiege";
inline constexpr std::string_view wallTop = "InsideWall";

constexpr bool Is(std::string_view tag, std::string_view kind, int team) {
  return tag.size() == kind.size() + 1 && tag.starts_with(kind) && tag.back() - '0' == team;
}

}  // namespace craterwind::battle_rules::zone
