/*
 * Connects a behaviour to the NetworkObject that serves it, and its endpoints to the port states
 * kept there. Behaviours on one object that use the same port therefore share its values and
 * handlers. Listening works before the spawn, while a call goes out only through the manager of a
 * spawned object.
 */
#include "net/multiplayer/network_behaviour.h"

#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::net {

NetworkObject* NetworkBehaviour::FindNetworkObject() const {
  // Cached once found; while there is none, each call searches again.
  if (!networkObject) networkObject = GetObject().FindAbove<NetworkObject>();
  return networkObject.Get();
}

NetworkObject& NetworkBehaviour::GetNetworkObject() const {
  NetworkObject* found = FindNetworkObject();
  if (found == nullptr) Fail("{} has no NetworkObject", GetObject().Path());
  return *found;
}

bool NetworkBehaviour::Spawned() const {
  const NetworkObject* found = FindNetworkObject();
  return found != nullptr && found->Spawned();
}

ServerManager& NetworkBehaviour::Server() const { return Service<ServerManager>(); }
ClientManager& NetworkBehaviour::Client() const { return Service<ClientManager>(); }

Placement NetworkBehaviour::Here(Vec2 position, float angle) const {
  return {position, angle, &GetObject().GetScene()};
}

detail::PortState& NetworkBehaviour::StateOf(const detail::PortInfo& port) const {
  return GetNetworkObject().StateOf(port);
}

detail::PortState& NetworkBehaviour::EditState(const detail::PortInfo& port) const {
  if (!IsServer()) Fail("only the server writes the values of {}", TypeName(port.type));
  // Spawned() has just filled networkObject, so it can be used directly. Before the spawn there is
  // no manager to tell.
  if (Spawned()) networkObject->manager->NoteEdit(*networkObject);
  return StateOf(port);
}

void NetworkBehaviour::Listen(const detail::PortInfo& port, int id,
                              std::function<void(Reader&, Connection*)> handler) const {
  // The behaviour is stored as the owner, and Deliver skips the handler once it has gone.
  StateOf(port).handlers.push_back(
      std::make_shared<detail::CallHandler>(detail::CallHandler{id, this, std::move(handler)}));
}

void NetworkBehaviour::Transmit(const detail::PortInfo& port, int id, const Writer& body,
                                Connection* target) const {
  std::string_view refusal;
  // Both sides are equal exactly when the direction is wrong: a request on the server gives true
  // and true, an observers message on a client false and false.
  if (IsRequest(At(port.kinds, id)) == IsServer()) {
    refusal = IsServer() ? "no client is active" : "the server is not active";
  } else if (!Spawned()) {
    refusal = "its object is not spawned";
  } else if (const detail::PortState& state = StateOf(port); state.index < 0) {
    // SetUp gives an index only to ports that the server listed.
    refusal = "the server did not spawn its object with that port";
  } else if (!networkObject->manager->Transmit(*networkObject, state, id, body, target)) {
    refusal = "its target does not observe the object";
  } else {
    return;
  }
  Log().Warn("Call {} of {} was not sent: {}", id, TypeName(port.type), refusal);
}

}  // namespace craterwind::net
