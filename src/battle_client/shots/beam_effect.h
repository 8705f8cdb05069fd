// Colours a deadly beam after the element of its arena.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::battle_client {

// <BeamEffect only="client" width="2"/> hangs the template "hazards/beam" under its object.
class BeamEffect final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  float width = 2;
};

}  // namespace craterwind::battle_client
