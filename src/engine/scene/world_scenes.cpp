// The half of World that loads and unloads scenes.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>

#include "engine/core/error.h"
#include "engine/device/device.h"
#include "engine/scene/assets.h"
#include "engine/scene/builder.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {
namespace {

constexpr float readyProgress = 0.9f;
constexpr float progressPerFrame = 0.125f;
// Of a background load's frame, what its chores may take: the loading screen that shows meanwhile
// paints in a few milliseconds, so this keeps its frames well within 16.
constexpr std::chrono::microseconds choresPerFrame{4000};
// Of a turn that builds a scene in steps, what they may take before the next waits for the next
// turn. A step may run over, and one step is done on every turn.
constexpr std::chrono::microseconds stepsPerTurn{6000};

// Names the load whose creation hooks or steps run, for as long as they do, so that the steps that
// they hand on go to it.
class Finishing {
 public:
  Finishing(SceneLoad*& current, SceneLoad& load) : current(current) { current = &load; }
  Finishing(const Finishing&) = delete;
  Finishing& operator=(const Finishing&) = delete;
  ~Finishing() { current = nullptr; }

 private:
  SceneLoad*& current;
};

void CollectNames(const Element& element, std::set<std::string, std::less<>>& names) {
  names.insert(element.name);
  for (const Element& child : element.children) CollectNames(child, names);
}

}  // namespace

Scene& World::AddScene(std::string name) {
  Scene& scene = *scenes.emplace_back(std::make_unique<Scene>());
  scene.name = std::move(name);
  scene.handle = nextSceneHandle++;
  return scene;
}

Ref<Scene> World::FindScene(std::string_view name) const {
  const auto found = std::ranges::find(scenes, name, &Scene::name);
  return found != scenes.end() ? found->get() : nullptr;
}

bool World::HasScene(std::string_view name) const {
  const std::string file = fmt::format("scenes/{}", name);
  if (name.find('/') != std::string_view::npos || !runtime.GetAssets().HasXml(file)) return false;
  Attributes xml(runtime.GetAssets().Xml(file));
  return Builder::IsForRuntime(xml, runtime);
}

std::shared_ptr<SceneLoad> World::LoadInBackground(std::string_view name, LoadMode mode) {
  if (!HasScene(name)) Fail("there is no scene \"{}\"", name);
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  load->mode = mode;
  return loads.emplace_back(load);
}

std::shared_ptr<SceneLoad> World::Load(std::string_view name, LoadMode mode) {
  std::shared_ptr<SceneLoad> load = LoadInBackground(name, mode);
  load->progress = readyProgress;
  return load;
}

void World::Unload(Scene& scene) {
  if (&scene == activeScene || &scene == &PersistentScene()) {
    Fail("the scene \"{}\" cannot be unloaded", scene.name);
  }
  unloads.emplace_back(scene);
}

void World::RunLoads() {
  for (const Ref<Scene>& scene : std::exchange(unloads, {})) {
    if (scene) Drop(*scene);
  }
  // A load that finished meanwhile would replace, or add to, a scene that is not yet whole.
  if (building) return BuildOn();

  // Of all that is ready, the last single load would wipe out whatever came before it; and the
  // background loads that the old scene began must not replace the new one later.
  const auto isReady = [](const auto& load) {
    return load->progress >= readyProgress && load->allowActivation;
  };
  std::vector<std::shared_ptr<SceneLoad>> due;
  for (const std::shared_ptr<SceneLoad>& load : std::exchange(loads, {})) {
    if (isReady(load)) {
      if (load->mode == LoadMode::Single) {
        due.clear();
        loads.clear();
      }
      due.push_back(load);
    } else {
      if (load->progress == 0) {
        Prepare(*load);
      } else {
        DoChores(*load);
      }
      load->progress = std::min(load->progress + progressPerFrame, readyProgress);
      loads.push_back(load);
    }
  }
  for (const std::shared_ptr<SceneLoad>& load : due) {
    if (building) {
      loads.push_back(load);
    } else {
      runtime.Guard("loading the scene " + load->name, [&] { Finish(load); });
    }
  }
}

