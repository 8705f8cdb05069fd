// The battle content that is fixed in the program: modes, maps, monsters, waves and spawn points.
#pragma once

#include <array>
#include <span>

#include "battle_protocol/vocabulary.h"

namespace craterwind::battle_server {

using battle_protocol::GameMode;
using battle_protocol::mountCount;
using battle_protocol::weaponCount;
using battle_protocol::weaponLevelCount;

// Sizes of the tables; every id and level counts from 0.
constexpr int itemCount = 6;
constexpr int guildLevelCount = 6;
constexpr int battleTypeCount = 10;
constexpr int botIdCount = 12;
constexpr int adventureMapCount = 9;

// The arena round in which the closing beams appear, by battle type.
constexpr std::array<int, battleTypeCount> ArenaLight{5, 10, 10, 25, 10, 10, 12, 8, 30, 30};

// A kind of monster or friend. Its names are those of the balance sheets.
struct MonsterKind {
  int type;     // 1: built like a player; 0: a beast
  int ai;       // -1 never acts, 0 stands and shoots, 1 also walks
  int to;       // seconds between two searches for a target
  int angle;    // of its shots, in degrees
  int wrange;   // how far it shoots
  int wmrange;  // how far away it notices a target and walks toward it
  int nskill;   // its ordinary skill
  int sskill;   // its weapon special
  int pskill;   // 1 for a kind with power shots
  int gravity;  // 1: it floats until it dies
  int bid;      // the look of a kind built like a player, else 0
  int mid;      // its mount
  int lspeed;   // walking speed in hundredths of a unit a second

  bool HumanLike() const { return type == 1; }
  bool Floats() const { return gravity == 1; }
};

// Both throw for an id without a kind. Monsters are 0-29; the only friend is 1.
const MonsterKind& Monster(int id);
const MonsterKind& Friend(int id);

// What every monster and friend has at level 0.
struct MonsterStats {
  int hp = 200;
  int def = 50;
  int mdef = 50;
  int dmr = 25;
  int agi = 3200;
  int atk = 100;
  int matk = 100;
  int dmg = 50;
  int crt = 100;
  int luck = 100;
  int res = 100;
};

struct WaveSlot {
  int type;  // a monster's or a friend's id
  int x;
  bool boss = false;
  int level = 0;  // 0 where the backend decides it: ask ServerData::MonsterLevel
};

// The number of waves of an adventure map; 0 for any other number.
int AdventureWave(int map);
// 1 for an escort map, on which the players guard friends; 0 for a map of waves to clear.
int AdventureType(int map);
// Waves count from 1. Empty for a wave that the map lacks.
std::span<const WaveSlot> WaveMonsters(int map, int wave);
std::span<const WaveSlot> WaveFriends(int map, int wave);

// The number of spawn points of a map; 0 when the mode has no such map.
int SpawnPointCount(GameMode mode, int map);
// The x of a spawn point. `slot` counts from 1: the tag, or in a war the team. Throws without one.
float ArenaPos(GameMode mode, int map, int slot);

}  // namespace craterwind::battle_server
