/*
 * Collects the behaviours, transforms and ports that one network object serves, and passes hooks
 * on to them. Unclaimed finds the objects for a spawn in the order by which the two sides pair
 * them, and Gather then fills each one's lists, on which Tell relies. Port states may exist
 * earlier, as they are made on first use.
 */
#include "net/multiplayer/network_object.h"

#include "net/multiplayer/network_behaviour.h"
#include "net/multiplayer/network_manager.h"
#include "net/multiplayer/network_transform.h"

namespace craterwind::net {

// FNV-1a of the port's mangled name, which is the same in both programs.
int detail::PortInfo::Signature() const {
  std::uint32_t hash = 2166136261U;
  for (const char letter : std::string_view(type.name())) {
    // The cast keeps a negative char from being sign-extended into the upper bits of the hash.
    hash = (hash ^ static_cast<std::uint8_t>(letter)) * 16777619U;
  }
  return static_cast<int>(hash);
}

NetworkObject::NetworkObject() = default;
NetworkObject::~NetworkObject() = default;

void NetworkObject::OnDestroy() {
  if (manager) manager->Release(*this);
}

std::vector<Ref<NetworkObject>> NetworkObject::Unclaimed(const std::vector<Object*>& roots) {
  std::vector<Ref<NetworkObject>> found;
  for (const Object* root : roots) {
    for (NetworkObject* one : root->FindAllBelow<NetworkObject>()) {
      // One with a group is already part of a spawn.
      if (!one->group) found.emplace_back(one);
    }
  }
  return found;
}

void NetworkObject::Gather() {
  for (Behaviour* below : GetObject().FindAllBelow<Behaviour>()) {
    auto* behaviour = dynamic_cast<NetworkBehaviour*>(below);
    auto* transform = dynamic_cast<NetworkTransform*>(below);
    if (behaviour == nullptr && transform == nullptr) continue;
    // The walk also enters nested network objects; what lies below one of those is left to it, so
    // each behaviour has a single server.
    if (below->GetObject().FindAbove<NetworkObject>() != this) continue;
    if (transform != nullptr) {
      // A part further down is tracked in local space, so its pose stays the same while the whole
      // object moves.
      transform->space = &below->GetObject() == &GetObject() ? Keep::World : Keep::Local;
      transforms.emplace_back(transform);
    } else {
      behaviour->networkObject = this;
      behaviours.emplace_back(behaviour);
      for (const detail::PortInfo* port : behaviour->ports) StateOf(*port);
    }
  }
}

detail::PortState& NetworkObject::StateOf(const detail::PortInfo& port) {
  for (const auto& state : ports) {
    // Compared by address, as each port type has one PortInfo.
    if (&state->info == &port) return *state;
  }
  // Made on demand, so handlers can be added in OnCreate, before Gather. Being held by pointer,
  // the state stays in place when the vector grows.
  return *ports.emplace_back(new detail::PortState{port, port.makeValues()});
}

detail::PortState* NetworkObject::PortAt(int index) const {
  for (const auto& state : ports) {
    // Ports that were never matched have a negative index, which a message naming the same number
    // must not find.
    if (index >= 0 && state->index == index) return state.get();
  }
  return nullptr;
}

void NetworkObject::Tell(void (NetworkBehaviour::*hook)()) {
  for (const Ref<NetworkBehaviour>& behaviour : behaviours) {
    // Tested anew for each behaviour, since the hook before it may have despawned the object.
    if (!behaviour || !spawned) continue;
    // A map holds many objects whose behaviours have nothing to do on a tick.
    if ((hook == &NetworkBehaviour::OnTick && !behaviour->wantsTick) ||
        (hook == &NetworkBehaviour::OnPostTick && !behaviour->wantsPostTick))
      continue;
    // A hook that throws is reported, and the remaining behaviours are still told.
    try {
      ((*behaviour).*hook)();
    } catch (const std::exception& failure) {
      const NetworkBehaviour& culprit = *behaviour;
      GetRuntime().ReportFault(
          fmt::format("{} on {}", TypeName(typeid(culprit)), culprit.GetObject().Path()),
          failure.what());
    }
  }
}

}  // namespace craterwind::net
