// The town's way into the turn battle: the hub's "Turns" button asks for a seat, and the seat
// taken opens the battle's scene, where the table gathers.
#pragma once

#include "engine/scene/behaviour.h"
#include "session/hub/request_lock.h"

namespace craterwind::socket_modes {

class TurnRoad : public Behaviour {
 private:
  void OnCreate() override;

  // Until the seat or a refusal comes. A seat that comes after the give-up is given back: the
  // player read that no answer came, and a battle that opened seconds later took him by surprise
  // out of whatever he had gone on to.
  Bound<session::RequestLock> BlockPanel{this, "TurnBlock"};
};

}  // namespace craterwind::socket_modes
