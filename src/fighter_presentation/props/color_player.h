// Tints a networked object by whether this client owns it.
#pragma once

#include "engine/draw/drawable.h"
#include "engine/scene/element.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::fighter_presentation {

// <ColorPlayer owner="blue" other="red"/>: for all that is drawn at and below its object.
class ColorPlayer final : public net::NetworkBehaviour {
 private:
  void Read(Attributes& xml) override {
    xml.Read("owner", owner);
    xml.Read("other", other);
  }

  void OnStartClient() override {
    for (Drawable* part : GetObject().FindAllBelow<Drawable>()) {
      part->tint = IsOwner() ? owner : other;
    }
  }

  Color owner = palette::blue;
  Color other = palette::red;
};

}  // namespace craterwind::fighter_presentation
