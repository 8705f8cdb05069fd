// What a backend does while a war runs: it supplies both sides, pays for stolen caravans, and calls
// the war off when its time is up.
#pragma once

#include <array>
#include <vector>

#include "practice/battle/battle.h"
#include "practice/feature.h"

namespace craterwind::practice {

// The "Stype" of an order.
enum class Supply { Cannon = 1, Medic = 2 };

class Wars : public Feature {
 public:
  explicit Wars(Backend& backend);

  // Orders a war that then takes the course of practice/tables/wars.xml. Throws as Battles::Order
  // does; others join it through Battles::JoinWar. `raided` is what earlier wars of the same attack
  // have already hauled out of the defenders' treasury, which this one does not have again.
  Battle& Declare(BattleOrder order, int raided = 0);
  // A raider of that war hauled so many coins out of the treasury.
  Signal<Battle&, int> hauled;

  // A side is sent three in a war; the battle server ignores any more.
  static constexpr int sideSupplies = 3;
  void AddCannon(const Battle& war, Supply kind, int team);
  // How many more caravans the war's battle server takes for the side: what the war's own course
  // has sent counts too.
  int SuppliesLeft(const Battle& war, int team) const;
  // Nobody wins.
  void ForceEndTime(const Battle& war) const;
  // Whether the war was called off at the end of its time. One that then gives no outcome in
  // `answerSeconds` is called off without it.
  bool CalledOff(const Battle& war) const;
  // A battle server answers the call-off with its outcome at once.
  static constexpr double answerSeconds = 30;

 private:
  struct Course {
    Ref<Battle> war;
    double startedAt = 0;
    int treasury = 0;
    int supplies = 0;           // of the table's, sent so far
    std::array<int, 2> sent{};  // to each side, bought or not
    bool calledOff = false;
  };

  // The last load taken out of a treasury, with the settle that keeps it.
  struct Grab {
    Ref<Battle> war;
    int coins = 0;
    std::int64_t settle = -1;
  };

  void Follow(Course& course);
  void PayRaider(Battle& war, Seat& raider);
  const ValueTable& Table() const { return backend.Table("wars"); }

  std::vector<Course> courses;
  Grab lastGrab;
};

}  // namespace craterwind::practice
