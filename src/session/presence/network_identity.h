// Marks a scene object as a player's whose position travels over the socket link.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "session/network_client.h"

namespace craterwind::session {

class NetworkIdentity : public Behaviour {
 public:
  void SetControllerID(std::string ID) {
    id = std::move(ID);
    isControlling = !id.empty() && id == GetSocket().ClientID;
  }
  // The socket id of the player that it shows.
  const std::string& GetID() const { return id; }
  // Only the own copy reads input and sends; the others follow the backend's reports.
  bool IsControlling() const { return isControlling; }
  NetworkClient& GetSocket() const { return Service<NetworkClient>(); }
  void AWake() { isControlling = false; }

 private:
  std::string id;
  bool isControlling = false;
};

}  // namespace craterwind::session
