// What a character owns, and the rules by which items stack.
#pragma once

#include <string_view>
#include <vector>

#include "items/model/outfit.h"

namespace craterwind::practice {

// Reach it through Items::BagOf, which stocks it on first use.
struct Bag {
  static constexpr std::string_view section = "bag";
  static constexpr int mostInStack = 999;

  std::vector<items::Item> slots;  // the wire counts them from 1
  items::Outfit worn;
  std::vector<int> mounts;           // unlocked
  std::vector<items::Item> waiting;  // gifts that found no room, oldest first
  CRATERWIND_KEYS(slots, worn, mounts, waiting);

  int Size() const { return static_cast<int>(slots.size()); }
  // Throws on a number that is no slot.
  items::Item& Slot(int number);
  // Whether that is the number of a slot with that item.
  bool Holds(int number, items::Kind kind, int id) const;

  // The slot that it went to as a whole: a like stack with room, else the first empty one. 0, and
  // no change, when there is none.
  [[nodiscard]] int Add(items::Item item);
  // Moves in those of the waiting items that fit by now; false when none does.
  bool AddWaiting();
  // Takes one off the stack.
  void Spend(int number);
};

}  // namespace craterwind::practice
