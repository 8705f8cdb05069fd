// Sells the items of a character's three battle slots, and takes away those that it uses.
#pragma once

#include <vector>

#include "practice/feature.h"

namespace craterwind::practice {

class BattleItemShop : public Feature {
 public:
  explicit BattleItemShop(Backend& backend);

  // The item ids of a character's slots 1 to 3, 0 for an empty one.
  static std::vector<int>& SlotsOf(Character& character);

 private:
  void Buy(Player& player, const net::Json& data);
};

}  // namespace craterwind::practice
