// Adds scenes to the running one by name, and takes them away again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/singleton.h"
#include "engine/scene/world.h"

namespace craterwind::common {

class SceneManagementManager : public Singleton<SceneManagementManager> {
 public:
  using LevelLoaded = std::function<void(const std::string& sceneName)>;

  // Only a finished load counts as loaded: asking again before that loads the scene twice.
  void LoadLevel(const std::string& levelName, LevelLoaded onLevelLoaded = {});
  void UnLoadLevel(const std::string& levelName);

 private:
  struct LevelLoadingData {
    std::shared_ptr<SceneLoad> ao;
    std::string sceneName;
    LevelLoaded onLevelLoaded;
  };

  void OnFrame() override;

  std::vector<LevelLoadingData> levelsLoading;
  std::vector<std::string> currentlyLoadedScenes;
};

}  // namespace craterwind::common
