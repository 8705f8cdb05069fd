// Reports the own camp avatar's position to the backend.
#pragma once

#include "socket_modes/camp/player_manager_mp.h"

namespace craterwind::socket_modes {

class NetworkTransformMP : public Behaviour {
 private:
  void OnStart() override;
  Routine IEUpdate();
  void Send() const;

  Bound<session::NetworkIdentity> networkIdentity{this, "walker"};
  Bound<PlayerManagerMP> playerMan{this, "walker"};
};

}  // namespace craterwind::socket_modes
