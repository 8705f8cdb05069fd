// Battles and fighters of every kind that a backend may order.
#pragma once

#include <vector>

#include "fuzz/choices.h"
#include "tests/support/battle_rig.h"

namespace craterwind::fuzz {

struct MapId {
  battle_protocol::GameMode mode;
  int id;
};

// Of all four modes.
std::vector<MapId> AllMaps();

struct BattlePlan {
  test::RoomOrder order;
  std::vector<battle_server::Loadout> fighters;  // just enough to fill the room, but for a war's
};

BattlePlan PlanBattle(Choices& choices, MapId map);

}  // namespace craterwind::fuzz
