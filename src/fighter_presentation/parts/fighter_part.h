// The base of the behaviours that each play one family of presentation messages on a client.
#pragma once

#include <string_view>

#include "battle_protocol/presentation_port.h"
#include "fighter_presentation/fighter_view.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::fighter_presentation {

class FighterPart : public net::NetworkBehaviour {
 protected:
  FighterView& View() const { return *view; }
  // Builds templates/battle/fighter/fx/<name> under an anchor.
  static Object& Attach(Object& anchor, std::string_view name, const Parameters& parameters = {}) {
    return anchor.Instantiate(fmt::format("battle/fighter/fx/{}", name), parameters);
  }
  // For a number from the network that no table of ours holds.
  template <class Number>
  void WarnUnknown(std::string_view what, Number number) const {
    Log().Warn("{} cannot show {} {}", View().GetObject().name, what, static_cast<int>(number));
  }

  net::Endpoint<message::Port> port{this};

 private:
  Bound<FighterView> view{this, "Fighter"};
};

}  // namespace craterwind::fighter_presentation
