// The client's one socket link to the backend. It knows no screen: each feature listens for its own
// events, for as long as the listener lives.
//
//   auto& link = Service<session::NetworkClient>();
//   link.On("FullRoom", this, &GameMenu::ShowFull);
//   link.On("GetTime", this, [this](const net::Json& data) { Show(data.Text("time")); });
//   link.Emit("updateArenaList", ArenaData{.arenaModID = mode});
#pragma once

#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "net/socket_client.h"

namespace craterwind::session {

// A service. Handlers outlast every reconnection and log-out.
class NetworkClient final : public net::SocketClient {
 public:
  // A connection that holds this long after the backend registered it ends the row of breaks
  // before it. One that the backend lets go of sooner has not let the player on, and counts
  // towards giving up as a failed attempt does.
  static constexpr double steadySeconds = 30;

  explicit NetworkClient(Runtime& runtime);

  // The backend's name for this connection; it changes with each reconnection.
  std::string ClientID;
  // Whoever keeps objects by socket id forgets them: the scene is about to change.
  Signal<> cleared;

  // Connects to that entry of UserAccountHash::Server and remembers the choice.
  void StartUp(int serverIndex);
  // False again when the link has given up.
  bool Running() const { return gstart; }
  // Whether the handshake has got as far as asking to sign in.
  bool AlreadyConnected() const { return alreadyConnect; }
  // Counts the connections made, so that one can be told from the next.
  int Connections() const { return connections; }
  // The connections made before the last StartUp: a later one is of this run of the link.
  int ConnectionsBefore() const { return connectionsBefore; }

  void ClearAll() { cleared.Emit(); }
  // Stops delivering events, but stays connected.
  void DisconnectLine();
  void AttemptToJoinLobby() { Emit("joinGame"); }
  // Closes the link and makes it as it was before its first StartUp.
  void Reset();

 private:
  void SignIn();
  void CountError();

  Runtime& runtime;
  bool gstart = false;
  bool alreadyConnect = false;
  // Breaks in a row since StartUp: failed attempts, and connections that ended soon after the
  // backend registered them.
  int timerEnd = 0;
  // Game time of the current connection's registration, if it has had one.
  std::optional<double> registeredAt;
  // Whether the loss of the current attempt has been counted already.
  bool lossCounted = false;
  int connections = 0;
  int connectionsBefore = 0;
};

}  // namespace craterwind::session
