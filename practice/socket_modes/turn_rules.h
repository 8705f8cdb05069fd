// The turn battle's rules, as plain functions of its fighters: who acts next, the wind, where a
// volley goes, what a blast does and who has won. The damage is the battle server's own rule.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle_rules/rules/stats.h"
#include "common/wind.h"
#include "engine/core/geometry.h"
#include "engine/core/random.h"
#include "socket_modes/fighter/fighter_rules.h"

namespace craterwind::terrain {
class Landscape;
}  // namespace craterwind::terrain

namespace craterwind::practice::turn {

using battle_rules::ServerData;

inline constexpr int seatCount = 6;
inline constexpr int neitherTeam = 3;
// Of the fighter's own turns: a shield rises for two, invisibility lasts three.
inline constexpr int shieldTurns = 2;
inline constexpr int invisibleTurns = 3;
// An ice bomb's victim sits out two of its turns; its clients count them and the thaw from 3.
inline constexpr int icedTurns = 2;
// A shot leaves this far above its fighter, who is about 2 units tall.
inline constexpr float seatRise = 2.6f;

namespace skill = socket_modes::skill;
namespace battle_item = socket_modes::battle_item;
using socket_modes::Status;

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
  // SP, what it has armed and its statuses' flags, kept by the fighter's own rules; locked but
  // in its own turn.
  socket_modes::FighterState state{.lockPlayer = true};
  std::array<int, battle_item::slotCount> items{};               // the battle items of its belt
  std::array<int, socket_modes::statuses.size()> statusTurns{};  // by Status
  int shieldTurns = 0;
  int inviTurns = 0;

  bool Alive() const { return hp > 0; }
  bool Shielded() const { return shieldTurns > 0; }
  bool Invisible() const { return inviTurns > 0; }
  int& TurnsOf(Status status) { return statusTurns.at(static_cast<std::size_t>(status)); }
};

// The tag and team of seat 0 to 5.
std::string TagOf(int seat);
int TeamOf(int seat);

// A fighter's statuses, shield and invisibility lose one turn as each of its turns begins, a
// frozen one's too, as its clients count them; what reaches 0 ends.
void CountDownEffects(Fighter& fighter);
// Its turn to act: the count down, then its SP refilled and nothing armed.
void BeginOwnTurn(Fighter& fighter);

struct NextTurn {
  int seat = -1;             // -1 when nobody can act
  std::vector<int> skipped;  // frozen, in the order passed over; each lost a frozen turn
  bool newRound = false;     // the order wrapped past seat 0
};
// The living seat after `current` (-1 before the first turn) in the order P1, P4, P2, P5, P3, P6.
NextTurn NextActor(std::vector<Fighter>& fighters, int current);
// The place of a seat in that order, from 1.
int TurnNumberOf(int seat);

// How far a fighter's reported places may carry it. A client reports its place every
// `reportSeconds` while it walks, and a report goes at most `reach` from the last; a flood of
// reports, each within reach, would otherwise carry it across the map at once. The reach grows
// back at that pace, up to one report's worth, so that two honest reports that come together both
// count. A link that stalls delivers the reports of the stall together, once it moves again: those
// that come in one frame after a quiet spell share the reach of the reports that it held back, up
// to `longestStall`. A report beyond what is left is gone toward as far as that goes: a place left
// behind by a longer stall then catches up with its fighter at the pace of the reach, where
// refusing every later report, too far from it, kept it behind for good. Such a report is a step
// from the report before it (`last`), though not from the place.
struct Stride {
  static constexpr double reportSeconds = 0.2;
  static constexpr double longestStall = 2;
  float left = 0;
  double at = -1e9;          // when `left` was last reckoned
  std::optional<Vec2> last;  // the last report taken, which the place may be behind

  // Where a place at `from` moves toward a report at `to`: all the way if the step fits a report's
  // `reach` and what is left of it at `now`, else as far as they allow, which it then uses up.
  // Only the way sideways and up counts; a fall goes as deep as the report says.
  Vec2 Toward(Vec2 from, Vec2 to, float reach, double now);
};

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

// The wind's push on a shot, as the clients' wind zone gives it: the strength that the gauge
// prints, toward the side that it blows, on a shot's body of mass 1. Units a second squared.
Vec2 WindPush(const common::WindDraw& wind);

// A shot as every client flies it: the physics engine's fixed steps, each first speeding it up by
// `pull` (gravity and the wind's push), then moving it; no drag.
struct Flight {
  Vec2 from;
  Vec2 velocity;
  Vec2 pull;
};
// Whether an impact at `at` lies within `slack` of that way, before `longest` seconds of steps of
// `step` seconds. A client reports the shot's centre where it first met something, which lies on
// the way between two steps. The way ends in the ground, where `inGround` says a point lies:
// every client's shot stops there, a step in at most.
bool OnFlight(const Flight& flight, Vec2 at, float slack, float step, float longest,
              const std::function<bool(Vec2)>& inGround = {});
// Whether `at` lies deeper than `depth` inside a body of the map's ground.
bool InGround(const terrain::Landscape& landscape, Vec2 at, float depth);
// Whether `at` lies no further than `reach` outside a body of the map's ground, beside or above.
bool NearGround(const terrain::Landscape& landscape, Vec2 at, float reach);
// Whether a shot whose centre is at `at` touches, within `slack`, the hull of a fighter that stands
// at `body`: the box of 1.1 by 1.5 units above its wheels, met by the shot's radius of 0.15.
bool TouchesHull(Vec2 body, Vec2 at, float slack);

// What a volley carries, as its shooter armed it.
struct Payload {
  int skill = 0;    // the weapon skill, 0 for none
  int shells = 0;   // Bomb presses: each adds to the attack
  int doubles = 0;  // each adds a projectile and takes from the attack
  bool triden = false;
  bool iceBomb = false;
};
Payload PayloadOf(const socket_modes::ShotModifiers& shot);
// A double adds one, the trident two; five at most.
int ProjectilesOf(const Payload& payload);

struct Blow {
  int seat = 0;
  int damage = 0;
  bool critical = false;
  bool kills = false;
  int skill = 0;  // the status that it puts on for `turns`, 0 for none
  int turns = 0;
  bool frozen = false;     // by the ice bomb, which does no damage
  bool breaksIce = false;  // a blow on a frozen fighter frees it, and hurts it the more
};
// What an impact at `at` of a shot of `shooter` does to every living enemy in its blast, by the
// battle server's damage rule. A shield takes a plain shot whole; a hit ends invisibility.
// Applies the damage and the statuses to `fighters`.
std::vector<Blow> Blast(const ServerData& data, std::vector<Fighter>& fighters, int shooter,
                        const Payload& payload, Vec2 at, int effectTurns, Random& random);

struct BotAim {
  float degrees = 45;
  bool facingRight = true;
  float power = 1;
};
// A bot aims at the nearest living enemy that it can see with the hosted battle's bot rule, which
// knows nothing of the wind, from where its shot leaves; a little off with `jitter`. Nothing when
// it sees no enemy.
std::optional<BotAim> AimBot(const std::vector<Fighter>& fighters, int bot, float gravity,
                             float jitter, Random& random);

}  // namespace craterwind::practice::turn
