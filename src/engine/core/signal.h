// A list of listeners, each of which lasts as long as its owner.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace craterwind::inline engine {

// Listeners run in the order in which they were connected. They may connect, disconnect and
// destroy freely, even the signal itself; one connected during an Emit first hears the next.
template <class... Args>
class Signal {
 public:
  void Connect(const Tracked* owner, std::function<void(Args...)> listener) {
    std::erase_if(slots, [](const auto& slot) { return !slot->owner; });
    slots.push_back(std::make_shared<Slot>(Slot{owner, std::move(listener)}));
  }

  template <class Owner>
  void Connect(Owner* owner, void (Owner::*method)(Args...)) {
    Connect(owner, [owner, method](Args... args) { (owner->*method)(args...); });
  }

  void Disconnect(const Tracked* owner) {
    for (const auto& slot : slots) {
      if (slot->owner.Get() == owner) slot->owner = nullptr;
    }
  }

  void Emit(Args... args) const {
    if (slots.empty()) return;
    for (const auto listening = slots; const auto& slot : listening) {
      if (slot->owner) slot->listener(args...);
    }
  }

 private:
  struct Slot {
    Ref<const Tracked> owner;
    std::function<void(Args...)> listener;
  };
  std::vector<std::shared_ptr<Slot>> slots;
};

}  // namespace craterwind::inline engine
