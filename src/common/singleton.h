// The base of a behaviour of which a runtime keeps only the first, across scene loads.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::common {

// A later T removes itself, but not its object. Once the first is destroyed the next takes over.
template <class T>
class Singleton : public Behaviour {
 public:
  static Ref<T>& Instance(Runtime& runtime) {
    Slot* slot = runtime.FindService<Slot>();
    return (slot != nullptr ? *slot : runtime.Provide<Slot>()).instance;
  }

 protected:
  // An override calls this first.
  void OnCreate() override {
    Ref<T>& instance = Instance(GetRuntime());
    if (instance) {
      SetEnabled(false);
      Remove();
      return;
    }
    instance = static_cast<T*>(this);
    GetObject().Persist();
  }

 private:
  struct Slot {
    Ref<T> instance;
  };
};

}  // namespace craterwind::common
