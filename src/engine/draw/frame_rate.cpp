/*
 * Works out how many runtime steps one drawn frame may cover, from a list of FrameRate elements
 * kept as a service of the runtime. Waking enters an element in the list once. Nothing takes it
 * out when it sleeps: StepsAFrame passes over those not awake and drops those that are gone.
 */
#include "engine/draw/frame_rate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/element.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {
namespace {

struct FrameRates {
  std::vector<Ref<FrameRate>> list;
};

std::vector<Ref<FrameRate>>& FrameRatesOf(Runtime& runtime) {
  auto* rates = runtime.FindService<FrameRates>();
  return (rates != nullptr ? *rates : runtime.Provide<FrameRates>()).list;
}

}  // namespace

int FrameRate::StepsAFrame(Runtime& runtime) {
  auto& rates = FrameRatesOf(runtime);
  std::erase_if(rates, [](const Ref<FrameRate>& one) { return !one; });
  int fewest = runtime.FramesPerSecond();
  for (const Ref<FrameRate>& one : rates) {
    if (one->Awake()) fewest = std::min(fewest, one->perSecond);
  }
  // At 60 steps a second, an awake element with a perSecond of 30 gives 60 / 30 = 2.
  return std::max(
      1, static_cast<int>(std::lround(static_cast<double>(runtime.FramesPerSecond()) / fewest)));
}

void FrameRate::Read(Attributes& xml) {
  xml.Read("perSecond", perSecond);
  if (perSecond < 1) xml.RejectValue("perSecond");
}

void FrameRate::OnWake() {
  auto& rates = FrameRatesOf(GetRuntime());
  if (std::ranges::find(rates, this, [](const Ref<FrameRate>& one) { return one.Get(); }) ==
      rates.end()) {
    rates.emplace_back(this);
  }
}

}  // namespace craterwind::inline engine
