#include "common/wind.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/draw/effects.h"
#include "engine/scene/object.h"

namespace craterwind::common {
namespace {

constexpr int windSteps = 150;
constexpr int directions = 9;
constexpr float wholeWind = 5;  // the gauge's reading per unit of strength
constexpr float wholeForce = 1.5f;
constexpr float leaveforceMin = 0.1f;
constexpr float leaveforceMax = 2;
constexpr float slantRight = -20;
constexpr float slantLeft = -160;

}  // namespace

WindDraw DrawWind(Random& random) {
  const float force = static_cast<float>(random.Int(0, windSteps)) / windSteps;
  return {.force = force, .direction = random.Int(1, directions + 1)};
}

WindReading ReadWind(float force, int direction) {
  // The strength is the force as it would be printed, so the reading moves in steps of 0.05.
  const float strength = ParseFloat(Fixed(force, 2)).value_or(0);
  return {.strength = strength,
          .toTheRight = BlowsRight(direction),
          .shown = Grouped(wholeWind * strength, 2),
          .particleSpeed = wholeForce * strength,
          .leafSpeed = std::max(leaveforceMax * strength, leaveforceMin)};
}

}  // namespace craterwind::common

namespace craterwind::common {

void BlowWeather(Object& weather, float speed, bool toTheRight) {
  for (Particles* particles : weather.FindAllBelow<Particles>()) {
    particles->simulationSpeed = speed;
    particles->GetObject().angle = toTheRight ? slantRight : slantLeft;
  }
}

}  // namespace craterwind::common
