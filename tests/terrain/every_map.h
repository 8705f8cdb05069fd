// The maps that tests go through.
#pragma once

#include <string>
#include <vector>

#include <fmt/core.h>

#include "battle_server/balance/battle_content.h"

namespace craterwind::terrain {

struct MapId {
  battle_protocol::GameMode mode;
  int id;
  std::string name;
};

// Tries the ids 0 to 10 in each mode and keeps those that have spawn points, so a new map joins
// the tests by itself. Arena with id 1 becomes "arena_1", while LandWar maps are called "conquest"
// and LandCaravan maps "border".
inline std::vector<MapId> EveryMap() {
  using enum battle_protocol::GameMode;
  std::vector<MapId> maps;
  for (const auto& [mode, kind] : {std::pair{Arena, "arena"},
                                   {Adventure, "adventure"},
                                   {LandWar, "conquest"},
                                   {LandCaravan, "border"}}) {
    for (int id = 0; id <= 10; ++id) {
      if (battle_server::SpawnPointCount(mode, id) == 0) continue;
      maps.push_back({mode, id, fmt::format("{}_{}", kind, id)});
    }
  }
  return maps;
}

}  // namespace craterwind::terrain
