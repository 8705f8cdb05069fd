#include "practice/battle/battle_balance.h"

#include "battle_server/control/payloads.h"
#include "terrain/crater_tables.h"

namespace craterwind::practice {

net::Json BalanceOrder(const ValueTable& battle, const std::string& outcomePassword) {
  net::Json order = net::Json::Object({{"ServerPassword", outcomePassword}});
  for (const auto& [key, value] : battle.All()) order.Set(key, value);
  return order;
}

Balance::Balance(const Element& root) {
  // The craters are the battle server's own: the backend digs no ground.
  terrain::CraterTables craters;
  battle_server::ReadBalance(BalanceOrder(ValueTable(root), ""), data, craters);
}

}  // namespace craterwind::practice
