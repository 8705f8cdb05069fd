// What a mode's manager asks of the wind gauge on its HUD, whichever mode's gauge it is.
#pragma once

namespace craterwind::fighter_presentation {

class WindGauge {
 public:
  // Finds the map's weather, which then blows with the gauge.
  virtual void AssignWindManager() = 0;
  // The strength is below 1; directions up to 5 blow to the right.
  virtual void AssignWind(float windForce, int windDirect) = 0;

 protected:
  ~WindGauge() = default;
};

}  // namespace craterwind::fighter_presentation
