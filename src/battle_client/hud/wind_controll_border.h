// Shows the round's wind: on the gauge, and in the weather of the map.
#pragma once

#include "engine/ui/text.h"
#include "fighter_presentation/wind_gauge.h"

namespace craterwind::battle_client {

// On the map's object tagged "Weather". The particles below it blow along their own x axis.
class WindManager final : public Behaviour {
 public:
  void Blow(float speed, bool toTheRight);
};

class WindControllBorder final : public Behaviour, public fighter_presentation::WindGauge {
 public:
  // Finds the map's weather. Without any, only the gauge moves.
  void AssignWindManager() override;
  // The strength is below 1; directions up to 5 blow to the right.
  void AssignWind(float windForce, int windDirect) override;
  // The same, without the gust that marks a new round's wind.
  void SetWind(float windForce, int windDirect);

 private:
  Ref<WindManager> windManager;
  Bound<Object> WindEnterTrans{this, "WindEnterTrans"};
  Bound<Object> WinDirection{this, "WinDirection"};
  Bound<ui::Text> WindText{this, "WindText"};
};

}  // namespace craterwind::battle_client
