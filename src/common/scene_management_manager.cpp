/*
 * Loads scenes beside the running one and keeps track of them by name. A request waits in
 * levelsLoading until OnFrame finds its load done, moves the name to currentlyLoadedScenes and
 * calls back. Unloading looks only at that second list, so a scene that is still loading counts as
 * not loaded.
 */
#include "common/scene_management_manager.h"

#include <algorithm>

namespace craterwind::common {

void SceneManagementManager::LoadLevel(const std::string& levelName, LevelLoaded onLevelLoaded) {
  if (std::ranges::count(currentlyLoadedScenes, levelName) > 0) {
    Log().Info("Current level ({}) is already loaded into the game.", levelName);
    // The callback is not called in this case.
    return;
  }
  levelsLoading.push_back({GetRuntime().GetWorld().LoadInBackground(levelName, LoadMode::Additive),
                           levelName, std::move(onLevelLoaded)});
}

void SceneManagementManager::UnLoadLevel(const std::string& levelName) {
  const auto loaded = std::ranges::find(currentlyLoadedScenes, levelName);
  if (loaded == currentlyLoadedScenes.end()) {
    Log().Error(
        "Failed to unload level ({}), most likely was never loaded to begin with or was already "
        "unloaded.",
        levelName);
    return;
  }
  World& world = GetRuntime().GetWorld();
  if (const Ref<Scene> scene = world.FindScene(levelName)) world.Unload(*scene);
  currentlyLoadedScenes.erase(loaded);
}

void SceneManagementManager::OnFrame() {
  // Backwards, so that erasing an entry shifts none that is still to be visited, and a load that a
  // callback starts waits for the next frame.
  for (auto index = std::ssize(levelsLoading) - 1; index >= 0; --index) {
    const auto entry = levelsLoading.begin() + index;
    if (!entry->ao->Done()) continue;
    // Taken out first: the callback may start another load, or fail.
    const LevelLoadingData level = std::move(*entry);
    levelsLoading.erase(entry);
    currentlyLoadedScenes.push_back(level.sceneName);
    if (level.onLevelLoaded) level.onLevelLoaded(level.sceneName);
  }
}

}  // namespace craterwind::common
