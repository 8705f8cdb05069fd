/*
 * Holds the fixed battle content as compile-time tables and answers lookups in them. Monsters are
 * found by their index, waves by searching for map and number, and spawn points by mode first and
 * then by map. The lookups hand out references and spans into these tables, so nothing is copied
 * and the results stay valid for the whole program. A missing wave or map gives an empty span,
 * whereas a bad id or slot throws.
 */
#include "battle_server/balance/battle_content.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/error.h"

namespace craterwind::battle_server {
namespace {

// clang-format off
constexpr auto monsters = std::to_array<MonsterKind>({
    // The columns are the fields of MonsterKind.
    {0, -1, 8, 45, 25,   0, 1,  5, 0, 0,  0, 0, 120},  // 0
    {0,  0, 8, 45, 25,   0, 1,  5, 0, 0,  0, 0, 120},  // 1
    {0,  1, 8, 45, 15,  30, 4,  5, 0, 0,  0, 0, 120},  // 2
    {0,  1, 5, 10, 15,  30, 5,  1, 0, 1,  0, 0, 120},  // 3
    {0,  1, 5, 50, 15,  30, 5,  5, 1, 0,  0, 0, 120},  // 4
    {0,  0, 8, 30, 25,   0, 1,  0, 0, 0,  0, 0, 120},  // 5
    {0,  1, 7, 40, 12,  30, 1,  0, 0, 0,  0, 0, 120},  // 6
    {0,  1, 6, 40, 17,  30, 3, 12, 0, 0,  0, 0, 120},  // 7
    {0,  1, 5, 45, 20,  30, 4, 12, 1, 0,  0, 0, 120},  // 8
    {0,  1, 5, 15, 15,  30, 4,  6, 0, 1,  0, 0, 120},  // 9
    {0,  1, 7, 15, 20,  30, 4, 11, 0, 1,  0, 0, 120},  // 10
    {0,  1, 5, 40, 12,  30, 1,  0, 0, 0,  0, 0, 120},  // 11
    {0,  1, 6, 40, 17,  30, 3,  1, 0, 0,  0, 0, 120},  // 12
    {0,  1, 6, 40, 20,  30, 3,  1, 1, 0,  0, 0, 120},  // 13
    {1,  1, 7, 45, 20, 150, 4,  1, 0, 0,  1, 0, 120},  // 14
    {1,  1, 6, 45, 25, 150, 3,  1, 0, 0,  2, 0, 150},  // 15
    {1,  1, 6, 35, 14, 150, 3,  5, 0, 0,  3, 0, 150},  // 16
    {1,  1, 6, 35, 18, 150, 3,  6, 0, 0,  4, 0, 150},  // 17
    {1,  1, 5, 35, 16, 150, 3,  5, 0, 0,  5, 2, 175},  // 18
    {1,  1, 6, 35, 18, 150, 3,  1, 0, 0,  7, 2, 190},  // 19
    {1,  1, 6, 35, 10, 150, 3,  5, 0, 0,  8, 2, 175},  // 20
    {1,  0, 6, 55, 25,   0, 3, 12, 0, 0,  9, 0, 150},  // 21
    {1,  0, 5, 55, 50,   0, 3,  1, 1, 0, 10, 2, 150},  // 22
    {1,  0, 5, 45, 25,   0, 3,  1, 0, 0, 11, 0, 150},  // 23
    {1,  0, 5, 50, 30,   0, 5,  8, 1, 0, 12, 0, 150},  // 24
    {1,  1, 6, 45, 25, 150, 3,  1, 0, 0, 11, 0, 150},  // 25
    {1,  1, 6, 50, 30, 150, 5,  8, 1, 0, 12, 0, 150},  // 26
    {1,  1, 6, 45, 25, 150, 3, 12, 0, 0, 13, 2, 150},  // 27
    {1,  1, 6, 50, 28, 150, 5,  7, 1, 0, 14, 2, 150},  // 28
    {1,  0, 6, 50, 28, 150, 5,  6, 1, 0, 15, 2, 150},  // 29
});
// clang-format on

constexpr int caravanId = 1;
// The fields follow the same order as the rows above: it shoots up to 16 units, rides mount 2, and
// its speed of 75 means 0.75 units a second.
constexpr MonsterKind caravan{1, 0, 5, 35, 16, 100, 3, 1, 0, 0, 6, 2, 75};

// AdventureType and WaveFriends both test this number, so the map's type and its friends stay in
// step.
constexpr int escortMap = 5;
// The type here is a friend's id and is looked up with Friend; monster 1 is something else.
constexpr std::array escortFriends{WaveSlot{.type = caravanId, .x = -74, .level = 30}};

// This must be at least the length of the longest list below, which is wave 1 of map 6 with 11
// monsters. A longer list would not compile, because the copy would run past the array during
// constant evaluation.
constexpr std::size_t largestWave = 11;
// The constructor deduces the count from the braces of a row. Slots past the count keep their
// default values, which look like a monster 0 at x 0, so readers have to stop at the count.
struct Wave {
  template <std::size_t Count>
  constexpr Wave(int map, int number, const WaveSlot (&list)[Count])
      : map(map), number(number), count(Count) {
    std::ranges::copy(list, slots.begin());
  }

