// The town's way into the turn battle: the hub's "Turns" button asks for a seat, and the seat
// taken opens the battle's scene, where the table gathers.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::socket_modes {

class TurnRoad : public Behaviour {
 private:
  void OnCreate() override;
};

}  // namespace craterwind::socket_modes
