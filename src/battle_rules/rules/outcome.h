// Who has won a battle that is over.
#pragma once

#include <optional>

#include "battle_rules/names.h"

namespace craterwind::battle_rules {

// The `whowin` of the report. In an adventure the players are team 1.
enum class Winner { Team1 = 1, Team2 = 2, Nobody = 3 };

struct Standing {
  GameMode mode = GameMode::Arena;
  bool royal = false;
  bool escort = false;
  int friendsAlive = 0;
  int team1Alive = 0;
  int team2Alive = 0;
  int lastSurvivor = 0;  // the tag number of the last living player
  bool WinPortalCon = false;
  bool outOfRounds = false;
  bool attackersGone = false;
};

struct Verdict {
  Winner whowin = Winner::Nobody;
  int whowinPlayer = 0;
  // Why it ended, for a battle that nobody decided.
  std::optional<battle_protocol::WarOverCode> notice;

  friend bool operator==(const Verdict&, const Verdict&) = default;
};

Verdict Judge(const Standing& standing);

}  // namespace craterwind::battle_rules
