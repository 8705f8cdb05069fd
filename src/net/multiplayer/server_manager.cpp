// The life of the server, and spawning. Its other parts are server_gate.cpp and server_scenes.cpp.
#include "net/multiplayer/server_manager.h"

#include <algorithm>

#include "net/multiplayer/replicator.h"

namespace craterwind::net {

ServerManager::ServerManager(Runtime& runtime)
    : NetworkManager(runtime), replicator(std::make_unique<Replicator>(*this)) {}

ServerManager::~ServerManager() {
  // Whatever is still in the outboxes is written before the sockets close. Unlike Stop, this emits
  // no events and despawns nothing.
  for (const auto& connection : connections) {
    connection->Flush(Tick());
    connection->socket->Close();
  }
}

void ServerManager::Start(ServerOptions newOptions) {
  if (State() != LinkState::Stopped) Fail("the server has been started already");
  options = std::move(newOptions);
  SetState(LinkState::Starting);
  try {
    // The listener's own limits also count those who are still sending their upgrade request.
    listener = runtime.Service<Network>().Listen(
        {.address = options.address,
         .port = options.port,
         .maxConnections = 2 * options.maxConnections,
         .connectionsPerAddress = options.connectionsPerAddress,
         .callers = {.total = options.maxUnverified, .perAddress = options.unverifiedPerAddress},
         .limits = options.limits});
  } catch (const Error&) {
    // Back to Stopped, so that Start can be tried again after, say, a port that was taken.
    SetState(LinkState::Stopped);
    throw;
  }
  SetState(LinkState::Started);
}

void ServerManager::Stop() {
  if (!Started()) return;
  SetState(LinkState::Stopping);
  // The listener goes first, so that nobody new is let in while the rest is taken down.
  listener.reset();
  for (const auto& connection : connections) connection->Disconnect();
  RemoveInactive();
  for (const Ref<NetworkObject>& object : Objects()) {
    // Despawning one object can take others with it, hence the null test on each.
    if (object) Despawn(object->GetObject());
  }
  loads.clear();
  for (const auto& [handle, scene] : scenes) {
    if (scene) runtime.GetWorld().Unload(*scene);
  }
  SetState(LinkState::Stopped);
}

int ServerManager::Port() const { return listener ? listener->Port() : 0; }

std::vector<Ref<Connection>> ServerManager::Connections() const {
  std::vector<Ref<Connection>> all;
  for (const auto& connection : connections) all.emplace_back(*connection);
  return all;
}

void ServerManager::Receive() {
  EndLoads();
  ForgetUnloadedScenes();
  // A copy, since any handler may stop the server.
  for (const auto all = connections; const auto& connection : all) Attend(*connection);
  RemoveInactive();
  // Tested afresh, since a handler run above may have called Stop, which resets the listener. The
  // loop below tests it on every turn for the same reason: Welcome runs handlers too.
  if (listener) {
    listener->Serve(
        [](const HttpRequest&, const Listener::Answer& answer) { answer({.status = 404}); });
  }
  // Newcomers come after RemoveInactive, so places freed in this call can be filled at once. Their
  // own frames wait for the next Receive.
  while (std::unique_ptr<Socket> socket = listener ? listener->Accept() : nullptr) {
    Welcome(std::move(socket));
  }
}

void ServerManager::Flush() {
  // Runs even in a frame without a tick, but that only fills the outboxes; they are written below,
  // when a tick has passed.
  replicator->Settle();
  if (!TickedThisFrame()) return;
  const bool sending = Tick() % ticksPerSend == 0;
  // Before the outboxes are written, so that the poses leave in the same write.
  if (sending) replicator->SendPoses();
  for (const auto& connection : connections) {
    if (sending || connection->urgent) connection->Flush(Tick());
    // Earned by the tick, not by the write, or a client that keeps to its rate would be dropped.
    connection->allowance =
        std::min(connection->allowance + options.messagesPerTick, options.messageBurst);
  }
}

// Gives the reason to turn a socket away, or null to let it in. The newcomer is not yet in
// connections, so the counts are of those already here.
const char* ServerManager::Refusal(const Socket& socket) const {
  const std::string address = socket.PeerAddress();
  int unverified = 0, fromAddress = 0, unverifiedFromAddress = 0;
  for (const auto& connection : connections) {
    // Connections whose address is unknown are not lumped together as one; they are held to the
    // total of unverified ones alone.
    const bool same = !address.empty() && connection->socket->PeerAddress() == address;
    unverified += connection->verified ? 0 : 1;
    fromAddress += same ? 1 : 0;
    unverifiedFromAddress += same && !connection->verified ? 1 : 0;
  }
  // A limit of 0 or less means no limit. With a limit of 4, a newcomer gets in beside 3 and is
  // refused beside 4.
  const auto reached = [](int count, int limit) { return limit > 0 && count >= limit; };
  if (reached(unverified, options.maxUnverified)) return "too many have yet to verify";
  if (reached(fromAddress, options.connectionsPerAddress) ||
      reached(unverifiedFromAddress, options.unverifiedPerAddress)) {
    return "one address has too many connections";
  }
  return nullptr;
}

void ServerManager::Welcome(std::unique_ptr<Socket> socket) {
  if (std::cmp_greater_equal(connections.size(), options.maxConnections)) {
    if (!std::exchange(toldFull, true)) Log().Warn("Refusing connections: the server is full");
    return socket->Close();
  }
  // A socket that found room ends the spell, so the next time the server fills up it is logged
  // again.
  toldFull = false;
  // Told once a spell, or an attacker would fill the log.
  if (const char* refusal = Refusal(*socket)) {
    if (!std::exchange(toldCrowded, true)) Log().Warn("Refusing connections: {}", refusal);
    return socket->Close();
  }
  toldCrowded = false;
  // A copy of the pointer, so the connection outlives the handlers below even if one of them has
  // it removed from the list.
  const auto connection = connections.emplace_back(std::make_shared<Connection>());
  connection->id = ++lastConnectionId;
  connection->socket = std::move(socket);
  connection->connectedAt = runtime.Now();
  connection->allowance = options.messageBurst;
  // Put in before Reveal, so that the client knows its own id before any Spawn message names an
  // owner.
  PutMessage(connection->outbox, MessageKind::Welcome, connection->id);

  runtime.Guard("a new connection", [&] {
    // Before the member is spawned: the client then hears of it from the broadcast that announces
    // it, like everyone else, and not a second time from here.
    replicator->Reveal(*connection, everywhere);
    if (!options.memberTemplate.empty()) {
      Object& member = Instantiate(options.memberTemplate);
      // Set before Spawn, because Describe compares with it to mark the first object, and a start
      // handler may already cause the announcement.
      connection->firstObject = member.Find<NetworkObject>();
      Spawn(member, *connection);
    }
    startScenesLoaded.Emit(*connection);
  });
}

void ServerManager::RemoveInactive() {
  for (const auto all = connections; const auto& connection : all) {
    // Handlers may come back here while the copy is being walked. Only the call that actually
    // erases the connection goes on to end it.
    if (connection->active || std::erase(connections, connection) == 0) continue;
    connection->Flush(Tick());
    connection->socket->Close();
    // Emitted before the despawning below, so that handlers still find the objects the connection
    // owned.
    runtime.Guard("the end of a connection", [&] { connectionStopped.Emit(*connection); });
    for (const Ref<NetworkObject>& object : Objects()) {
      if (object && object->ownerId == connection->id) Despawn(object->GetObject());
    }
  }
}

Object& ServerManager::Instantiate(std::string_view templateName, Placement placement,
                                   const Parameters& parameters) {
  Object& root = runtime.GetWorld().Instantiate(templateName, placement, parameters);
  if (root.Find<NetworkObject>() == nullptr) {
    // Destroyed before failing, or the rejected instance would stay in the world.
    root.Destroy();
    Fail("the template {} has no NetworkObject on its root", templateName);
  }
  // The name and parameters are kept with the group because Describe sends them to each client
  // that comes to see it. The scene is filled in by Spawn.
  Replicator::Claim(std::make_shared<detail::SpawnGroup>(detail::SpawnGroup{
      std::string(templateName), parameters, NetworkObject::Unclaimed({&root})}));
  return root;
}

Object& ServerManager::Spawn(Object& instance, const Ref<Connection>& owner) {
  const NetworkObject& root = instance.Get<NetworkObject>();
  if (!root.group) Fail("{} was not built by ServerManager::Instantiate", instance.Path());
  // Release leaves the id in place, so an object that has been despawned cannot be spawned again
  // either.
  if (root.id != 0) Fail("{} has been spawned already", instance.Path());
  const World& world = runtime.GetWorld();
  const Scene& scene = instance.GetScene();
  const bool shared = &scene == &world.ActiveScene() || &scene == &world.PersistentScene();
  // Read here and not in Instantiate, so a move to another scene between the two counts. Objects
  // in the active or persistent scene go to every connection; others only to those present in that
  // scene.
  root.group->scene = shared ? everywhere : scene.Handle();
  replicator->Spawn(root.group, owner);
  return instance;
}

bool ServerManager::Transmit(NetworkObject& object, const detail::PortState& port, int id,
                             const Writer& body, Connection* target) {
  return replicator->SendCall(object, port, id, body, target);
}

void ServerManager::NoteEdit(NetworkObject& object) { replicator->NoteEdit(object); }
void ServerManager::Release(NetworkObject& object) { replicator->Release(object); }

}  // namespace craterwind::net
