// Sells the items of a character's three battle slots, and takes away those that it uses.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class BattleItemShop : public Feature {
 public:
  explicit BattleItemShop(Backend& backend);

 private:
  void Buy(Player& player, const net::Json& data);
};

}  // namespace craterwind::practice
