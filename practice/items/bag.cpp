/*
 * Keeps the slots of a bag, numbered from 1 for callers and from 0 in the vector. Gifts that wait
 * go through the same Add as other items.
 */
#include "practice/items/bag.h"

#include <algorithm>

#include "engine/core/error.h"

namespace craterwind::practice {

using items::Item;
using items::Kind;

Item& Bag::Slot(int number) { return At(slots, number - 1); }

bool Bag::Holds(int number, Kind kind, int id) const {
  if (number < 1 || number > Size()) return false;
  const Item& item = At(slots, number - 1);
  return item.Occupied() && item.TypeClass == kind && item.EquipmenId == id;
}

int Bag::Add(Item item) {
  const auto takesIt = [&](const Item& stack) {
    // A stack takes all or nothing: one of 990 accepts 9 more, but not 10.
    return item.TypeClass >= Kind::Material && stack.TypeClass == item.TypeClass &&
           stack.EquipmenId == item.EquipmenId && stack.Bound == item.Bound &&
           item.Quantity <= mostInStack - stack.Quantity;
  };
  auto slot = std::ranges::find_if(slots, takesIt);
  if (slot != slots.end()) {
    slot->Quantity += item.Quantity;
  } else {
    slot = std::ranges::find(slots, false, &Item::Occupied);
    if (slot == slots.end()) return 0;
    // A piece just taken off still carries the mark of being worn.
    item.Equip = 0;
    *slot = std::move(item);
  }
  return static_cast<int>(slot - slots.begin()) + 1;
}

bool Bag::AddWaiting() {
  return std::erase_if(waiting, [this](const Item& item) { return Add(item) > 0; }) > 0;
}

void Bag::Spend(int number) {
  Item& stack = Slot(number);
  // The emptied slot stays, so the numbers after it don't shift.
  if (--stack.Quantity <= 0) stack = {};
}

}  // namespace craterwind::practice
