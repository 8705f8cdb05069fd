/*
 * Counts a fire down by a fixed step each tick and removes it at zero or on touching the death
 * zone; Ignite replaces the default time and hands the burn values to the box.
 */
#include "battle_rules/hazards/fire_burn.h"

#include <utility>

#include "battle_rules/names.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"

namespace craterwind::battle_rules {

void BurnBox::Read(Attributes& xml) {
  xml.Read("burnDmg", values.burnDmg);
  xml.Read("isBigFire", values.isBigFire);
  xml.Read("burnDuration", values.burnDuration);
}

void FireBurn::Ignite(float seconds, FireValues values) {
  burnTime = seconds;
  burnBox->values = std::move(values);
}

void FireBurn::OnStartServer() { timeMinus = Service<ServerData>().TimeMinus; }

void FireBurn::OnTick() {
  // The step is per tick, not per second: a step of 0.5 would end the default 10 after 20 ticks.
  burnTime -= timeMinus;
  if (burnTime <= 0) GetObject().Destroy();
}

void FireBurn::OnTriggerStay(Collider& other) {
  if (other.Tag() == tag::deathZone) GetObject().Destroy();
}

}  // namespace craterwind::battle_rules
