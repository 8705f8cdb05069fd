/*
 * Turns a feed request into a priced meal, trims it to the experience its eater can still take,
 * and spends it from the bag and the wallet. MealOf checks what the client sent, and Within and
 * Eat rely on its checks of slot and quantity. Pet feeding calls MealOf, Within, Eat and Added in
 * that order.
 */
#include "practice/items/feeding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/error.h"
#include "practice/feature.h"

namespace craterwind::practice {
namespace {

constexpr std::int64_t mostInt = std::numeric_limits<int>::max();

}  // namespace

std::optional<Meal> MealOf(const Bag& bag, const net::Json& data, items::Kind food,
                           const session::SyncedConfig::Ints<6>& costs) {
  const int slot = NumberIn(data, "FSlot");
  const int id = NumberIn(data, "FID");
  const int quantity = NumberIn(data, "FQty");
  if (static_cast<items::Kind>(NumberIn(data, "FTypeClass")) != food) return std::nullopt;
  if (!bag.Holds(slot, food, id) || id >= std::ssize(costs)) return std::nullopt;
  const items::Item& stack = At(bag.slots, slot - 1);
  if (quantity < 1 || quantity > stack.Quantity) return std::nullopt;
  // Worked out in 64 bits: 50000 pieces at 50000 coins make 2500000000, more than an int holds.
  const std::int64_t cost = std::int64_t{At(costs, id)} * quantity;
  const double experience = std::floor(static_cast<double>(stack.FunctionPer) * quantity);
  if (cost < 0 || cost > mostInt || experience < 0 || experience > mostInt) return std::nullopt;
  return Meal{.slot = slot,
              .quantity = quantity,
              .cost = static_cast<int>(cost),
              .experience = static_cast<int>(experience)};
}

Meal Within(const Bag& bag, Meal meal, std::int64_t room) {
  const double each = At(bag.slots, meal.slot - 1).FunctionPer;
  if (!(each > 0) || meal.experience <= room) return meal;
  // A room of 4 at 1.5 each takes ceil(2.67) = 3 pieces, which bring floor(4.5) = 4.
  auto needed = static_cast<int>(std::ceil(static_cast<double>(room) / each));
  while (std::floor(each * needed) < static_cast<double>(room)) ++needed;
  // At least one piece is eaten, even with no room left.
  needed = std::clamp(needed, 1, meal.quantity);
  // The cost is a multiple of the quantity, so the division is exact.
  meal.cost = meal.cost / meal.quantity * needed;
  meal.experience = static_cast<int>(std::floor(each * needed));
  meal.quantity = needed;
  return meal;
}

bool Eat(Character& character, Bag& bag, const Meal& meal) {
  // Paying comes first, so that a refusal leaves the stack whole.
  if (!character.Pay(&Wallet::coin, meal.cost)) return false;
  items::Item& stack = bag.Slot(meal.slot);
  stack.Quantity -= meal.quantity;
  if (stack.Quantity <= 0) stack = {};
  return true;
}

int Added(int experience, int more) {
  return static_cast<int>(std::min(std::int64_t{experience} + more, mostInt));
}

}  // namespace craterwind::practice
