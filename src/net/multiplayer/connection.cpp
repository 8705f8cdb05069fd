/*
 * Gathers one client's queued messages into a single binary frame for its socket.
 */
#include "net/multiplayer/connection.h"

#include "engine/scene/world.h"
#include "net/multiplayer/protocol.h"

namespace craterwind::net {

bool Connection::IsIn(const Scene& scene) const { return present.contains(scene.Handle()); }

void Connection::Disconnect(bool immediately) {
  active = false;
  // Leaves Flush with nothing to send.
  if (immediately) outbox.Take();
}

void Connection::Flush(int tick) {
  urgent = false;
  if (outbox.Bytes().empty()) return;
  Writer frame;
  // The tick goes first, because the client records the poses that follow under it.
  PutMessage(frame, MessageKind::Tick, tick);
  frame.PutBytes(outbox.Bytes());
  outbox.Clear();  // it fills to about the same size every send
  socket->Send(frame.Take(), Socket::Format::Binary);
}

}  // namespace craterwind::net
