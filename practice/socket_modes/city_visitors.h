// What the guild cities keep of each city, its visitors and the shots in flight; shared by the
// files of GuildCities.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/city_rules.h"
#include "practice/socket_modes/turn_rules.h"
#include "socket_modes/city/city_parts.h"

namespace craterwind::practice {

struct GuildCities::Visitor {
  Character* character = nullptr;
  std::string id;  // the socket id, by which the clients name its fighter
  std::string gid;
  turn::Fighter fighter;  // its tag is the socket id
  bool facingRight = true;
  int revives = 0;
  int flying = 0;       // shots of its volley still in the air
  bool inZone = false;  // counted in the defence zone
  turn::Stride stride;  // of its reported places
  // Its SP as of `spAt` on the runtime's clock; it grows back by itself up to the whole.
  float sp = 0;
  double spAt = 0;

  bool Dead() const { return !fighter.Alive(); }
  // Its SP at `now`, grown back by `perSecond` up to `whole`.
  float SpAt(double now, float whole, float perSecond) const {
    return std::min(whole, sp + static_cast<float>(now - spAt) * perSecond);
  }
};

struct GuildCities::City {
  struct Tower {
    int id = 0;
    Vec2 at;
    float hp = 0;
    float maxHp = 0;
    int level = 1;
    double risesAt = 0;  // once fallen
  };

  std::string gid;
  std::string name;
  std::vector<Visitor> visitors;
  std::vector<Tower> towers;
  // Once up, the shield stands while a defender is in the zone, though intruders come in.
  socket_modes::DefenceZone zone;
  bool shield = false;

  // Its own guild's members defend it; the others visit.
  int SideOf(const Visitor& visitor) const {
    return visitor.gid == gid ? city::defenders : city::visitors;
  }
  // What a blast at `at` may strike: the visitors, in their order, then the towers. The standing
  // shield shelters what is inside the zone from a blast in or beside it.
  std::vector<city::Target> Targets(Vec2 at, float zoneFrom, float zoneTo) const;
};

struct GuildCities::Flight {
  std::string gid;  // of the city that it flies in
  int shooter = 0;  // character id
  Vec2 from;
  Vec2 velocity;
  double until = 0;
  int shells = 0;         // bombs bought for its volley
  bool shielded = false;  // the shield stood as it left
};

}  // namespace craterwind::practice
