/*
 * Turns what happens to the server's objects into messages in the connections' outboxes; writing
 * those to the sockets is left to the connections' own flush. New groups wait in unannounced and
 * objects with changed values in edited, until Settle sends both. Release, Reveal and SendCall
 * settle first, so that a client learns of an object before anything that refers to its id. Poses
 * go separately, through SendPoses. The values and transform poses last sent are remembered on the
 * ports and transforms: changes are measured against them, and newcomers are told them.
 */
#include "net/multiplayer/replicator.h"

#include <algorithm>
#include <cmath>

#include "net/multiplayer/network_behaviour.h"

namespace craterwind::net {
namespace {

// A body that stands on the ground trembles for ever, by far less than a pixel.
bool LooksTheSame(const Pose& a, const Pose& b) {
  // SendPoses compares with the pose last sent, not with the last tick's, so slow drift adds up:
  // an object creeping 0.0015 a send is passed over once and goes out on the second, at 0.003.
  constexpr float unseenDistance = 0.002f;
  constexpr float unseenDegrees = 0.05f;
  return Distance(a.position, b.position) < unseenDistance &&
         std::abs(a.angle - b.angle) < unseenDegrees && a.scale == b.scale;
}

}  // namespace

using detail::SpawnGroup;

// The shared scene, everywhere, is an ordinary entry in present, put there by Reveal when the
// connection is welcomed, so it needs no case of its own.
bool Replicator::Sees(const Connection& connection, int scene) {
  return connection.active && connection.present.contains(scene);
}

// The messages are encoded once, and the same bytes are added to the outbox of each connection
// that sees the scene.
void Replicator::Broadcast(int scene, const Writer& messages) {
  for (const auto& connection : server.connections) {
    if (Sees(*connection, scene)) connection->outbox.Put(messages);
  }
}

template <class... Values>
void Replicator::Broadcast(int scene, MessageKind kind, const Values&... values) {
  Writer message;
  PutMessage(message, kind, values...);
  Broadcast(scene, message);
}

// Unlike the later loops this one does not test for null, so the members must all exist when it is
// called.
void Replicator::Claim(const std::shared_ptr<SpawnGroup>& group) {
  for (const Ref<NetworkObject>& member : group->members) member->group = group;
}

void Replicator::Spawn(const std::shared_ptr<SpawnGroup>& group, const Ref<Connection>& owner) {
  for (const Ref<NetworkObject>& member : group->members) {
    if (!member) continue;
    member->manager = &server;
    // Ids count up from 1 and are not given out again, which is what EverIssued relies on. An id
    // of 0 means not yet spawned.
    member->id = ++lastId;
    member->owner = owner;
    // Connection ids start at 1, so 0 matches no client and the object belongs to the server.
    member->ownerId = owner ? owner->Id() : 0;
    member->spawned = true;
    member->Gather();
    for (int index = 0; const auto& port : member->ports) port->index = index++;
    server.objects[member->id] = member;
  }
  // Queued before the handlers run: if one of them makes a call, Settle announces the group first,
  // and values set without one still get into the announcement.
  unannounced.push_back(group);
  // A second loop, so that a handler finds all the members registered. The null test is repeated
  // because an earlier handler may have destroyed a member.
  for (const Ref<NetworkObject>& member : group->members) {
    if (member) member->Tell(&NetworkBehaviour::OnStartServer);
  }
}

void Replicator::Release(NetworkObject& object) {
  // Erasing first makes a second release of the same object, even from inside its own
  // OnStopServer, end here.
  if (server.objects.erase(object.id) == 0) return;
  object.Tell(&NetworkBehaviour::OnStopServer);
  // Must come while spawned is still true, or values edited in OnStopServer would be skipped. It
  // also announces a group that is still waiting, so that Spawn precedes Despawn.
  Settle();
  object.spawned = false;
  Broadcast(object.group->scene, MessageKind::Despawn, object.id);
  if (!Alive(*object.group)) std::erase(announced, object.group);
}

// A template's group goes with its root. A scene's stays, to tell newcomers which objects are gone.
bool Replicator::Alive(const SpawnGroup& group) {
  const auto isSpawned = [](const Ref<NetworkObject>& member) { return member && member->spawned; };
  return group.templateName.empty() || isSpawned(group.members.front());
}

void Replicator::NoteEdit(NetworkObject& object) {
  // The flag keeps an object to one entry however often it is edited; SendValues clears it.
  if (!std::exchange(object.valuesEdited, true)) edited.emplace_back(object);
}

void Replicator::Settle() {
  // Each list is emptied before it is walked, so a nested Settle repeats nothing. Groups go first,
  // since a Values message needs an id that the client knows. An object both spawned and edited
  // costs no extra message: Announce has just stored its values, so SendValues finds no
  // difference.
  for (const auto& group : std::exchange(unannounced, {})) Announce(group);
  for (const Ref<NetworkObject>& object : std::exchange(edited, {})) {
    if (object && object->spawned) SendValues(*object);
  }
}

void Replicator::Announce(const std::shared_ptr<SpawnGroup>& group) {
  for (const Ref<NetworkObject>& member : group->members) {
    if (!member) continue;
    // Describe reads the stored values and poses, so they are brought up to date before it is
    // called.
    for (const auto& port : member->ports) port->sentValues = port->values->Encode();
    for (const Ref<NetworkTransform>& transform : member->transforms) {
      if (transform) transform->sent = transform->Current();
    }
  }
  announced.push_back(group);
  Broadcast(group->scene, MessageKind::Spawn, Describe(*group));
}

void Replicator::SendValues(NetworkObject& object) {
  object.valuesEdited = false;
  for (const auto& port : object.ports) {
    if (port->index < 0) continue;
    // Encodings are compared, not edits counted, so a value changed and changed back sends
    // nothing. If only the second of three differs, changes holds one entry, with index 1.
    const std::vector<std::string> before = std::exchange(port->sentValues, port->values->Encode());
    std::vector<ValueUpdate> changes;
    for (int index = 0; const std::string& value : port->sentValues) {
      if (value != At(before, index)) changes.push_back({index, value});
      ++index;
    }
    if (changes.empty()) continue;
    Broadcast(object.group->scene, MessageKind::Values, object.id, port->index, changes);
  }
}

SpawnMessage Replicator::Describe(const SpawnGroup& group) {
  SpawnMessage message{.scene = group.scene, .templateName = group.templateName};
  for (const auto& [name, value] : group.parameters) message.parameters.push_back({name, value});
  for (const Ref<NetworkObject>& member : group.members) {
    // A member that is gone leaves an empty entry, so that the others keep their positions.
    message.members.push_back(member && member->spawned ? Describe(*member)
                                                        : SpawnMessage::Member{});
  }
  return message;
}

// As the other clients know it, so that the next changes fit for all alike.
SpawnMessage::Member Replicator::Describe(const NetworkObject& object) {
  SpawnMessage::Member member{
      .id = object.id,
      .ownerId = object.ownerId,
      .isFirstObject = object.owner && object.owner->firstObject.Get() == &object,
      .pose = PoseOf(object.GetObject(), Keep::World)};
  for (const Ref<NetworkTransform>& transform : object.transforms) {
    // A transform that is gone still takes a place, because Pose messages name transforms by
    // index.
    member.transforms.push_back(transform ? transform->sent : Pose{});
  }
  for (const auto& port : object.ports) {
    if (port->index < 0) continue;
    auto& values =
        member.ports.emplace_back(SpawnMessage::PortValues{port->info.Signature()}).values;
    for (int index = 0; const std::string& value : port->sentValues) {
      values.push_back({index++, value});
    }
  }
  return member;
}

void Replicator::Reveal(Connection& connection, int scene) {
  // Before the scene is added to present: what is due goes to the others and joins announced, and
  // the loop below then sends it to this connection once. The other way round it would arrive
  // twice.
  Settle();
  connection.present.insert(scene);
  // Has ServerManager::Flush write to this connection on the next tick, without waiting for a
  // sending tick.
  connection.urgent = true;
  for (const auto& group : announced) {
    if (group->scene == scene) PutMessage(connection.outbox, MessageKind::Spawn, Describe(*group));
  }
}

void Replicator::Forget(int scene) {
  std::erase_if(announced, [scene](const auto& group) { return group->scene == scene; });
}

bool Replicator::SendCall(NetworkObject& object, const detail::PortState& port, int id,
                          const Writer& body, Connection* target) {
  Settle();
  if (At(port.info.kinds, id) == CallKind::Observers) {
    Broadcast(object.group->scene, MessageKind::Call, object.id, port.index, id, body);
    return true;
  }
  if (target == nullptr || !Sees(*target, object.group->scene)) return false;
  PutMessage(target->outbox, MessageKind::Call, object.id, port.index, id, body);
  return true;
}

// The poses of neighbouring objects in one scene are written once for all who see them.
void Replicator::SendPoses() {
  Writer run;
  int runScene = 0;
  // Ends the run when the scene changes. Poses from scenes 0, 0 and 3 make two broadcasts, of two
  // messages and of one. An empty run sends nothing, so the starting value of runScene does no
  // harm.
  const auto endRun = [&] {
    if (run.Bytes().empty()) return;
    Broadcast(runScene, run);
    run.Clear();
  };
  for (const auto& [id, object] : server.objects) {
    for (int index = -1; const Ref<NetworkTransform>& transform : object->transforms) {
      // Counted before the null test, so that the index agrees with the places that Describe gave
      // out.
      ++index;
      if (!transform) continue;
      const Pose pose = transform->Current();
      if (LooksTheSame(transform->sent, pose)) continue;
      transform->sent = pose;
      if (object->group->scene != runScene) endRun();
      runScene = object->group->scene;
      PutMessage(run, MessageKind::Pose, id, index, pose);
    }
  }
  endRun();
}

}  // namespace craterwind::net
