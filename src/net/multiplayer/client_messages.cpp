// What the client makes of each of the server's messages. One about an object that is unknown here
// is passed over: the client may have destroyed it on its own.
#include <algorithm>

#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/network_behaviour.h"
#include "net/multiplayer/spawn.h"

namespace craterwind::net {
namespace {

// Each update has a Reader of its own over its own encoding, so one that reads too little or too
// much cannot shift the next. The readers are given the manager because a value may refer to a
// spawned object.
void ApplyValues(detail::PortState& port, const std::vector<ValueUpdate>& updates,
                 const NetworkManager& objects) {
  for (const ValueUpdate& update : updates) {
    Reader in(update.encoding, &objects);
    port.values->Decode(update.index, in);
  }
}

}  // namespace

void ClientManager::Take(MessageKind kind, Reader& in) {
  switch (kind) {
    case MessageKind::Tick:
      return TakeTick(in);
    case MessageKind::Welcome:
      // Stored before SetState, whose stateChanged handlers may already ask for ConnectionId().
      connectionId = in.Next<int>();
      return SetState(LinkState::Started);
    case MessageKind::Load:
      return TakeLoad(in);
    case MessageKind::Unload:
      return Unload(in.Next<int>());
    case MessageKind::Spawn:
      return TakeSpawn(in);
    case MessageKind::Despawn:
      // Find gives an empty Ref for an unknown id, so a second despawn of the same object does
      // nothing.
      if (const auto object = Find(in.Next<int>())) Despawn(object->GetObject());
      return;
    case MessageKind::Call:
      return TakeCall(in);
    case MessageKind::Values:
      return TakeValues(in);
    case MessageKind::Pose:
      return TakePose(in);
    default:
      // Kinds that only travel the other way, such as SceneLoaded, end here too and count as
      // malformed.
      return in.Spoil();
  }
}

void ClientManager::TakeLoad(Reader& in) {
  int ticket = 0, handle = 0;
  std::string name;
  in.Get(ticket, handle, name);
  // A handle that is still in use is as malformed as an unreadable message, since a second entry
  // would replace a scene whose objects may be spawned.
  if (!in.Ok() || scenes.contains(handle)) return in.Spoil();
  // Scenes still loading count too. An ignored load is not answered, and as its handle stays
  // unknown, Build returns nothing for later spawns into it.
  if (scenes.size() >= mostScenes) {
    return Ignore(fmt::format(
        "The server ordered a scene beyond the {} that it may have loaded here", mostScenes));
  }
  const std::shared_ptr<SceneLoad> load = runtime.GetWorld().Load(name, LoadMode::Additive);
  // The entry is made before the scene exists, so that an Unload can overtake the load. The
  // handler holds it only weakly: once the entry has left the map, wanted expires, and the scene
  // is unloaded on arrival without an answer.
  const std::weak_ptr wanted = scenes[handle] = std::make_shared<RemoteScene>();
  load->finished.Connect(this, [this, wanted, ticket](Scene& scene) {
    if (wanted.expired()) return runtime.GetWorld().Unload(scene);
    *wanted.lock() = {scene, NetworkObject::Unclaimed(scene.Roots())};
    // The placed objects are collected by now, before sceneLoaded lets handlers add others that
    // would upset the order shared with the server.
    PutMessage(outbox, MessageKind::SceneLoaded, ticket);
    sceneLoaded.Emit(scene);
  });
}

void ClientManager::Unload(int handle) {
  // Taken out of the map first, even when the scene has not arrived yet; that is what cancels a
  // load in progress.
  const auto entry = scenes.extract(handle);
  if (!entry || !entry.mapped()->scene) return;
  Scene& scene = *entry.mapped()->scene;
  // At once, since the same ids may be spawned again before the scene has gone.
  for (const Ref<NetworkObject>& object : Objects()) {
    // Objects() returned a copy, so the loop does not depend on what Release does to the map.
    if (object && &object->GetObject().GetScene() == &scene) Release(*object);
  }
  runtime.GetWorld().Unload(scene);
}

void ClientManager::TakeSpawn(Reader& in) {
  const auto message = in.Next<SpawnMessage>();
  // Build takes the pose of the first member, so there must be one.
  if (!in.Ok() || message.members.empty()) return;
  // A group is refused whole, never cut: with 1000 objects here, 24 more members still fit and 25
  // are ignored.
  if (objects.size() + message.members.size() > mostObjects) {
    return Ignore(fmt::format("The server spawned more than the {} objects that it may have here",
                              mostObjects));
  }
  const std::vector<Ref<NetworkObject>> members = Build(message);
  if (members.empty()) return;
  // Members are paired with the message by index alone, so a different count would give objects
  // the wrong ids.
  if (members.size() != message.members.size()) {
    Fail("\"{}\" has {} network objects here and {} on the server", message.templateName,
         members.size(), message.members.size());
  }

  // All are known before any values are read, since those may refer to them.
  for (std::size_t i = 0; i < members.size(); ++i) {
    // A placed object may have gone since the scene loaded. Its empty slot stays, so that the
    // third object still pairs with the third member.
    if (!members[i]) continue;
    const int id = message.members[i].id;
    // Id 0 means not spawned, and emplace refuses an id that is already taken.
    if (id != 0 && objects.emplace(id, members[i]).second) {
      members[i]->id = id;
      members[i]->manager = this;
      members[i]->spawned = true;
    } else {
      // Destroy waits for the end of the frame, so the object is hidden until then. Its spawned
      // flag stays false, and the loops below leave it alone.
      members[i]->GetObject().Hide();
      members[i]->GetObject().Destroy();
    }
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i] && members[i]->spawned) SetUp(*members[i], message, i);
  }
  for (const Ref<NetworkObject>& member : members) {
    if (member && member->owned) member->Tell(&NetworkBehaviour::OnOwnershipGained);
    if (member) member->Tell(&NetworkBehaviour::OnStartClient);
  }
  // Its first call may be next in this very frame, and should find it started.
  runtime.GetWorld().RunStarts();
}

