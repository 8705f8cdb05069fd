// Keeps each client's picture of the server's objects up to date: who sees what, and what changed.
#pragma once

#include <memory>
#include <vector>

#include "net/multiplayer/server_manager.h"
#include "net/multiplayer/spawn.h"

namespace craterwind::net {

class Replicator {
 public:
  explicit Replicator(ServerManager& server) : server(server) {}

  // Binds the members to their group, so that no other group takes them.
  static void Claim(const std::shared_ptr<detail::SpawnGroup>& group);
  void Spawn(const std::shared_ptr<detail::SpawnGroup>& group, const Ref<Connection>& owner);
  void Release(NetworkObject& object);
  void NoteEdit(NetworkObject& object);
  bool EverIssued(int id) const { return id > 0 && id <= lastId; }

  // Sends the spawns and values that are due. Everything else that is sent comes after this.
  void Settle();
  // Makes the connection present in a scene, and sends it all that is there by the end of the tick.
  void Reveal(Connection& connection, int scene);
  // The scene has been unloaded.
  void Forget(int scene);
  // False when a target message has no target who sees the object.
  bool SendCall(NetworkObject& object, const detail::PortState& port, int id, const Writer& body,
                Connection* target);
  void SendPoses();

 private:
  static bool Sees(const Connection& connection, int scene);
  static bool Alive(const detail::SpawnGroup& group);
  static SpawnMessage Describe(const detail::SpawnGroup& group);
  static SpawnMessage::Member Describe(const NetworkObject& object);

  void Announce(const std::shared_ptr<detail::SpawnGroup>& group);
  void SendValues(NetworkObject& object);
  // To every connection that sees the scene.
  void Broadcast(int scene, const Writer& messages);
  template <class... Values>
  void Broadcast(int scene, MessageKind kind, const Values&... values);

  ServerManager& server;
  std::vector<std::shared_ptr<detail::SpawnGroup>> announced;
  std::vector<std::shared_ptr<detail::SpawnGroup>> unannounced;
  std::vector<Ref<NetworkObject>> edited;
  int lastId = 0;
};

}  // namespace craterwind::net
