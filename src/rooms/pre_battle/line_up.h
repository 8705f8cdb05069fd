// Who stands where on a pre-battle screen, as read from "ArenaInfo" and "AdventureInfo".
#pragma once

#include <string>
#include <vector>

#include "avatar/look.h"
#include "engine/core/geometry.h"
#include "net/json.h"

namespace craterwind::rooms {

enum class Side { Red, Blue };

struct Contender {
  avatar::Look look;
  int mount = avatar::noMount;
  int level = 1;
  std::string guildName;
  std::string posName;
  Vec2 place;  // within the team's anchor, in hundredths of a world unit
};

// The filled places of one side. With `bots`, their looks come from the bandits' table.
std::vector<Contender> ReadTeam(const net::Json& info, Side side, int teamSize, bool bots = false);

// An unknown id gives a nameless figure.
Contender Bandit(int id, int level);

}  // namespace craterwind::rooms
