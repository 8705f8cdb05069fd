// The one gate through which all that a client sends must pass: size, rate, direction, id, owner.
#include "net/multiplayer/port_state.h"
#include "net/multiplayer/replicator.h"

namespace craterwind::net {

// The socket's state is looked at only once the waiting frames are used up, so what a client sent
// just before it closed is still handled. Any frame may end the connection, hence the test of
// active on each turn.
void ServerManager::Attend(Connection& connection) {
  while (connection.active) {
    const std::optional<std::string> frame = connection.socket->Receive();
    if (!frame) break;
    TakeFrame(connection, *frame);
  }
  if (!connection.active) return;
  if (connection.socket->GetState() == Socket::State::Closed) {
    // Closed without a problem is an ordinary goodbye and is not logged.
    if (connection.socket->Problem().empty()) return connection.Disconnect(true);
    Drop(connection, connection.socket->Problem());
  } else if (!connection.verified && options.verifySeconds > 0 &&
             runtime.Now() - connection.connectedAt > options.verifySeconds) {
    Drop(connection, "it did not verify in time");
  }
}

void ServerManager::TakeFrame(Connection& connection, std::string_view bytes) {
  Reader frame(bytes);
  do {
    // Paid by the message, not by the frame, so packing many into one frame gains nothing. With 3
    // left, three pass and the fourth makes it -1 and drops the connection. Even an empty frame
    // costs one.
    if (--connection.allowance < 0) return Drop(connection, "it sent too many messages");
    const auto [kind, body] = GetMessage(frame);
    // The rest is given up too, since there is no telling where the next message would begin.
    if (!frame.Ok()) return Ignore(connection, "a frame that breaks off");
    // Reads within this body alone, so what a handler leaves unread does not shift the next
    // message.
    Reader in(body, this, /*fromClient=*/true);
    if (kind == MessageKind::Request) {
      TakeRequest(connection, in);
    } else if (kind == MessageKind::SceneLoaded) {
      TakeSceneLoaded(connection, in);
    } else {
      Ignore(connection, "a kind of message that no client may send");
    }
  } while (connection.active && !frame.AtEnd());
}

void ServerManager::TakeRequest(Connection& connection, Reader& in) {
  int objectId = 0, portIndex = 0, id = 0;
  in.Get(objectId, portIndex, id);
  if (!in.Ok()) return Ignore(connection, "a malformed request");

  const Ref<NetworkObject> object = Find(objectId);
  if (!object || !connection.present.contains(object->group->scene)) {
    // An honest client may not have heard yet that the object has left its sight.
    if (!replicator->EverIssued(objectId)) Ignore(connection, "a request to an unknown object");
    return;
  }
  const detail::PortState* port = object->PortAt(portIndex);
  // The index and id come off the wire, so both are checked before At uses the id.
  if (port == nullptr || !InRange(port->info.kinds, id)) {
    return Ignore(connection, "a request with an unknown id");
  }
  const CallKind kind = At(port->info.kinds, id);
  if (!IsRequest(kind)) return Ignore(connection, "a call that only the server may make");
  // A client's id is at least 1, so an object of the server's own, with owner 0, accepts no
  // OwnerRequest.
  if (kind == CallKind::OwnerRequest && object->ownerId != connection.id) {
    return Ignore(connection, "a request to an object that it does not own");
  }
  if (!Deliver(*port, id, in, &connection)) Ignore(connection, "a malformed request");
}

void ServerManager::TakeSceneLoaded(Connection& connection, Reader& in) {
  const int ticket = in.Next<int>();
  // Tickets above lastTicket were not given to this connection. One within range is taken out of
  // loading when it is answered, so a repeated answer admits nobody twice.
  if (ticket <= 0 || ticket > connection.lastTicket) {
    return Ignore(connection, "word of a scene that it was not told to load");
  }
  // Without its entry, the load was called off while the answer was on its way.
  if (const auto load = connection.loading.extract(ticket)) Admit(connection, load.mapped());
}

// One line a connection, or an offender could fill the log.
void ServerManager::Ignore(Connection& connection, std::string_view offence) {
  if (!connection.FirstOffence()) return;
  Log().Warn("Connection {} sent {}; this and any like it are ignored", connection.id, offence);
}

void ServerManager::Drop(Connection& connection, std::string_view reason) {
  Log().Warn("Connection {} is dropped: {}", connection.id, reason);
  // RemoveInactive later closes the socket and despawns what the connection owned.
  connection.Disconnect(true);
}

}  // namespace craterwind::net