// A load in the background reads and expands its file on its first frame, so that the frame that
// builds the scene does not do that too, and learns the chores of the elements that it holds. A
// file that fails is left for that frame to report.
void World::Prepare(SceneLoad& load) {
  try {
    const Element& file = runtime.GetAssets().SceneTree(load.name);
    if (foreseen.empty()) return;
    std::set<std::string, std::less<>> names;
    CollectNames(file, names);
    for (const std::string& name : names) {
      const auto found = foreseen.find(name);
      if (found == foreseen.end()) continue;
      std::ranges::move(found->second(), std::back_inserter(load.chores));
    }
    std::ranges::reverse(load.chores);
  } catch (const std::exception&) {
    // Reported once, by Finish.
  }
}

// Wall time, not the runtime's clock: the budget is for the processor, and what the chores do is
// the same whenever they run.
void World::DoChores(SceneLoad& load) {
  const auto end = std::chrono::steady_clock::now() + choresPerFrame;
  while (!load.chores.empty() && std::chrono::steady_clock::now() < end) {
    const Chore chore = std::move(load.chores.back());
    load.chores.pop_back();
    try {
      chore();
    } catch (const std::exception&) {
      // The build does the same work again and reports it there.
    }
  }
}

void World::Foresee(std::string elementName, std::function<std::vector<Chore>()> chores) {
  foreseen.insert_or_assign(std::move(elementName), std::move(chores));
}

void World::Finish(const std::shared_ptr<SceneLoad>& load) {
  const Element& file = runtime.GetAssets().SceneTree(load->name);
  Scene& scene = AddScene(load->name);
  if (load->mode == LoadMode::Single) {
    // What the destruction hooks make still goes to the old scene, and dies with it.
    while (scenes.size() > 3) Drop(scenes[1].get() == activeScene ? *scenes[2] : *scenes[1]);
    Empty(*activeScene);
    Drop(*std::exchange(activeScene, &scene));
  }
  Builder builder(*this, scene);
  for (const Element& root : file.children) builder.Construct(root, nullptr);
  {
    const Finishing hooks(finishing, *load);
    builder.Complete();
  }
  if (load->nextStep < load->steps.size()) {
    building = load;
    buildingScene = scene;
    return;
  }
  Announce(*load, scene);
}

void World::BuildLater(const Tracked* owner, std::function<void()> step) {
  const auto* device = runtime.FindService<Device>();
  if (finishing == nullptr || device == nullptr || !device->WorksOffFrame()) return step();
  finishing->steps.emplace_back([owner = Ref<const Tracked>(owner), step = std::move(step)] {
    if (owner) step();
  });
}

// Steps may hand on further steps, which come after all that were there.
void World::BuildOn() {
  SceneLoad& load = *building;
  const auto end = std::chrono::steady_clock::now() + stepsPerTurn;
  {
    const Finishing steps(finishing, load);
    do {
      const std::function<void()> step = std::move(load.steps[load.nextStep++]);
      runtime.Guard("building the scene " + load.name, step);
    } while (load.nextStep < load.steps.size() && std::chrono::steady_clock::now() < end);
  }
  if (load.nextStep < load.steps.size()) return;
  const std::shared_ptr<SceneLoad> built = std::exchange(building, nullptr);
  built->steps.clear();
  if (const Ref<Scene> scene = std::exchange(buildingScene, nullptr)) Announce(*built, *scene);
}

void World::Announce(SceneLoad& load, Scene& scene) {
  load.progress = 1;
  load.finished.Emit(scene);
  sceneLoaded.Emit(scene);
}

void World::Empty(Scene& scene) {
  while (!scene.roots.empty()) {
    for (Object* root : scene.roots) root->Destroy();
    RunDestruction();
  }
}

void World::Drop(Scene& scene) {
  Empty(scene);
  std::erase_if(scenes, [&](const auto& one) { return one.get() == &scene; });
}

void World::Clear() {
  while (!objects.empty()) {
    for (const auto& scene : scenes) {
      for (Object* root : scene->roots) root->Destroy();
    }
    RunDestruction();
  }
}

}  // namespace craterwind::inline engine
