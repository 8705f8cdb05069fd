// The guild city's rules, as plain functions: what a revive costs, how strong a tower is, what a
// fighter's SP buys of a volley, whether a reported impact lies on its shot's path, and what a
// blast does to the fighters and towers around it. The damage is the battle server's own rule.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle_protocol/city_events.h"
#include "engine/core/geometry.h"
#include "engine/core/random.h"
#include "engine/scene/element.h"
#include "practice/socket_modes/turn_rules.h"

namespace craterwind::practice::city {

using battle_protocol::city_event::RevivePrice;

inline constexpr int defenders = 1;  // the team of the city's own guild
inline constexpr int visitors = 2;   // of every other guild

// A simple fighter sends its barrel's world angle, which a mirrored fighter gives as 360 less its
// aim: the aim above level, toward the side it faces, in (-180, 180].
float Elevation(float shootAngle, bool facingRight);

// A tower's HP at a guild's level.
float TowerHp(int level, float base, float perLevel);

// Whether an impact at `at` lies on the path of a shot that left `from` at `velocity` under
// `gravity`, within `slack` units, before `longest` seconds of flight. The path ends in the
// ground, where `inGround` says a point lies, as the turn battle's way does.
bool OnPath(Vec2 from, Vec2 velocity, float gravity, Vec2 at, float slack, float longest,
            const std::function<bool(Vec2)>& inGround = {});

// What a city's shot bursts on besides the ground and the fighters' hulls, where the scene that its
// clients fly it in stands them: each tower's shield, a box, and the dome over the defence zone.
struct Shapes {
  std::vector<Rect> towers;
  Vec2 domeCentre;
  float domeRadius = 0;
};
// The box colliders of the scene's objects tagged "Shield" and the circle of the one tagged
// "BigShield", placed as the scene places them.
Shapes ShapesOf(const Element& scene);
// Whether a shot that left `from` has gone, at `at`, deeper than `depth` into one of `shapes`,
// where every copy of it has burst: a tower's shield, or the dome while it `stands`. A shape that
// the shot left from inside stops nothing, as its copies may fly out of it.
bool Stops(const Shapes& shapes, Vec2 from, Vec2 at, float depth, bool stands);

// What a volley's options cost in SP: the trident, each double and each bomb.
struct OptionPrices {
  float trident = 0, twice = 0, bomb = 0;
};
// What a shot's request asks for.
struct Wanted {
  bool trident = false;
  int numbshot = 1;  // 1, or 3 and 5 for one and two doubles
  int bombs = 0;
};
struct Options {
  int repeats = 1;  // projectiles
  int shells = 0;   // bombs bought
  float spLeft = 0;
};
// The options that `sp` pays for of those wanted, in the order that the client buys them: the
// trident first, which adds two projectiles as in the turn battle, then each double, which adds
// two, then the bombs, which the client buys at the release when nothing else was bought. A
// volley holds five.
Options BuyOptions(float sp, const OptionPrices& prices, const Wanted& wanted);

// A fighter or a tower, as a blast sees it.
struct Target {
  std::string name;  // the fighter's socket id, or "T" + the tower's id
  int team = defenders;
  Vec2 at;
  float hp = 0;
  bool sheltered = false;  // under the standing shield
  battle_rules::Stats stats;
};

// What a shot of `shooter` (one of `targets`) landing at `at` with `shells` bombs bought does: the
// battle server's damage to each living enemy in the blast that no shield covers. Applies it to
// `targets`.
std::vector<turn::Blow> Blast(const battle_rules::ServerData& data, std::vector<Target>& targets,
                              const turn::Fighter& shooter, Vec2 at, int shells, Random& random);

}  // namespace craterwind::practice::city
