// Timed routines: coroutines that a behaviour starts and that wait in game time.
//
//   Routine RoomList::Poll() {
//     for (;;) {
//       Refresh();
//       co_await Seconds(5);
//     }
//   }
//
// A routine takes its arguments by value and is never a capturing lambda.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/ref.h"

namespace craterwind::inline engine {

class RoutineRun;

// Does nothing until Behaviour::Start runs it, or another routine awaits it.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Frame = std::coroutine_handle<promise_type>;

  struct promise_type {
    struct ReturnToCaller : std::suspend_always {
      std::coroutine_handle<> await_suspend(Frame frame) const noexcept;
    };

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToCaller final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    RoutineRun* run = nullptr;
    Frame caller;
    std::exception_ptr failure;
  };

  Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine();

  bool await_ready() const { return false; }
  Frame await_suspend(Frame caller);
  void await_resume() const;

 private:
  friend class RoutineRun;
  explicit Routine(Frame frame) : frame(frame) {}

  Frame frame;
};

// Waits at least one frame and drops the remainder: 1/30 s is two frames at 60 Hz.
class Seconds : public std::suspend_always {
 public:
  explicit Seconds(float seconds) : seconds(seconds) {}
  void await_suspend(Routine::Frame frame) const;

 private:
  float seconds;
};

inline Seconds NextFrame() { return Seconds(0); }

// Names a started routine. Dropping the handle leaves the routine running.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(Ref<RoutineRun> run) : run(std::move(run)) {}

  bool Running() const;
  // A routine that stops itself goes on to its next wait and ends there.
  void Stop();

 private:
  Ref<RoutineRun> run;
};

}  // namespace craterwind::inline engine
