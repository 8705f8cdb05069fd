#include "fuzz/soundness.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "battle_rules/fighter/motor_rb.h"
#include "engine/scene/world.h"

namespace craterwind::fuzz {
namespace {

bool Finite(std::initializer_list<float> numbers) {
  return std::ranges::all_of(numbers, [](float number) { return std::isfinite(number); });
}

bool IsSpoilt(Object& object) {
  const auto* fighter = object.Find<battle_rules::MotorRB>();
  if (fighter != nullptr && !Finite({fighter->Life, fighter->spEnergy})) return true;
  return !Finite(
      {object.position.x, object.position.y, object.angle, object.scale.x, object.scale.y});
}

}  // namespace

void ExpectFinite(Runtime& runtime) {
  if (const Ref<Object> spoilt = runtime.GetWorld().FindIf(IsSpoilt)) {
    ADD_FAILURE() << spoilt->Path() << " has a number that is not finite";
  }
}

}  // namespace craterwind::fuzz
