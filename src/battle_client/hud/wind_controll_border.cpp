#include "battle_client/hud/wind_controll_border.h"

#include "engine/core/text.h"
#include "engine/draw/effects.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
namespace {

constexpr float wholeWind = 5;      // the gauge's reading at full strength
constexpr float wholeForce = 1.5f;  // the weather's speed at full strength
constexpr int lastRightDirection = 5;
constexpr float slantRight = -20;
constexpr float slantLeft = -160;

}  // namespace

void WindManager::Blow(float speed, bool toTheRight) {
  for (Particles* particles : GetObject().FindAllBelow<Particles>()) {
    particles->simulationSpeed = speed;
    particles->GetObject().angle = toTheRight ? slantRight : slantLeft;
  }
}

void WindControllBorder::AssignWindManager() {
  const Ref<Object> weather = GetRuntime().GetWorld().FindByTag("Weather");
  if (!weather) return;
  windManager = weather->Find<WindManager>();
  if (!windManager) windManager = weather->Add<WindManager>();
}

void WindControllBorder::AssignWind(float windForce, int windDirect) {
  const bool toTheRight = windDirect <= lastRightDirection;
  // The reading is five times the strength as it would be printed, so it moves in steps of 0.05.
  const float strength = ParseFloat(Fixed(Clamp01(windForce), 2)).value_or(0);
  WindEnterTrans->Instantiate("battle_client/gust");
  WinDirection->scale.x = toTheRight ? 1 : -1;
  WindText->SetText(Grouped(wholeWind * strength, 2));
  if (windManager) windManager->Blow(wholeForce * strength, toTheRight);
}

}  // namespace craterwind::battle_client
