/*
 * Two checks that search a runtime's world and add a non-fatal GoogleTest failure for what they
 * find, so the caller runs on unless it asks HasFailure.
 */
#include "fuzz/soundness.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "battle_client/camera/camera_controller_ro.h"
#include "battle_rules/fighter/motor_rb.h"
#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/limit_map.h"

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
  // The search yields a single object, so one call reports one failure however many objects are
  // spoilt.
  if (const Ref<Object> spoilt = runtime.GetWorld().FindIf(IsSpoilt)) {
    ADD_FAILURE() << spoilt->Path() << " has a number that is not finite";
  }
}

void ExpectCameraOnTheField(Runtime& runtime) {
  const Ref<Object> view = runtime.GetWorld().FindByTag("MainCamera");
  const auto* field = view ? view->Find<fighter_presentation::LimitMap>() : nullptr;
  const auto* camera = view ? view->Find<Camera>() : nullptr;
  // A camera that is not null proves that the view is not null either, so the last test may
  // dereference it.
  if (field == nullptr || camera == nullptr || !view->Find<battle_client::CameraControllerRO>()) {
    return;
  }
  // From just above where the fall that kills begins to a little above the fighters' drop.
  constexpr float lowest = -12.7f, highest = 24;
  const Vec2 at = view->position;
  // Negating the whole keeps NaN a failure, since every comparison with it is false. With a size
  // of 5, y may run from -7.71 to 19.01; x bounds the centre alone.
  if (!(std::abs(at.x) <= field->MaxMapX && at.y - camera->size >= lowest - 0.01f &&
        at.y + camera->size <= highest + 0.01f)) {
    ADD_FAILURE() << "the camera is off the field, at " << at.x << " " << at.y;
  }
}

}  // namespace craterwind::fuzz
