// The loaded scenes of a runtime and the life of their objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

// One loaded instance of a scene file.
class Scene final : public Tracked {
 public:
  const std::string& Name() const { return name; }
  // Never used twice in a runtime.
  int Handle() const { return handle; }
  const std::vector<Object*>& Roots() const { return roots; }

 private:
  friend class Object;
  friend class World;
  std::string name;
  int handle = 0;
  std::vector<Object*> roots;
};

enum class LoadMode { Single, Additive };

// A load in progress. Loads happen at the end of a frame; a single one first destroys all that is
// not persistent.
class SceneLoad {
 public:
  // While false, the load waits at a progress of exactly 0.9.
  bool allowActivation = true;
  // After the scene's creation hooks and before its start hooks.
  Signal<Scene&> finished;

  float Progress() const { return progress; }
  bool Done() const { return progress >= 1; }

 private:
  friend class World;
  std::string name;
  LoadMode mode = LoadMode::Single;
  float progress = 0;
  std::vector<std::function<void()>> chores;  // still to do, the last first
  std::vector<std::function<void()>> steps;   // of its build, still to do, in order
  std::size_t nextStep = 0;
};

struct Placement {
  Vec2 position;
  float angle = 0;
  Scene* scene = nullptr;  // the active scene when null
};

class World {
 public:
  explicit World(Runtime& runtime);
  ~World();

  // Lets XML files name the behaviour T as an element.
  template <class T>
  void Define(std::string elementName) {
    Define(std::move(elementName), [] { return std::make_unique<T>(); });
  }
  // Each under its class's own name, without its namespaces: Define<Camera, Sprite>().
  template <class... Types>
    requires(sizeof...(Types) > 0)
  void Define() {
    (Define<Types>(ElementNameOf(typeid(Types))), ...);
  }
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  // With `ownsObject` the element makes a child object for the behaviour, as widgets do.
  void Define(std::string elementName, Factory make, bool ownsObject = false);
  // When set, it decides about each element that has `only`, in place of the runtime's role: for a
  // client that takes part in a battle without showing it.
  std::function<bool(const Element&)> buildsSided;
  bool Defines(std::string_view elementName) const { return definitions.contains(elementName); }
  // Work that building that element will do and whose results the assets keep, such as expanding
  // the templates that its behaviour instantiates. A load in the background does it on its frames
  // when its scene holds such an element, a few milliseconds a frame, so that the frame which
  // builds the scene finds it done. The chores must leave nothing but warm caches behind: a load
  // that is due before they are all done drops the rest, and one that throws is left for the
  // build to report.
  using Chore = std::function<void()>;
  void Foresee(std::string elementName, std::function<std::vector<Chore>()> chores);
  // More of the scene that is being built, handed on by a creation hook: a window draws nothing
  // while a turn builds a scene, so a long build is one long frame. Where the device works off the
  // frame, the steps are done on the turns that follow, in order, a few milliseconds of them a
  // turn, and the scene counts as built only after the last: no start hook runs, no other load
  // finishes and nothing should draw until then, so it is the same when it shows. Anywhere else,
  // and outside a scene's build, the step is done at once. It is skipped if `owner` has gone.
  void BuildLater(const Tracked* owner, std::function<void()> step);
  // Whether a scene is still being built in steps.
  bool Building() const { return building != nullptr; }

  // Whether this runtime's scene table has that name. Loading any other name throws.
  bool HasScene(std::string_view name) const;
  // Loads at the end of this frame.
  std::shared_ptr<SceneLoad> Load(std::string_view name, LoadMode mode = LoadMode::Single);
  // Reports progress over a few frames, then loads once activation is allowed.
  std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name,
                                              LoadMode mode = LoadMode::Single);
  // At the end of this frame. The active scene cannot be unloaded.
  void Unload(Scene& scene);
  // The scene of the last single load, where new objects go.
  Scene& ActiveScene() const { return *activeScene; }
  // Holds the persistent objects.
  Scene& PersistentScene() const { return *scenes.front(); }
  // The persistent scene first, then in the order of loading.
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }
  Ref<Scene> FindScene(std::string_view name) const;
  // Like SceneLoad::finished, for every load.
  Signal<Scene&> sceneLoaded;

  Object& Create(std::string name, Placement placement = {});
  // Builds assets/templates/<templateName>.xml as a root; creation hooks see it in place.
  Object& Instantiate(std::string_view templateName, Placement placement = {},
                      const Parameters& parameters = {});
  // Builds an element that was not loaded from a file.
  Object& Instantiate(const Element& element, Object* parent = nullptr);

  // These see active objects only, and walk every scene: keep what they find.
  Ref<Object> FindByTag(std::string_view tag) const;
  std::vector<Ref<Object>> FindAllByTag(std::string_view tag) const;
  Ref<Object> FindByName(std::string_view name) const;
  Ref<Object> FindRoot(std::string_view name) const;
  template <class T>
  Ref<T> FindByType() const {
    const Ref<Object> found = FindIf([](Object& object) { return object.Find<T>() != nullptr; });
    return found ? found->Find<T>() : nullptr;
  }
  Ref<Object> FindIf(const std::function<bool(Object&)>& matches) const;
  // How many walks of the scenes the finds above have made. Each costs as much as the scenes are
  // large, so none should be made each frame.
  std::size_t Walks() const { return walks; }

  // Runs the start hooks that are due. A frame does so between its steps; the multiplayer layer
  // does so between a spawn and the first message for it.
  void RunStarts();

  std::size_t ObjectCount() const { return objects.size(); }

 private:
  static std::string ElementNameOf(const std::type_info& type);
  friend class Behaviour;
  friend class Builder;
  friend class Object;
  friend class Runtime;

  struct Definition {
    Factory make;
    bool ownsObject = false;
  };
  using Hook = void (Behaviour::*)();

  Scene& AddScene(std::string name);
  Object& NewObject(Object* parent, Scene& scene);
  void Call(Behaviour& behaviour, Hook hook);
  void RunHook(std::vector<Ref<Behaviour>>& list, Hook hook, bool Behaviour::* wanted,
               bool Behaviour::* listed = nullptr);
  void RunFrame();
  void RunLateFrame();
  void RunPhysicsHooks();
  void RunDestruction();
  bool Retire(Behaviour& behaviour);
  bool Retire(Object& object);
  void Free(Object& object);
  void RunLoads();
  void Prepare(SceneLoad& load);
  void DoChores(SceneLoad& load);
  void Finish(const std::shared_ptr<SceneLoad>& load);
  void BuildOn();
  void Announce(SceneLoad& load, Scene& scene);
  void Empty(Scene& scene);
  void Drop(Scene& scene);
  void Clear();

  Runtime& runtime;
  std::map<std::string, Definition, std::less<>> definitions;
  std::map<std::string, std::function<std::vector<Chore>()>, std::less<>> foreseen;
  std::vector<std::unique_ptr<Scene>> scenes;
  Scene* activeScene = nullptr;
  int nextSceneHandle = 0;
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<Ref<Behaviour>> unstarted, framed, lateFramed, physicsStepped, doomedBehaviours;
  std::vector<Ref<Object>> doomedObjects;
  std::vector<std::shared_ptr<SceneLoad>> loads;
  // The load whose scene's creation hooks, or steps, are running.
  SceneLoad* finishing = nullptr;
  // The load whose scene is being built in steps, and that scene.
  std::shared_ptr<SceneLoad> building;
  Ref<Scene> buildingScene;
  std::vector<Ref<Scene>> unloads;
  mutable std::size_t walks = 0;
};

}  // namespace craterwind::inline engine
