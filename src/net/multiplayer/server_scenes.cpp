// The scenes that the server loads, and which connections are present in each.
#include <algorithm>

#include "net/multiplayer/replicator.h"

namespace craterwind::net {

void ServerManager::LoadScene(std::string name, std::any parameters) {
  // Listed before the name is checked, so that an unknown name also reaches EndLoads and is
  // reported there with an empty scene.
  const auto load = loads.emplace_back(
      std::make_shared<Load>(Load{{name, {}, std::move(parameters)}, runtime.Frame()}));
  if (!runtime.GetWorld().HasScene(name)) return;
  runtime.GetWorld()
      .Load(name, LoadMode::Additive)
      ->finished.Connect(this, [this, wanted = std::weak_ptr(load)](Scene& scene) {
        // EndLoads drops a load once it has reported it, so a scene that arrives later has no
        // request left to belong to and is unloaded again.
        if (wanted.expired()) return runtime.GetWorld().Unload(scene);
        wanted.lock()->end.scene = scene;
        scenes[scene.Handle()] = scene;
        const auto placed = std::make_shared<detail::SpawnGroup>(detail::SpawnGroup{
            .members = NetworkObject::Unclaimed(scene.Roots()), .scene = scene.Handle()});
        Replicator::Claim(placed);
        replicator->Spawn(placed, {});
      });
}

void ServerManager::EndLoads() {
  // The engine loads at the end of a frame. What has no scene a whole frame later has failed.
  for (const auto all = loads; const auto& load : all) {
    // A load asked for in frame 10 that has no scene is passed over in frames 10 and 11 and
    // reported as failed in 12. One that has its scene is reported without this wait.
    if (!load->end.scene && runtime.Frame() <= load->frame + 1) continue;
    // The loop runs over a copy because a handler may ask for another scene and so change the
    // list. Erasing before the signal keeps a load from being reported twice.
    if (std::erase(loads, load) == 0) continue;
    runtime.Guard("the end of a scene load", [&] { loadEnded.Emit(load->end); });
  }
}

void ServerManager::LoadFor(Connection& connection, Scene& scene) {
  const int handle = scene.Handle();
  if (!scenes.contains(handle)) Fail("the scene \"{}\" is not one from LoadScene", scene.Name());
  const auto isIt = [handle](const auto& load) { return load.second == handle; };
  if (!connection.active || connection.IsIn(scene) ||
      std::ranges::any_of(connection.loading, isIt)) {
    return;
  }
  // A new ticket for each request keeps two loads of the same scene apart, as when it is dismissed
  // and then asked for again.
  connection.loading[++connection.lastTicket] = handle;
  connection.urgent = true;
  PutMessage(connection.outbox, MessageKind::Load, connection.lastTicket, handle, scene.Name());
}

void ServerManager::Admit(Connection& connection, int handle) {
  const Ref<Scene> scene = scenes.at(handle);
  // The entry can outlast its scene until ForgetUnloadedScenes removes it.
  if (!scene) return;
  replicator->Reveal(connection, handle);
  runtime.Guard("an entry into a scene", [&] { presenceChanged.Emit(*scene, connection, true); });
}

// A client that is still loading is told to unload too, but does not count as present, so
// UnloadFor signals no exit for it.
bool ServerManager::Dismiss(Connection& connection, int handle) {
  const bool wasLoading = std::erase_if(connection.loading, [handle](const auto& load) {
                            return load.second == handle;
                          }) > 0;
  const bool wasPresent = connection.present.erase(handle) > 0;
  if (connection.active && (wasLoading || wasPresent)) {
    PutMessage(connection.outbox, MessageKind::Unload, handle);
  }
  return wasPresent;
}

void ServerManager::UnloadFor(Connection& connection, Scene& scene) {
  if (!scenes.contains(scene.Handle()) || !Dismiss(connection, scene.Handle())) return;
  runtime.Guard("an exit from a scene", [&] { presenceChanged.Emit(scene, connection, false); });
}

void ServerManager::UnloadFor(Connection& connection, std::string_view sceneName) {
  for (const auto& [handle, scene] : scenes) {
    if (scene && scene->Name() == sceneName) UnloadFor(connection, *scene);
  }
}

void ServerManager::ForgetUnloadedScenes() {
  std::erase_if(scenes, [this](const auto& entry) {
    const auto& [handle, scene] = entry;
    if (scene) return false;
    // With the scene gone there is nothing to pass to presenceChanged, so the result goes unused.
    for (const auto& connection : connections) Dismiss(*connection, handle);
    replicator->Forget(handle);
    return true;
  });
}

}  // namespace craterwind::net
