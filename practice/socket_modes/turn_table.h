// One turn battle as the backend runs it: six seats, bots in the empty ones, turns with a
// countdown, a wind each turn, shots that only it launches and impacts that it takes once. It knows
// nothing of connections: a seat's requests come from whoever owns the connection, and what it
// decides leaves through `send`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/json.h"
#include "practice/socket_modes/turn_rules.h"

namespace craterwind::practice::turn {

struct Times {
  double open = 11;      // from the start to the first turn, while the camera pans
  double turn = 20;      // a player's: the 1 s delay, the 15 s countdown and the longest charge
  double bot = 2;        // a bot's thinking
  double flight = 8;     // after which a shot that nobody reported is lost
  double between = 2.5;  // from a volley's end to the next turn
  int rounds = 20;       // then it ends on points
  float gravity = 9.81f;
  float spread = 6;  // degrees between the shots of a double
  float botJitter = 0.05f;
  int effectTurns = 2;     // of a status that a weapon skill's hit puts on
  float pathSlack = 0.5f;  // how far off its way a reported impact may lie
  float step = 1.0f / 60;  // the clients' physics step: their fixed frame
  float deadlyTop = -13;   // where the deadly zone under every map begins
  // SP that a unit walked sideways costs. Its client pays 5 for each 0.2 s of its wheels' 3 units a
  // second, and 5 as it sets out; this asks less, as a roll or a fall runs on unpaid.
  float walkSp = 4;
};

// What a fighter's "fireBullet" asks for. Where it leaves is the backend's own record.
struct Fire {
  float degrees = 0;
  bool facingRight = true;
  float power = 0;
  int numbshot = 1;  // 0 is a pass; otherwise what the fighter armed decides
};

class Table {
 public:
  // To every seat but `except`, which is -1 for none. MyTurn and the like are filled in per seat
  // by the caller's `send`.
  using Send = std::function<void(int except, std::string_view event, const net::Json& data)>;

  Table(const ServerData& data, Times times, std::uint64_t seed, Send send);

  // Before Start: the seats in order, with bots for the empty ones.
  std::vector<Fighter> fighters;

  void Start(double now);
  void Tick(double now);

  // Requests. Each returns whether it changed anything.
  bool Shoot(int seat, const Fire& fire, double now);
  bool Impact(int seat, std::string_view id, Vec2 at, double now);
  // Only in the seat's own turn; a walk sideways costs SP, and goes no further once they are spent.
  bool Move(int seat, Vec2 at);
  void Leave(int seat, double now);
  // The seat's fighter fell into the deadly zone, as only its own client sees: it lies at `into`.
  bool Fall(int seat, Vec2 into, double now);
  // Presses of the seat whose turn it is, taken only as its fighter's own rules take them: a
  // skill or the ice bomb ("SkillEmit"), and the heal and invisibility items.
  bool Skill(int seat, int skillId);
  enum class Healed { yes, no, unhurt };
  // A fighter at full HP keeps its heal and SP: the heal would bring it nothing.
  Healed Heal(int seat);
  bool Vanish(int seat);

  // A battle item has left the belt of `seat`: slot 0 to 2.
  std::function<void(int seat, int slot)> itemUsed;
  // A shot of `seat` has struck a foe, and downed `downed` of those that it struck.
  std::function<void(int seat, int downed)> struck;
  // Whether a point lies inside the map's ground, where every shot's way ends.
  std::function<bool(Vec2 at)> inGround;
  // Whether a shot at a point touches the map's ground, within the way's slack.
  std::function<bool(Vec2 at)> nearGround;

  // Until the first turn is given, while the cameras pan over the seats.
  bool Opening() const { return stage == Stage::Waiting || stage == Stage::Opening; }
  bool Over() const { return winner != 0; }
  int Winner() const { return winner; }
  int Current() const { return current; }
  // Whether the seat's countdown ran out in the turn that the table has not yet given on: what it
  // sends now left in time on its own clock and came too late over the link.
  bool RanOut(int seat) const { return seat == ranOut; }
  // The same for the turn before the one now played: what the seat sends now came over the link
  // after the next turn was given.
  bool RanOutBefore(int seat) const { return seat == ranOutBefore; }

 private:
  enum class Stage { Waiting, Opening, Aiming, Flying, Between, Over };
  struct Flying {
    int seat = 0;
    Payload payload;
    Flight flight;
    // The first report of another seat that its shooter's word would not let count: once the
    // shooter leaves, the others have told already, and that one lands it.
    std::optional<Vec2> told;
  };

  void GiveTurn(double now);
  void EndVolley(double now);
  void Finish(int team);
  void BotShoots(double now);
  void Launch(const Fire& fire, double now);
  // The shot bursts at `at`, which its reports have been found to allow.
  void Burst(std::map<std::string, Flying, std::less<>>::iterator shot, Vec2 at, double now);
  bool Acting(int seat) const;
  // Whether a report of `seat` may tell where a shot of `shooter` burst.
  bool Reports(int seat, int shooter) const;
  // Whether a shot at `at` meets something that it bursts on.
  bool Touches(Vec2 at) const;
  // Takes an item of `itemId` from the seat's belt if its rules take the press.
  std::optional<socket_modes::Use> TakeItem(int seat, int itemId);

  const ServerData& data;
  Times times;
  Random random;
  Send send;
  Stage stage = Stage::Waiting;
  double deadline = 0;
  int current = -1;
  // Where the acting fighter stood as its turn began, and the lowest it has settled or fallen to
  // since: Freeze holds it there.
  Vec2 held;
  int ranOut = -1;        // the seat whose countdown ran out, until the next turn is given
  int ranOutBefore = -1;  // then that seat, until the turn after
  int roundNumber = 1;
  int turnNumber = 0;
  int winner = 0;
  int nextShot = 1;
  common::WindDraw wind{.force = 0, .direction = 1};
  std::map<std::string, Flying, std::less<>> flying;
};

}  // namespace craterwind::practice::turn
