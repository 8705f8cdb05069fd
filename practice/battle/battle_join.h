// Answers the battle screen, from its first question to its ready report, and on its ways out.
#pragma once

#include <map>
#include <string>

#include "practice/battle/battle.h"
#include "practice/feature.h"

namespace craterwind::practice {

class BattleJoin : public Feature {
 public:
  explicit BattleJoin(Backend& backend);

 private:
  // A player with a seat.
  struct Asker {
    Player& player;
    Battle& battle;
    Seat& seat;
    const net::Json& data;
  };

  // From a player without a seat the event is dropped.
  void OnSeated(std::string event, void (BattleJoin::*handler)(const Asker&) const);
  void GiveAddress(const Asker& asker) const;
  void Address(const Battle& battle, Seat& seat) const;
  void GiveSignIn(const Asker& asker) const;
  void GiveAppearance(const Asker& asker) const;
  void GiveFaces(const Asker& asker) const;
  void Quit(Player& player, bool safely) const;
  net::Json AppearanceOf(const Seat& seat) const;

  // By character id: the camp that the last way out of a battle led to, through a war's portal.
  std::map<std::string, int, std::less<>> portalCamps;
};

}  // namespace craterwind::practice
