/*
 * Turns a wind's force and direction into one reading that sets the gauge and, once
 * AssignWindManager has found the weather object, its particles too.
 */
#include "battle_client/hud/wind_controll_border.h"

#include "common/wind.h"
#include "engine/draw/effects.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
void WindManager::Blow(float speed, bool toTheRight) {
  common::BlowWeather(GetObject(), speed, toTheRight);
}

void WindControllBorder::AssignWindManager() {
  const Ref<Object> weather = GetRuntime().GetWorld().FindByTag("Weather");
  if (!weather) return;
  windManager = weather->Find<WindManager>();
  // Added only where none is found, so a second call reuses the first.
  if (!windManager) windManager = weather->Add<WindManager>();
}

void WindControllBorder::AssignWind(float windForce, int windDirect) {
  WindEnterTrans->Instantiate("battle_client/gust");
  SetWind(windForce, windDirect);
}

void WindControllBorder::SetWind(float windForce, int windDirect) {
  // Force is held to 0 to 1 first: 1.4 reads as 1.
  const common::WindReading wind = common::ReadWind(Clamp01(windForce), windDirect);
  WinDirection->scale.x = wind.toTheRight ? 1 : -1;
  WindText->SetText(wind.shown);
  if (windManager) windManager->Blow(wind.particleSpeed, wind.toTheRight);
}

}  // namespace craterwind::battle_client
