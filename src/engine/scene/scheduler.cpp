/*
 * Runs coroutines in game time. Start runs a routine up to its first wait, WaitAt notes the
 * innermost suspended frame and when to wake it, and ResumeDue continues it from there. A routine
 * awaiting another passes its run down, and control and failures come back up through the caller.
 */
#include "engine/scene/scheduler.h"

#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

std::coroutine_handle<> Routine::promise_type::ReturnToCaller::await_suspend(
    Frame frame) const noexcept {
  // Hands control straight to the awaiting routine; the outermost has none, so control returns to
  // RoutineRun::Resume.
  if (frame.promise().caller) return frame.promise().caller;
  return std::noop_coroutine();
}

Routine::~Routine() {
  if (frame) frame.destroy();
}

Routine::Frame Routine::await_suspend(Frame caller) {
  frame.promise().caller = caller;
  frame.promise().run = caller.promise().run;
  return frame;
}

void Routine::await_resume() const {
  if (frame.promise().failure) std::rethrow_exception(frame.promise().failure);
}

void Seconds::await_suspend(Routine::Frame frame) const {
  frame.promise().run->WaitAt(frame, seconds);
}

bool RoutineHandle::Running() const { return run && run->Running(); }

void RoutineHandle::Stop() {
  if (run) run->Stop();
}

RoutineRun::RoutineRun(Behaviour& owner, Routine started)
    : owner(owner), routine(std::move(started)), waiting(routine->frame) {
  // The promise keeps this address, so a run must not move; Scheduler holds runs by unique_ptr.
  waiting.promise().run = this;
}

void RoutineRun::Resume() {
  executing = true;
  waiting.resume();
  executing = false;
  if (routine->frame.done()) {
    stopped = true;
    if (routine->frame.promise().failure) {
      // await_resume rethrows the stored failure inside Guard, which reports it.
      owner.GetRuntime().Guard("a routine of " + TypeName(typeid(owner)),
                               [this] { routine->await_resume(); });
    }
  }
  if (stopped) routine.reset();
}

void RoutineRun::WaitAt(Routine::Frame frame, float seconds) {
  // Without the tolerance 1/30 s, which a float holds a little high, would be three frames.
  constexpr float tolerance = 1e-3f;
  const Runtime& runtime = owner.GetRuntime();
  const float frames = seconds * static_cast<float>(runtime.FramesPerSecond());
  waiting = frame;
  // At 30 frames a second 0.51 s is 15.3 frames and waits 16; zero seconds still waits one.
  wakeFrame = runtime.Frame() + std::max(1, TruncateToInt(std::ceil(frames - tolerance)));
}

void RoutineRun::Stop() {
  // A routine that is executing can't have its frame destroyed under it, so Resume does that after
  // the next suspension.
  if (!std::exchange(stopped, true) && !executing) routine.reset();
}

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
  // The reference is to the run itself, so it survives growth of the vector if the routine starts
  // others.
  RoutineRun& run = *runs.emplace_back(std::make_unique<RoutineRun>(owner, std::move(routine)));
  run.Resume();
  return RoutineHandle(run);
}

// Here and below the loops go by index, since a routine may start others.
void Scheduler::StopAll(const Behaviour& owner) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i]->Running() && &runs[i]->owner == &owner) runs[i]->Stop();
  }
}

void Scheduler::ResumeDue(std::int64_t frame) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // A routine started during this loop is visited too, but its wake frame is at least one ahead.
    // Comparing with <= also catches wake frames that were skipped over.
    if (runs[i]->Running() && runs[i]->wakeFrame <= frame) runs[i]->Resume();
  }
  std::erase_if(runs, [](const auto& run) { return !run->Running(); });
}

}  // namespace craterwind::inline engine
