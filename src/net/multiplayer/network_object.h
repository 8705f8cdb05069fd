// What makes a scene object exist on the server and on its clients: <NetworkObject/>.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace craterwind::net {

class Connection;
class NetworkBehaviour;
class NetworkManager;
class NetworkTransform;
namespace detail {
struct PortInfo;
struct PortState;
struct SpawnGroup;
}  // namespace detail

// It serves the network behaviours at and below its object, down to the next NetworkObject. Those
// nested in a template are spawned with its root, and those in a scene with the scene; the sides
// pair them by their order, so none may be inside an element with `only`. Destroying the object on
// the server despawns it. Names and tags are not replicated.
class NetworkObject final : public Behaviour {
 public:
  NetworkObject();
  ~NetworkObject() override;

  bool Spawned() const { return spawned; }
  // The same on both sides; 0 before it is spawned.
  int Id() const { return id; }
  // On the server: the connection that owns it, or empty.
  Ref<Connection> Owner() const { return owner; }
  // On both sides: the id of that connection, or 0.
  int OwnerId() const { return ownerId; }
  // On a client: whether this client owns it.
  bool IsOwner() const { return owned; }
  // The port at that place on the wire, or null.
  detail::PortState* PortAt(int index) const;

 private:
  friend class ClientManager;
  friend class NetworkBehaviour;
  friend class NetworkManager;
  friend class Replicator;
  friend class ServerManager;

  void OnDestroy() override;
  // All at and below the roots that belong to no spawn yet, in the order that both sides share.
  static std::vector<Ref<NetworkObject>> Unclaimed(const std::vector<Object*>& roots);
  // Finds its behaviours, their ports and its transforms.
  void Gather();
  detail::PortState& StateOf(const detail::PortInfo& port);
  void Tell(void (NetworkBehaviour::*hook)());

  Ref<NetworkManager> manager;
  Ref<Connection> owner;
  int id = 0;
  int ownerId = 0;
  bool owned = false;
  bool spawned = false;
  bool valuesEdited = false;
  std::shared_ptr<detail::SpawnGroup> group;
  std::vector<Ref<NetworkBehaviour>> behaviours;
  std::vector<Ref<NetworkTransform>> transforms;
  std::vector<std::unique_ptr<detail::PortState>> ports;
};

}  // namespace craterwind::net
