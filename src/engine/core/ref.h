// Handles that never dangle: a Ref tests as empty once its target is gone.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace craterwind::inline engine {

namespace detail {

// The mark that a target shares with its handles and that outlives it. A runtime lives on one
// thread, so the count is not atomic.
class Lifeline {
 public:
  Lifeline() = default;
  Lifeline(const Lifeline& other) noexcept : mark(other.mark) {
    if (mark != nullptr) ++mark->holders;
  }
  Lifeline(Lifeline&& other) noexcept : mark(std::exchange(other.mark, nullptr)) {}
  Lifeline& operator=(Lifeline other) noexcept {
    std::swap(mark, other.mark);
    return *this;
  }
  ~Lifeline() {
    if (mark != nullptr) Release();
  }

  static Lifeline Start();
  void Cut() { mark->alive = false; }
  bool Alive() const { return mark != nullptr && mark->alive; }

 private:
  struct Mark {
    int holders = 1;
    bool alive = true;
  };
  void Release() noexcept;

  Mark* mark = nullptr;
};

[[noreturn]] void FailEmptyRef();

}  // namespace detail

// The base of all that a Ref can point to: objects, behaviours, services, connections.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { Expire(); }

 protected:
  // Empties every handle ahead of the destructor.
  void Expire() { lifeline.Cut(); }

 private:
  template <class>
  friend class Ref;
  detail::Lifeline lifeline = detail::Lifeline::Start();
};

// A weak handle. `->` and `*` throw when it is empty. T may be incomplete where a Ref is only held.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* pointer) : target(pointer) {
    if (pointer != nullptr) lifeline = static_cast<const Tracked*>(pointer)->lifeline;
  }
  Ref(T& reference) : Ref(&reference) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : target(other.Get()), lifeline(other.lifeline) {}

  T* Get() const { return lifeline.Alive() ? target : nullptr; }
  explicit operator bool() const { return lifeline.Alive(); }
  T& operator*() const {
    if (!lifeline.Alive()) detail::FailEmptyRef();
    return *target;
  }
  T* operator->() const { return &**this; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  template <class>
  friend class Ref;
  T* target = nullptr;
  detail::Lifeline lifeline;
};

}  // namespace craterwind::inline engine
