// What the two sides of the multiplayer framework share: the tick and the spawned objects.
#pragma once

#include <map>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/world.h"
#include "net/multiplayer/network_object.h"

namespace craterwind::net {

class Reader;
class Writer;

enum class LinkState { Stopped, Starting, Started, Stopping };

// A service of both roles; it is the ServerManager or the ClientManager.
class NetworkManager : public Tracked {
 public:
  static constexpr int ticksPerSecond = 30;
  static constexpr float tickSeconds = 1.0f / ticksPerSecond;
  // The server writes to its clients on every so many ticks: each socket write costs far more
  // processor time than the bytes in it, and clients glide over the gap anyway.
  static constexpr int ticksPerSend = 2;

  LinkState State() const { return state; }
  bool Started() const { return state == LinkState::Started; }
  Signal<LinkState> stateChanged;

  // Counts from the start of the runtime, connected or not.
  int Tick() const { return tick; }
  // Before the OnTick hooks, for those who are no network behaviour.
  Signal<> ticked;

  Ref<NetworkObject> Find(int id) const;
  // In the order of their spawning.
  std::vector<Ref<NetworkObject>> Objects() const;
  // Like Object::Destroy, but it is despawned at once and not at the end of the frame.
  void Despawn(Object& object);
  const Logger& Log() const { return runtime.Log(); }

 protected:
  explicit NetworkManager(Runtime& runtime);

  void SetState(LinkState next);
  bool TickedThisFrame() const { return tickFrame == runtime.Frame(); }
  // Runs the handlers of a call; false when the message was too short for them.
  bool Deliver(const detail::PortState& port, int id, const Reader& body, Connection* sender);

  Runtime& runtime;
  std::map<int, Ref<NetworkObject>> objects;

 private:
  friend class NetworkBehaviour;
  friend class NetworkObject;
  friend class Replicator;

  virtual void Receive() = 0;
  virtual void Flush() = 0;
  // False when its target cannot be sent it.
  virtual bool Transmit(NetworkObject& object, const detail::PortState& port, int id,
                        const Writer& body, Connection* target) = 0;
  virtual void NoteEdit(NetworkObject& /*object*/) {}
  // The object is going; does nothing when it is not spawned.
  virtual void Release(NetworkObject& object) = 0;
  void RunTick();
  void TellAll(void (NetworkBehaviour::*hook)());

  LinkState state = LinkState::Stopped;
  int tick = 0;
  std::int64_t tickFrame = -1;
};

}  // namespace craterwind::net
