// The base of all code that lives on a scene object, and its bindings to other objects by id.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/runtime.h"

namespace craterwind::inline engine {

class Attributes;
class Builder;
class Collider;

namespace detail {
class Binding {
 public:
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 protected:
  Binding(Behaviour* owner, std::string id);
  ~Binding() = default;

 private:
  friend class engine::Builder;
  virtual bool Take(Object& object) = 0;
  std::string id;
};
}  // namespace detail

// A member that is filled in just before its behaviour's OnCreate:
//
//   Bound<ui::Button> joinBtn{this, "joinBtn"};
//
// The id is looked for below the behaviour's own object first, then outward through the scene or
// template that it was built with. T is Object or a behaviour on it. A miss names file and line.
template <class T>
class Bound final : public Ref<T>, detail::Binding {
 public:
  Bound(Behaviour* owner, std::string id) : Binding(owner, std::move(id)) {}

 private:
  bool Take(Object& object) override {
    Ref<T>& self = *this;
    if constexpr (std::is_same_v<T, Object>) {
      self = &object;
    } else {
      self = object.Find<T>();
    }
    return static_cast<bool>(self);
  }
};

// A constructor must not use the object or the runtime: it has neither yet. An exception ends only
// the hook or routine that it is thrown in.
class Behaviour : public Tracked {
 public:
  Object& GetObject() const { return *object; }
  Runtime& GetRuntime() const { return object->GetRuntime(); }
  const Logger& Log() const { return GetRuntime().Log(); }
  float FrameSeconds() const { return GetRuntime().FrameSeconds(); }
  template <class T>
  T& Service() const {
    return GetRuntime().Service<T>();
  }

  // These show and hide the whole object.
  void Show(bool show = true) { object->Show(show); }
  void Hide() { object->Hide(); }
  bool Shown() const { return object->Shown(); }

  // A disabled behaviour gets no frames or contacts; a disabled collider or sprite is switched off.
  void SetEnabled(bool enable);
  bool Enabled() const { return enabled; }
  // Enabled, on an active object.
  bool Awake() const { return enabled && object->Active(); }
  // Takes this behaviour alone off its object, at the end of the frame.
  void Remove();

  // Runs the routine at once up to its first wait. It goes on while the object is hidden and dies
  // with this behaviour.
  // One whose OnFrame has nothing to do until something happens to it is passed over until then.
  void PauseFrames() { wantsFrame = false; }
  void ResumeFrames();

  RoutineHandle Start(Routine routine);
  RoutineHandle After(float seconds, std::function<void()> action);
  void StopRoutines();

 private:
  friend class Builder;
  friend class Object;
  friend class World;
  friend class Physics;
  friend class Animator;
  friend class detail::Binding;

  // The attributes of its XML element. The object exists; other behaviours may not.
  virtual void Read(Attributes& /*xml*/) {}
  // Inside the instantiate or the scene load, hidden or not, when all of it is built and bound.
  // Children come before their parents.
  virtual void OnCreate() {}
  // Once, before its first frame awake, and never inside an instantiate.
  virtual void OnStart() {}
  // These three stop being called on a behaviour that does not override them.
  virtual void OnFrame();
  virtual void OnLateFrame();
  virtual void OnPhysicsStep();
  // At once when Awake() turns true (also right after OnCreate), and false (also at destruction).
  virtual void OnWake() {}
  virtual void OnSleep() {}
  virtual void OnDestroy() {}

  // After the physics step, on the behaviours of a collider's object and of its body's object.
  // Like the frame hooks, the stay stops being called on a behaviour that does not override it.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& other);
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnCollisionExit(Collider& /*other*/) {}
  // From an Animator on the same object.
  virtual void OnAnimationEvent(std::string_view /*event*/) {}

  void RefreshAwake();

  Object* object = nullptr;
  std::vector<detail::Binding*> bindings;
  bool enabled = true;
  bool created = false;
  bool started = false;
  bool mayWake = false;  // from the end of OnCreate to the start of the destruction
  bool toldAwake = false;
  bool hasRoutines = false;
  bool wantsFrame = true;
  bool inFrameList = false;  // in the world's, which it leaves only at the end of a frame
  bool wantsLateFrame = true;
  bool wantsPhysicsStep = true;
  bool wantsTriggerStay = true;
};

}  // namespace craterwind::inline engine
