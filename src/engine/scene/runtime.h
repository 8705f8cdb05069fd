// One running program: its clock, random source, scenes and services. Nothing is a process global,
// so a test runs a backend, a battle server and several clients side by side.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace craterwind::inline engine {

class Assets;
class Scheduler;
class World;
struct Element;

enum class Role { Client, Server };

// A frame runs: Receive, start hooks, Tick, frame hooks, routines, late-frame hooks, physics hooks,
// Physics, destruction, scene loads, Send.
enum class Phase { Receive, Tick, Physics, Send };

struct RuntimeOptions {
  Role role = Role::Client;
  // Game time moves in fixed frames: 60 a second on the client, 30 on the battle server.
  int framesPerSecond = 60;
  std::uint64_t seed = 1;
  std::shared_ptr<Assets> assets;
  LogSink log;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  // Destroys the objects first, with their hooks, then the services, newest first.
  ~Runtime();

  bool IsServer() const { return role == Role::Server; }
  const Logger& Log() const { return log; }
  Random& Rng() { return random; }
  World& GetWorld() const { return *world; }
  Assets& GetAssets() const { return *assets; }
  Scheduler& Routines() const { return *scheduler; }

  // Runs one frame. Whoever owns the runtime decides how that relates to the wall clock.
  void Step();
  std::int64_t Frame() const { return frame; }
  int FramesPerSecond() const { return framesPerSecond; }
  float FrameSeconds() const { return 1.0f / static_cast<float>(framesPerSecond); }
  // Game seconds since the start.
  double Now() const { return static_cast<double>(frame) / framesPerSecond; }
  // Moves game time on by frames that run nothing, for an owner that slept through them with
  // nothing due: no routine waiting and no traffic.
  void SkipFrames(std::int64_t count) { frame += count; }
  // Calls `action` in that phase of every frame for as long as `owner` lives.
  void Every(Phase phase, const Tracked* owner, std::function<void()> action);

  // Asks the owner of the runtime to end the program.
  void Quit() { quitting = true; }
  bool Quitting() const { return quitting; }

  // Makes the service T, as an `Actual` when T is an interface. Each is provided once.
  template <class T, class Actual = T, class... Args>
  Actual& Provide(Args&&... args) {
    auto service = std::make_shared<Actual>(std::forward<Args>(args)...);
    Share<T>(service);
    return *service;
  }
  template <class T>
  void Share(std::shared_ptr<T> service) {
    AddService(typeid(T), std::move(service));
  }
  template <class T>
  T* FindService() const {
    return static_cast<T*>(LookUp(typeid(T)));
  }
  template <class T>
  T& Service() const {
    T* service = FindService<T>();
    if (service == nullptr) FailMissing(typeid(T));
    return *service;
  }

  // The edge of one callback: a failure in `action` is logged as a fault and ends only `action`.
  template <class Action>
  bool Guard(std::string_view where, Action&& action) {
    try {
      action();
      return true;
    } catch (const std::exception& failure) {
      ReportFault(where, failure.what());
      return false;
    }
  }
  void ReportFault(std::string_view where, std::string_view what);
  // Hears of every fault; tests use it to fail.
  std::function<void(const std::string& fault)> onFault;

 private:
  struct PhaseAction {
    Phase phase;
    Ref<const Tracked> owner;
    std::function<void()> action;
  };

  void Run(Phase phase);
  void AddService(const std::type_info& type, std::shared_ptr<void> service);
  void* LookUp(const std::type_info& type) const;
  [[noreturn]] static void FailMissing(const std::type_info& type);

  Role role;
  int framesPerSecond;
  std::int64_t frame = 0;
  bool quitting = false;
  Logger log;
  Random random;
  std::shared_ptr<Assets> assets;
  std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> services;
  std::vector<std::unique_ptr<PhaseAction>> phaseActions;
  std::unique_ptr<Scheduler> scheduler;
  std::unique_ptr<World> world;
};

// The readable name of a type, for logs.
std::string TypeName(const std::type_info& type);

}  // namespace craterwind::inline engine