std::vector<Ref<NetworkObject>> ClientManager::Build(const SpawnMessage& message) {
  // This places the new instance as a whole; SetUp then gives each member its own pose.
  const Pose& pose = message.members.front().pose;
  Placement placement{pose.position, pose.angle};
  if (message.scene != everywhere) {
    const auto found = scenes.find(message.scene);
    // The scene is also empty while it is still loading.
    if (found == scenes.end() || !found->second->scene) return {};
    // Objects placed in a scene are handed out once: the exchange leaves an empty list, and a
    // repeated spawn ends in TakeSpawn.
    if (message.templateName.empty()) return std::exchange(found->second->placed, {});
    placement.scene = found->second->scene.Get();
  }
  Parameters parameters;
  for (const auto& [name, value] : message.parameters) parameters.emplace_back(name, value);
  return NetworkObject::Unclaimed(
      {&runtime.GetWorld().Instantiate(message.templateName, placement, parameters)});
}

void ClientManager::SetUp(NetworkObject& object, const SpawnMessage& message, std::size_t index) {
  const SpawnMessage::Member& member = message.members[index];
  object.ownerId = member.ownerId;
  // Without the test for 0, an object without an owner would count as owned while connectionId is
  // still 0.
  object.owned = member.ownerId != 0 && member.ownerId == connectionId;
  if (object.owned && member.isFirstObject) firstObject = object;
  // Fills transforms and ports, which the steps below go through.
  object.Gather();

  SetPose(object.GetObject(), member.pose, Keep::World);
  for (std::size_t i = 0; i < std::min(object.transforms.size(), member.transforms.size()); ++i) {
    object.transforms[i]->Apply(member.transforms[i]);
  }
  for (const auto& port : object.ports) {
    // Ports are matched by signature, since the two sides may have different behaviours and so
    // find their ports in a different order.
    const auto served = std::ranges::find(member.ports, port->info.Signature(),
                                          &SpawnMessage::PortValues::signature);
    if (served == member.ports.end()) continue;
    // The server's place becomes the index: if it lists two ports and only the second exists here,
    // that one gets 1, and calls for 1 reach it through PortAt.
    port->index = static_cast<int>(served - member.ports.begin());
    ApplyValues(*port, served->values, *this);
  }
}

void ClientManager::TakeCall(Reader& in) {
  int objectId = 0, portIndex = 0, id = 0;
  in.Get(objectId, portIndex, id);
  const Ref<NetworkObject> object = Find(objectId);
  const detail::PortState* port = object ? object->PortAt(portIndex) : nullptr;
  if (port == nullptr || !in.Ok()) return;
  // The range is tested before At uses the id. A request is for the server to receive, so one
  // arriving here spoils the message.
  const bool known = InRange(port->info.kinds, id) && !IsRequest(At(port->info.kinds, id));
  if (!known || !Deliver(*port, id, in, nullptr)) in.Spoil();
}

void ClientManager::TakeValues(Reader& in) {
  int objectId = 0, portIndex = 0;
  std::vector<ValueUpdate> updates;
  in.Get(objectId, portIndex, updates);
  const Ref<NetworkObject> object = Find(objectId);
  detail::PortState* port = object ? object->PortAt(portIndex) : nullptr;
  if (port == nullptr || !in.Ok()) return;
  ApplyValues(*port, updates, *this);
  // Told once, after all updates are in, to every behaviour of the object. The values of a spawn
  // go through SetUp and do not cause this.
  object->Tell(&NetworkBehaviour::OnValuesChanged);
}

void ClientManager::TakePose(Reader& in) {
  int objectId = 0, index = 0;
  Pose pose;
  in.Get(objectId, index, pose);
  const Ref<NetworkObject> object = Find(objectId);
  if (!object || !in.Ok()) return;
  // The pose is recorded under the tick of its frame, not applied on the spot.
  if (const auto transform = AtOr(object->transforms, index)) transform->Record(serverTick, pose);
}

}  // namespace craterwind::net
