// One client, as the battle server sees it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/ref.h"
#include "net/multiplayer/wire.h"
#include "net/network.h"

namespace craterwind::inline engine {
class Scene;
}

namespace craterwind::net {

// Keep it by Ref, which empties after ServerManager::connectionStopped.
class Connection final : public Tracked {
 public:
  // From 1, never used twice in a runtime.
  int Id() const { return id; }
  // Its member object; empty once that has been destroyed.
  Ref<NetworkObject> FirstObject() const { return firstObject; }
  // False from a Disconnect on; nothing more is sent to it or taken from it.
  bool Active() const { return active; }
  bool IsIn(const Scene& scene) const;

  // Without this it is dropped after ServerOptions::verifySeconds.
  void MarkVerified() { verified = true; }
  // True only the first time: what a client does wrong is worth one log line a connection, or an
  // offender could fill the log.
  bool FirstOffence() { return !std::exchange(reported, true); }
  // Unless `immediately`, all that was sent to it before still arrives. connectionStopped follows
  // within a frame, never inside this call.
  void Disconnect(bool immediately = false);

 private:
  friend class Replicator;
  friend class ServerManager;

  void Flush(int tick);

  int id = 0;
  std::unique_ptr<Socket> socket;
  Writer outbox;
  Ref<NetworkObject> firstObject;
  std::map<int, int> loading;  // scene handles, by the ticket that the client answers with
  std::set<int> present;       // scene handles, and everywhere
  int lastTicket = 0;
  double connectedAt = 0;
  int allowance = 0;  // how many more messages it may send just now
  // Written at the end of this tick rather than at the next send. A client that is joining or
  // entering a scene waits on each of a chain of answers, so a wait at every step would add up.
  bool urgent = false;
  bool active = true;
  bool verified = false;
  bool reported = false;
};

}  // namespace craterwind::net
