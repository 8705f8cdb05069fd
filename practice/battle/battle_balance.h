// The battle table as a battle server gets it, and as the backend's own referees read it.
#pragma once

#include <string>

#include "battle_server/balance/server_data.h"
#include "engine/scene/element.h"
#include "net/json.h"
#include "practice/value_table.h"

namespace craterwind::practice {

// "GetDataServer": every value of the battle table, and the password that the server's outcomes
// must carry.
net::Json BalanceOrder(const ValueTable& battle, const std::string& outcomePassword);

// What a battle server makes of that order, for the modes that the backend referees itself (the
// turn tables, the guild cities). Made once, as a table: `backend.Table<Balance>("battle").data`.
struct Balance {
  explicit Balance(const Element& root);

  battle_server::ServerData data;
};

}  // namespace craterwind::practice
