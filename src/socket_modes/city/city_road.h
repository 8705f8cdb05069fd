// The town's way into the guild city: the hub's "City" button asks the backend where one's city
// is; its answer "JoinCity" opens the scene, in the town and the camps, where the hub stands.
#pragma once

#include "engine/scene/behaviour.h"
#include "session/hub/request_lock.h"

namespace craterwind::socket_modes {

class CityRoad : public Behaviour {
 private:
  void OnCreate() override;

  // Until the city's scene or a refusal comes. A scene that comes after the give-up is not opened.
  Bound<session::RequestLock> BlockPanel{this, "CityBlock"};
};

}  // namespace craterwind::socket_modes
