// What mounts and pets eat: a meal from one food slot of the bag, paid for in coins.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "practice/character.h"
#include "practice/items/bag.h"
#include "session/synced_config.h"

namespace craterwind::practice {

struct Meal {
  int slot = 0;
  int quantity = 0;
  int cost = 0;        // coins
  int experience = 0;  // for the one who eats it
};

// Why a meal that would bring no experience at all is not eaten: it would only cost food and coins.
inline constexpr std::string_view worthlessMeal = "This food gives no experience";

// The meal that "FeedMount" or "FeedPet" asks for: `food` from a slot that holds it, as many as
// it holds at most. Nothing for any other.
std::optional<Meal> MealOf(const Bag& bag, const net::Json& data, items::Kind food,
                           const session::SyncedConfig::Ints<6>& costs);
// No more of the meal than brings `room` experience, which is what the one who eats it can still
// take: the rest stays in the bag, unpaid.
Meal Within(const Bag& bag, Meal meal, std::int64_t room);
// False, and nothing spent, without the coins.
[[nodiscard]] bool Eat(Character& character, Bag& bag, const Meal& meal);
// Experience after a meal, which stops at the largest int.
int Added(int experience, int more);

}  // namespace craterwind::practice
