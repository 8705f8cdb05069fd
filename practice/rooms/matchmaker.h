// Sends started rooms into battle: two alike against each other, a lone one against bots, and a
// dungeon party straight in.
#pragma once

#include <initializer_list>

#include "practice/feature.h"
#include "practice/rooms/room.h"

namespace craterwind::practice {

class Matchmaker : public Feature {
 public:
  explicit Matchmaker(Backend& backend);

 private:
  void Tick();
  void Consider(Room& room);
  Room* RivalOf(const Room& room) const;
  BattleOrder ArenaOrder(const Room& room) const;
  Bots BotsFor(const Room& room) const;
  void Launch(BattleOrder order, std::initializer_list<Room*> rooms) const;
};

}  // namespace craterwind::practice
