// The socket-synced objects of the open scene, by socket id.
#pragma once

#include <map>
#include <string>

#include "session/presence/network_identity.h"

namespace craterwind::session {

// A service. It is emptied whenever the backend orders another scene.
class Presence : public Tracked {
 public:
  explicit Presence(Runtime& runtime);

  // An object that had the id before is destroyed.
  void Register(std::string id, NetworkIdentity& identity);
  // Empty for an unknown id: a report may cross a change of scene.
  Ref<NetworkIdentity> Find(const std::string& id) const;
  // Destroys no object.
  void DeleteServerObject() { serverObjects.clear(); }

 private:
  void Remove(const std::string& id);

  std::map<std::string, Ref<NetworkIdentity>> serverObjects;
};

}  // namespace craterwind::session
