// One turn table's game as the backend keeps it: shared by the tables' gathering and ending
// (turn_battles.cpp) and the requests of their fighters (turn_combat.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "common/secrets.h"
#include "practice/socket_modes/turn_battles.h"
#include "practice/socket_modes/turn_rules.h"
#include "terrain/landscape.h"

namespace craterwind::practice {

using Seats = std::array<Character*, turn::seatCount>;

struct TurnBattles::Game {
  enum class Stage { Gathering, Running, Over };

  Seats seats{};  // null for a bot
  Stage stage = Stage::Gathering;
  double startBy = 0;
  int map = 0;  // the client's turn map, whose ground the seats stand on
  std::unique_ptr<turn::Table> table;
  std::array<turn::Stride, turn::seatCount> strides{};  // of the seats' reported places
  // The seats whose player has played at the running table, by a shot, a step or a skill: one of
  // them who gives the seat back as if from the town has reached the table, and deserts it.
  std::array<bool, turn::seatCount> played{};
  // Names the table in the record of its last shot, which outlives it, across a restart too.
  std::string id = common::SecureToken(8);

  int Humans() const {
    return static_cast<int>(std::ranges::count_if(seats, [](auto* c) { return c != nullptr; }));
  }
};

// The ground of the table's map. An id that names no map is played on the first, as the clients
// load the first map for it.
const terrain::Landscape& TurnGroundOf(Assets& assets, const ValueTable& values, int map);

}  // namespace craterwind::practice
