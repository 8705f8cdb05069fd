// Makes the town feel lived in: its folk stroll, say a word now and then, and greet newcomers.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "practice/feature.h"

namespace craterwind::practice {

class Townsfolk : public Feature {
 public:
  // After the world has been seeded.
  explicit Townsfolk(Backend& backend);

 private:
  struct Stroller {
    const Character* character = nullptr;
    float home = 0;
    std::vector<std::string> sayings{};
    std::size_t said = 0;
    double walkAt = 0;  // game seconds
  };

  void Tick();
  void Greet(Player& player);
  std::string SessionOf(const Player& player) const;
  void Answer(Player& player, const Character& character);
  static const std::string& NextSaying(Stroller& stroller);

  // Their own, so that their whims never shift the luck of a forge or a chest.
  Random random{7};
  std::vector<Stroller> strollers;
  std::set<int> toGreet;  // characters
  // The log-in in which each character was last greeted: a link that broke and came back is the
  // same one.
  std::map<int, std::string> greeted;
  std::size_t speeches = 0;
  double speakAt = 0;
};

}  // namespace craterwind::practice