  int map;
  int number;
  std::size_t count;
  std::array<WaveSlot, largestWave> slots{};
};

// Lets a row say boss or !boss in place of a bare true or false. Map 0 has to spell out !boss to
// reach the level behind it: {0, -42, !boss, 1} is monster 0 at x -42 with level 1. The other rows
// leave the level at 0.
constexpr bool boss = true;
constexpr auto waves = std::to_array<Wave>({
    {0, 1, {{0, -42, !boss, 1}, {0, -45, !boss, 2}, {0, -39, !boss, 1}}},
    {0, 2, {{1, -37, !boss, 1}}},
    {1, 1, {{1, -35}, {2, -31}, {1, -27}, {1, -25}, {2, -22}, {2, -19}, {3, -16}, {4, -15}}},
    {2, 1, {{5, -72}, {6, -68}, {5, -64}, {7, -60}, {5, -60}}},
    {2, 2, {{3, -38}, {3, -32}, {3, -26}, {3, -20}, {3, -44}}},
    {2, 3, {{6, -12}, {6, -8}, {7, -3}, {6, 7}, {5, 10}, {7, 12}, {5, 13}, {8, 17, boss}}},
    {3, 1, {{9, -10}, {10, -5}, {9, 0}, {10, 5}, {9, 12}, {10, 20}, {9, 30}, {10, 40}}},
    {3, 2, {{11, 50}, {11, 55}, {11, 60}, {12, 65}, {11, 70}, {11, 75}, {12, 80}, {13, 85, boss}}},
    {4, 1, {{14, 35}, {15, 35}, {14, -35}, {15, -35}, {16, 35}, {17, -35}}},
    {4, 2, {{14, 35}, {15, 35}, {14, -35}, {15, -35}, {16, 35}, {17, -33}, {18, -35}}},
    {5, 1, {{18, -105}, {19, -101}, {20, -104}, {14, -20}, {15, -24}, {16, -28}}},
    {5, 2, {{14, 20}, {17, 16}, {16, 12}, {18, 14}, {19, -44}, {20, -40}}},
    {5, 3, {{14, 64}, {17, 60}, {16, 56}, {18, -4}, {19, -8}, {20, 0}}},
    {6,
     1,
     {{21, -35},
      {21, -17},
      {21, -13},
      {21, -9},
      {21, -2},
      {21, 2},
      {21, 8},
      {21, 15},
      {21, 19},
      {21, 40},
      {21, 36}}},
    {6, 2, {{14, 70}, {15, 66}, {16, 62}, {17, 58}, {18, 54}, {19, 50}}},
    {6, 3, {{21, 89}, {21, 93}, {21, 99}, {21, 101}, {21, 97}, {21, 91}, {21, 94}, {22, 105}}},
    {7, 1, {{23, 43}, {23, 37}, {23, 49}, {24, -60}, {23, -67}, {23, -55}}},
    {8, 1, {{25, -45}, {25, -46}, {25, -48}, {26, -50}}},
    {8, 2, {{26, -52}, {26, -53}, {27, -54}, {28, -55}}},
    {8, 3, {{29, 49}, {23, 43}, {24, 37}, {27, -53}, {27, -54}, {28, -55}}},
});

using ArenaSpawns = std::array<float, 6>;
// Rows start at map 1, so the index is the map less one. In each row slots 1-3 lie left of the
// centre and slots 4-6 right of it.
constexpr std::array arenaSpawns{
    ArenaSpawns{-19.5f, -9, -22.8f, 18.5f, 9, 22},      // map 1
    ArenaSpawns{-18.5f, -10, -23.4f, 18.5f, 9, 23.4f},  // 2
    ArenaSpawns{-15, -4.5f, -22.5f, 18.2f, 11, 22.5f},  // 3
    ArenaSpawns{-15, -4.5f, -20.5f, 16.5f, 10, 20.5f},  // 4
    ArenaSpawns{-14, -7, -20.5f, 14, 7, 20.5f},         // 5
    ArenaSpawns{-13.4f, -7, -19, 13.4f, 7, 19},         // 6
};

using PartySpawns = std::array<float, 3>;
// Unlike the arenas, these rows are indexed by the map number itself, starting from 0.
constexpr std::array<PartySpawns, adventureMapCount> adventureSpawns{{
    {-60, -53, -59},
    {-55, -53, -59},
    {-88, -86, -92},
    {-30, -27, -34},
    {0, 7, -7},
    {-70, -63, -77},
    {-70, -63, -77},
    {0, -7, 4.5f},
    {-9, -12, -6},
}};

// All lands share one layout.
constexpr int landCount = 10;
// One x for each team, picked by the team's number: slot 1 gives -102, slot 2 gives 102.
constexpr std::array<float, 2> landWarSpawns{-102, 102};
constexpr std::array<float, 2> landCaravanSpawns{-83, 119};

// Adventure is tested first because its map 0 is valid, while the check after it turns away
// numbers below 1 for the other modes. That check also keeps map - 1 from going negative.
std::span<const float> SpawnPoints(GameMode mode, int map) {
  if (mode == GameMode::Adventure && InRange(adventureSpawns, map)) return At(adventureSpawns, map);
  if (map < 1) return {};
  if (mode == GameMode::Arena && InRange(arenaSpawns, map - 1)) return At(arenaSpawns, map - 1);
  if (!IsWar(mode) || map > landCount) return {};
  return mode == GameMode::LandWar ? landWarSpawns : landCaravanSpawns;
}

}  // namespace

const MonsterKind& Monster(int id) { return At(monsters, id); }

const MonsterKind& Friend(int id) {
  if (id != caravanId) Fail("there is no friend {}", id);
  return caravan;
}

// The number of waves is the number of rows for the map, so map 5 has three. Wave numbers must
// therefore run from 1 without gaps or repeats.
int AdventureWave(int map) { return static_cast<int>(std::ranges::count(waves, map, &Wave::map)); }

int AdventureType(int map) { return map == escortMap ? 1 : 0; }

std::span<const WaveSlot> WaveMonsters(int map, int wave) {
  for (const Wave& row : waves) {
    // Only the filled part of the row is returned: wave 2 of map 3 yields 8 slots out of 11.
    if (row.map == map && row.number == wave) return std::span(row.slots).first(row.count);
  }
  return {};
}

std::span<const WaveSlot> WaveFriends(int map, int wave) {
  if (map == escortMap && wave == 1) return escortFriends;
  return {};
}

int SpawnPointCount(GameMode mode, int map) {
  return static_cast<int>(SpawnPoints(mode, map).size());
}

// Slot 4 on arena map 1 reads index 3, which is 18.5. Without such a map the span is empty, so no
// slot is accepted.
float ArenaPos(GameMode mode, int map, int slot) {
  const std::span<const float> points = SpawnPoints(mode, map);
  return At(points, slot - 1);
}

}  // namespace craterwind::battle_server
