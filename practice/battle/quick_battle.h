// The quickest look at the game: whoever signs in is sent straight into a battle against the
// computer, by the usual way.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "practice/battle/battle.h"
#include "practice/feature.h"

namespace craterwind::practice {

class QuickBattle : public Feature {
 public:
  // `guest` gets a character, so that its client is asked nothing. Throws when there is no such
  // mode or map; without a map it takes the mode's first.
  QuickBattle(Backend& backend, int mode, std::optional<int> map, std::string_view guest);

  // The first and the last map of a mode. Throws when there is no such mode.
  static std::pair<int, int> MapsOf(int mode);

 private:
  void Begin(Player& player);
  Seat& EnterWar(Character& character);

  GameMode mode;
  int map;
  Ref<Battle> war;
};

}  // namespace craterwind::practice
