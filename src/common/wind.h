// The wind of a battle, one rule for the hosted battle and the turn battle: how it is drawn, which
// way a direction index blows, and how a gauge reads it. The battle server and the clients' wind
// zones push with it; the gauges show it.
#pragma once

#include <string>

#include "engine/core/random.h"

namespace craterwind {
inline namespace engine {
class Object;
}  // namespace engine
}  // namespace craterwind

namespace craterwind::common {

struct WindDraw {
  float force = 0;    // from 0 to 149/150
  int direction = 1;  // 1 to 9
};
// A whole number of 150ths, and a direction index from 1 to 9.
WindDraw DrawWind(Random& random);

// Indices up to 5 blow to the right, at 0 degrees; the rest to the left, at 180.
constexpr int lastRightDirection = 5;
constexpr bool BlowsRight(int direction) { return direction <= lastRightDirection; }
constexpr float WindAngle(int direction) { return BlowsRight(direction) ? 0.0f : 180.0f; }

// What a gauge shows of a wind, and how fast its weather moves.
struct WindReading {
  float strength = 0;  // the force as it is printed, with two decimals
  bool toTheRight = true;
  std::string shown;        // five times the strength, "6.15"
  float particleSpeed = 0;  // of the wind's streaks
  float leafSpeed = 0;      // of the blown leaves, which never quite stop
};
WindReading ReadWind(float force, int direction);

// The map's weather: every particle system below `weather` blows along its own x axis, slanted a
// little down, at `speed` times its own pace.
void BlowWeather(Object& weather, float speed, bool toTheRight);

}  // namespace craterwind::common
