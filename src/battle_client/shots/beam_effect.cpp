/*
 * Picks a beam's colour in two lookups, from the arena's map to an element and from that to a
 * colour, and passes it with the width to the template.
 */
#include "battle_client/shots/beam_effect.h"

#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "session/names.h"
#include "session/user_account_manager.h"

namespace craterwind::battle_client {
namespace {

// In the order of session::ElementName.
constexpr session::Texts<10> beamColors{"#F0503C", "#FFD23C", "#FF5A26", "#5FD0F5", "#7BE03C",
                                        "#2E7BF0", "#2FE0B8", "#A64DF5", "#F58A2E", "#FFB02E"};

}  // namespace

void BeamEffect::Read(Attributes& xml) { xml.Read("width", width); }

void BeamEffect::OnCreate() {
  const int map = Service<session::UserAccountManager>().ArenaMapId;
  // A map that the table does not hold counts as element 0 and takes the first colour.
  const std::string_view color = At(beamColors, AtOr(session::BeamTypeArena, map, 0));
  GetObject().Instantiate("hazards/beam",
                          {{"color", std::string(color)}, {"width", fmt::format("{}", width)}});
}

}  // namespace craterwind::battle_client
