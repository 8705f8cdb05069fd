/*
 * Drives two animators from messages and answers the events of their animations. The bomb's
 * message sets a state number, while freeze and unfreeze play a clip from the start. IceManager
 * looks an event up in iceEvents by name, plays the row's sound and spawns its effect, if it has
 * one.
 */
#include "fighter_presentation/parts/fighter_ice.h"

#include <algorithm>
#include <array>

#include "engine/device/audio.h"
#include "engine/scene/world.h"

namespace craterwind::fighter_presentation {
namespace {

struct IceEvent {
  std::string_view name;
  std::string_view sound;
  std::string_view effect;
};

constexpr std::string_view mist = "battle/fighter/fx/ice_mist";

constexpr std::array<IceEvent, 6> iceEvents{{
    {"IceBuild", "fighter/ice_grow", mist},
    {"IceGrow", "fighter/ice_grow", mist},
    {"IceExplode", "", "battle/fighter/fx/ice_shatter"},
    {"IceBreak", "fighter/ice_break", ""},
    {"IceMelt", "fighter/ice_melt", ""},
    {"IceMeltDown", "fighter/ice_melt", mist},
}};

}  // namespace

void FighterIce::OnCreate() {
  port.On<message::IceBombActivated>([this](message::IceBombActivated ice) {
    IceAnim->SetInteger("State", static_cast<int>(ice.IceState));
  });
  port.On<message::FreezeEffect>([this] { IceAnim2->PlayFromStart("IceGrow"); });
  port.On<message::UnFreezeEffect>([this] { IceAnim2->PlayFromStart("IceMelt"); });
}

void IceManager::OnAnimationEvent(std::string_view event) {
  const auto found = std::ranges::find(iceEvents, event, &IceEvent::name);
  // An event without a row is skipped silently, so names here must match the animations' exactly.
  if (found == iceEvents.end()) return;
  Service<Audio>().Play(found->sound);
  if (found->effect.empty()) return;
  // Made in the world, not as a child of IcePos, so it does not move with the ice.
  GetRuntime().GetWorld().Instantiate(
      found->effect, {.position = IcePos->WorldPosition(), .scene = &GetObject().GetScene()});
}

}  // namespace craterwind::fighter_presentation
