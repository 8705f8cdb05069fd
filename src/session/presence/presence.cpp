/*
 * Keeps track of which scene object shows which socket id. Register puts a new object in place of
 * any earlier one, and events of the link take objects out again. When the link emits cleared,
 * DeleteServerObject is called.
 */
#include "session/presence/presence.h"

namespace craterwind::session {

Presence::Presence(Runtime& runtime) {
  auto& link = runtime.Service<NetworkClient>();
  link.cleared.Connect(this, &Presence::DeleteServerObject);
  link.On("disconnected", this, [this](const net::Json& data) { Remove(data.Text("id")); });
  link.On("disconnectedB2", this, [this](const net::Json& data) {
    data.Text("tag");  // required, though unused
    // Only the entry goes; unlike Remove, this leaves the object in the scene.
    serverObjects.erase(data.Text("id"));
  });
}

void Presence::Register(std::string id, NetworkIdentity& identity) {
  // An id that registers twice would otherwise leave its former object behind with no entry.
  Remove(id);
  identity.SetControllerID(id);
  serverObjects[std::move(id)] = identity;
}

Ref<NetworkIdentity> Presence::Find(const std::string& id) const {
  const auto found = serverObjects.find(id);
  return found == serverObjects.end() ? nullptr : found->second;
}

void Presence::Remove(const std::string& id) {
  if (const Ref<NetworkIdentity> identity = Find(id)) {
    // Hidden, so that a look-up by name in this same frame finds its successor.
    identity->Hide();
    identity->GetObject().Destroy();
  }
  // Outside the condition, so that an entry whose object is already gone is cleared too.
  serverObjects.erase(id);
}

}  // namespace craterwind::session
