/*
 * Runs the work common to both sides from three phases of the frame: one receives, one runs the
 * tick when it is due, and one runs the post-tick hooks and flushes. Hooks reach the behaviours
 * through a copy of the object list, so they may spawn and despawn freely.
 */
#include "net/multiplayer/network_manager.h"

#include "net/multiplayer/network_behaviour.h"

namespace craterwind::net {

NetworkManager::NetworkManager(Runtime& runtime) : runtime(runtime) {
  runtime.Every(Phase::Receive, this, [this] { Receive(); });
  runtime.Every(Phase::Tick, this, [this] { RunTick(); });
  runtime.Every(Phase::Send, this, [this] {
    // Before Flush, so that what these hooks send can go out with it.
    if (TickedThisFrame()) TellAll(&NetworkBehaviour::OnPostTick);
    Flush();
  });
}

Ref<NetworkObject> NetworkManager::Find(int id) const {
  const auto found = objects.find(id);
  return found != objects.end() ? found->second : nullptr;
}

std::vector<Ref<NetworkObject>> NetworkManager::Objects() const {
  std::vector<Ref<NetworkObject>> all;
  all.reserve(objects.size());
  for (const auto& [id, object] : objects) all.push_back(object);
  return all;
}

void NetworkManager::SetState(LinkState next) {
  state = next;
  runtime.Guard("a change of the link's state", [&] { stateChanged.Emit(next); });
}

void NetworkManager::RunTick() {
  const std::int64_t frame = runtime.Frame();
  const int rate = runtime.FramesPerSecond();
  // A tick is due when the whole number of ticks rises. At 60 frames a second, frame 3 gives 1
  // after 1 and is skipped, while frame 4 gives 2 after 1 and ticks.
  if (frame * ticksPerSecond / rate == (frame - 1) * ticksPerSecond / rate) return;
  ++tick;
  tickFrame = frame;
  runtime.Guard("the tick", [&] { ticked.Emit(); });
  TellAll(&NetworkBehaviour::OnTick);
}

void NetworkManager::TellAll(void (NetworkBehaviour::*hook)()) {
  for (const Ref<NetworkObject>& object : Objects()) {
    if (object) object->Tell(hook);
  }
}

bool NetworkManager::Deliver(const detail::PortState& port, int id, const Reader& body,
                             Connection* sender) {
  // By index, since a handler may add others.
  for (std::size_t i = 0, count = port.handlers.size(); i < count; ++i) {
    // Each handler is held by pointer, so this reference survives the vector growing while it
    // runs.
    const detail::CallHandler& handler = *port.handlers[i];
    if (handler.id != id || !handler.owner) continue;
    // A copy for each handler, so that every one reads the message from its start.
    Reader in = body;
    try {
      handler.run(in, sender);
    } catch (const std::exception& failure) {
      runtime.ReportFault(fmt::format("call {} of {}", id, TypeName(port.info.type)),
                          failure.what());
    }
    if (!in.Ok()) return false;
  }
  return true;
}

void NetworkManager::Despawn(Object& object) {
  // Destroy alone would leave these spawned until the end of the frame. The later Release from
  // OnDestroy then finds nothing to do.
  for (NetworkObject* below : object.FindAllBelow<NetworkObject>()) Release(*below);
  object.Destroy();
}

}  // namespace craterwind::net
