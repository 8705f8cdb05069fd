// The statistics of a fighter, and where those of players, monsters and bots come from.
#pragma once

#include "battle_rules/names.h"
#include "battle_server/loadout.h"

namespace craterwind::battle_rules {

struct Stats {
  float HpStat = 0;
  float DefStat = 0;   // against plain shots
  float MdefStat = 0;  // against specials, power shots and damage over time
  float DmrStat = 0;   // adds to either defence
  float AgilityStat = 0;
  float AttackStat = 0;
  float MattackStat = 0;
  float DmgStat = 0;  // adds to either attack
  float CrtStat = 0;
  float LuckStat = 0;
  float ResStat = 0;  // against the critical share of a hit
  float SpStat = 0;

  friend bool operator==(const Stats&, const Stats&) = default;
};

Stats PlayerStats(const battle_server::FighterStats& sheet);

// Each level adds a tenth to everything but agility and SP.
Stats MonsterStats(int level);

// Bots are the average of the players whom they face, scaled by their level.
class BotStatPool {
 public:
  void Add(const Stats& player);
  Stats BotStats(const ServerData& data, int botLevel) const;

 private:
  Stats sum;
  int numbPlayerSpawn = 0;
};

}  // namespace craterwind::battle_rules
