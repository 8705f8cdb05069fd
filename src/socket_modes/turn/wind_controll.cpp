/*
 * Spreads each new wind over the force zone, gauge, particles and weather, once the text and side
 * left by the last one, or by OnStart's zero reading, have gone to the previous gauge.
 */
#include "socket_modes/turn/wind_controll.h"

#include <cmath>

#include "common/wind.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"

namespace craterwind::socket_modes {
namespace {

// Only the sign of the x scale changes, so repeated calls never flip it back: -2 asked to point
// right becomes 2 and stays 2.
void PointRight(Object& arrow, bool right) {
  arrow.scale.x = right ? std::abs(arrow.scale.x) : -std::abs(arrow.scale.x);
}

}  // namespace

void WindControll::OnStart() {
  WindText->SetText("0.00");
  WindDirect = 0;
}

void WindControll::AssignWind(float WindF, int WindDirectc) {
  WindEnterTrans->Instantiate("socket_modes/wind_enter");
  // The last wind moves to the smaller gauge.
  PrevWind->SetText(WindText->GetText());
  // Must run before WindDirect is replaced below. It still holds the last wind's angle, not a
  // direction number: 0 passes this test and 180 fails it.
  PointRight(*PrevDirect, WindDirect <= common::lastRightDirection);

  windforce = WindF;
  const common::WindReading wind = common::ReadWind(WindF, WindDirectc);
  WindMill->magnitude = wind.strength;
  WindPresentationint = WindDirectc;
  WindDirect = common::WindAngle(WindDirectc);
  PointRight(*WinDirection, wind.toTheRight);
  WindObject->angle = WindDirect;
  WindMill->angle = WindDirect;
  WindText->SetText(wind.shown);
  Log().Info("Winforce: {}", Fixed(wind.strength, 2));
  for (Bound<Particles>& streaks : WindParticles) streaks->simulationSpeed = wind.particleSpeed;
  for (Bound<Particles>& leaves : LeaveParticles) leaves->simulationSpeed = wind.leafSpeed;
  // The map's own weather blows with it, as the hosted battle's does.
  if (const Ref<Object> weather = GetRuntime().GetWorld().FindByTag("Weather")) {
    common::BlowWeather(*weather, wind.particleSpeed, wind.toTheRight);
  }
}

}  // namespace craterwind::socket_modes
