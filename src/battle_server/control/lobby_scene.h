// The behaviours of the scenes "Lobby" and "EmptyNetwork", between which a recycle moves.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::battle_server {

// Opens the port and spawns the lobby. When the port cannot be had it logs why and ends the
// program.
class LobbyNetworkSpawner : public Behaviour {
 private:
  void OnCreate() override;
};

// Comes after the spawner, so that the backend never hears of a server that does not listen.
class SocketStart : public Behaviour {
 private:
  void OnCreate() override;
};

// Gives the last battle's connections time to close, then goes back to the lobby.
class EmptyNet : public Behaviour {
 private:
  void OnCreate() override;
  Routine BeamMove();
};

}  // namespace craterwind::battle_server
