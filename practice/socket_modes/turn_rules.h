// The turn battle's rules, as plain functions of its fighters: who acts next, the wind, where a
// volley goes, what a blast does and who has won. The damage is the battle server's own rule.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle_rules/rules/stats.h"
#include "engine/core/geometry.h"
#include "engine/core/random.h"

namespace craterwind::practice::turn {

using battle_rules::ServerData;

inline constexpr int seatCount = 6;
inline constexpr int neitherTeam = 3;

struct Fighter {
  std::string tag;  // "P1" to "P6"
  int team = 1;     // 1 for "P1" to "P3", 2 for the rest
  bool bot = false;
  bool present = true;  // a player who has left passes its turns
  float hp = 0;
  float maxHp = 0;
  int frozenTurns = 0;  // turns that it still sits out
  Vec2 position;
  battle_rules::Stats stats;
  int weaponId = 0;
  int weaponLevel = 0;

  bool Alive() const { return hp > 0; }
};

// The tag and team of seat 0 to 5.
std::string TagOf(int seat);
int TeamOf(int seat);

struct Wind {
  int wind = 0;     // 0 to 10
  int wdirect = 0;  // 0 blows left, 1 right
};
Wind DrawWind(Random& random);

struct NextTurn {
  int seat = -1;             // -1 when nobody can act
  std::vector<int> skipped;  // frozen, in the order passed over; each lost a frozen turn
  bool newRound = false;     // the order wrapped past seat 0
};
// The living seat after `current` (-1 before the first turn) in the order P1, P4, P2, P5, P3, P6.
NextTurn NextActor(std::vector<Fighter>& fighters, int current);
// The place of a seat in that order, from 1.
int TurnNumberOf(int seat);

// Once one team has none alive: the other team, or 3 when both died together.
std::optional<int> Winner(const std::vector<Fighter>& fighters);
// When the rounds run out: the team with more HP left, or 3.
int WinnerOnPoints(const std::vector<Fighter>& fighters);

struct Launch {
  Vec2 from;
  Vec2 velocity;
};
// `repeats` projectiles fanned `spread` degrees apart about the aim. `power` is the bar's share of
// full speed, clamped to [0, 1].
std::vector<Launch> Volley(Vec2 from, float degrees, bool facingRight, float power, int repeats,
                           float spread);

struct Blow {
  int seat = 0;
  int damage = 0;
  bool critical = false;
  bool kills = false;
};
// What an impact at `at` of a shot of `shooter` does to every living fighter in its blast. Applies
// the damage to `fighters`.
std::vector<Blow> Blast(const ServerData& data, std::vector<Fighter>& fighters, int shooter,
                        Vec2 at, Random& random);

struct BotAim {
  float degrees = 45;
  bool facingRight = true;
  float power = 1;
};
// A bot aims at the nearest living enemy with the hosted battle's bot rule; a little off with
// `jitter`. Nothing when no enemy lives.
std::optional<BotAim> AimBot(const std::vector<Fighter>& fighters, int bot, float gravity,
                             float jitter, Random& random);

}  // namespace craterwind::practice::turn
