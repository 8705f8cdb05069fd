/*
 * Runs a countdown that plays the spike animation on the server and tells the clients each time it
 * reaches zero, then starts again.
 */
#include "battle_rules/hazards/spike_sound.h"

#include "battle_rules/names.h"
#include "engine/animation/animator.h"
#include "engine/scene/element.h"

namespace craterwind::battle_rules {

void SpikeSound::Read(Attributes& xml) {
  xml.Read("isChargeTime", isChargeTime);
  xml.Read("ChargeWholeTime", ChargeWholeTime);
}

void SpikeSound::OnStartServer() { timeMinus = Service<ServerData>().TimeMinus; }

void SpikeSound::OnTick() {
  isChargeTime -= timeMinus;
  if (isChargeTime > 0) return;
  // Any overshoot is dropped: a countdown that ends at -0.2 restarts at the full 8, not at 7.8.
  isChargeTime = ChargeWholeTime;
  SpikeEmit();
}

void SpikeSound::SpikeEmit() {
  GetObject().Get<Animator>().PlayFromStart("Spike");
  port.Send(battle_protocol::OSpikeEmit{});
}

}  // namespace craterwind::battle_rules
