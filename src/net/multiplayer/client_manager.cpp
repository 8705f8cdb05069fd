// The life of the client's connection. What it makes of each message is in client_messages.cpp.
#include "net/multiplayer/client_manager.h"

#include "net/multiplayer/network_behaviour.h"
#include "net/multiplayer/network_transform.h"
#include "net/multiplayer/protocol.h"

namespace craterwind::net {
namespace {

// How far behind the newest news objects are shown: one send's gap to glide across, and half a tick
// for a frame that comes late.
constexpr double delayTicks = NetworkManager::ticksPerSend + 0.5;
// Frames come late far more often than early, so the clock is quick to believe an early one.
constexpr double trustInEarly = 0.5;
constexpr double trustInLate = 0.05;
// A gap of more than this many ticks is jumped at once instead of being closed bit by bit.
constexpr double resetTicks = 15;

}  // namespace

ClientManager::ClientManager(Runtime& runtime) : NetworkManager(runtime) {}

ClientManager::~ClientManager() { HangUp(); }

void ClientManager::Connect(std::string_view host, int port) {
  // Handlers run while Disconnect cleans up. A connection begun there would have its state wiped
  // by the rest of that clean-up.
  if (State() == LinkState::Stopping) Fail("the client cannot connect while it is stopping");
  Disconnect();
  const bool ipv6 = host.find(':') != std::string_view::npos;
  socket = runtime.Service<Network>().Connect(ipv6 ? fmt::format("ws://[{}]:{}/", host, port)
                                                   : fmt::format("ws://{}:{}/", host, port));
  giveUpAt = runtime.Now() + connectSeconds;
  SetState(LinkState::Starting);
}

void ClientManager::HangUp() {
  if (!socket) return;
  // Sends what is still queued, which could not go out after the close.
  ClientManager::Flush();
  // The member is emptied before Close runs, so the socket already counts as gone by then.
  std::exchange(socket, nullptr)->Close();
}

void ClientManager::Disconnect() {
  if (!socket) return;
  HangUp();
  // The socket is null by now, so a handler that calls Disconnect again returns at once.
  SetState(LinkState::Stopping);
  while (!scenes.empty()) Unload(scenes.begin()->first);
  // Each Ref is tested at its turn, as an earlier Despawn may have ended that object too.
  for (const Ref<NetworkObject>& object : Objects()) {
    if (object) Despawn(object->GetObject());
  }
  // Drops what was queued during the clean-up; otherwise it would go to the next server.
  outbox.Take();
  // Ignore has logged the first one already: of 5 ignored messages, this reports 4 more.
  if (ignored > 1) Log().Warn("{} more messages of the server were ignored", ignored - 1);
  ignored = 0;
  connectionId = 0;
  firstObject = nullptr;
  tickOffset.reset();
  // Comes last, so that a handler which connects again finds the old state cleared.
  SetState(LinkState::Stopped);
}

void ClientManager::Receive() {
  // Frames are drained before the state is checked, so those that came ahead of a close still
  // count. The socket is looked up each time, because a message may have ended the connection.
  while (const std::optional<std::string> frame = socket ? socket->Receive() : std::nullopt) {
    TakeFrame(*frame);
  }
  if (!socket) return;
  if (socket->GetState() == Socket::State::Closed) {
    if (!socket->Problem().empty()) Log().Warn("The battle link failed: {}", socket->Problem());
    Disconnect();
  } else if (!Started() && runtime.Now() > giveUpAt) {
    Log().Warn("The battle link failed: the server did not answer");
    Disconnect();
  } else {
    PlayTransforms();
  }
}

void ClientManager::TakeFrame(std::string_view bytes) {
  // A handler may end this connection, and even begin another.
  const std::shared_ptr<Socket> source = socket;
  for (Reader frame(bytes); socket == source && !frame.AtEnd();) {
    const auto [kind, body] = GetMessage(frame);
    // Each message gets a Reader of its own, so a malformed body does not shift where the next
    // message begins.
    Reader in(body, this);
    if (frame.Ok()) runtime.Guard("a message of the server", [&, kind = kind] { Take(kind, in); });
    if (!frame.Ok() || !in.Ok()) Ignore("A malformed message of the server was ignored");
  }
}

void ClientManager::Ignore(std::string_view why) {
  if (ignored++ == 0) Log().Warn("{}", why);
}

void ClientManager::TakeTick(Reader& in) {
  serverTick = in.Next<int>();
  // The server's tick minus local time in ticks; news that comes late gives a smaller offset. From
  // a held 100, an offset of 102 moves it to 101, but one of 98 only to 99.9.
  const double offset = serverTick - runtime.Now() * ticksPerSecond;
  if (!tickOffset || std::abs(offset - *tickOffset) > resetTicks) tickOffset = offset;
  *tickOffset += (offset - *tickOffset) * (offset > *tickOffset ? trustInEarly : trustInLate);
}

void ClientManager::PlayTransforms() {
  if (!tickOffset) return;
  // The estimated server tick, less the delay. All transforms are played at this same tick, so
  // objects stay in step with each other.
  const double shownTick = runtime.Now() * ticksPerSecond + *tickOffset - delayTicks;
  for (const auto& [id, object] : objects) {
    for (const Ref<NetworkTransform>& transform : object->transforms) {
      if (transform) transform->Play(shownTick);
    }
  }
}

void ClientManager::Flush() {
  // What was queued since the last send leaves as one frame, which may hold several messages.
  if (socket && !outbox.Bytes().empty()) socket->Send(outbox.Take(), Socket::Format::Binary);
}

bool ClientManager::Transmit(NetworkObject& object, const detail::PortState& port, int id,
                             const Writer& body, Connection* /*target*/) {
  // Only queues the request; Flush sends it. The target is not used, as a client has just the
  // server to talk to.
  PutMessage(outbox, MessageKind::Request, object.id, port.index, id, body);
  return true;
}

void ClientManager::Release(NetworkObject& object) {
  // Erasing before the handlers run makes a nested Release of the same object stop here, though
  // spawned is still true.
  if (!object.spawned || objects.erase(object.id) == 0) return;
  object.Tell(&NetworkBehaviour::OnStopClient);
  object.spawned = false;
}

}  // namespace craterwind::net
