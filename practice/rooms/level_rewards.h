// Pays for the levels that a character has gained, when it is back in the town to see it.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class LevelRewards : public Feature {
 public:
  explicit LevelRewards(Backend& backend);

 private:
  void Claim(Player& player);
};

}  // namespace craterwind::practice
