/*
 * Keeps a behaviour's flags in step with the world's lists of those to start, frame or remove.
 * SetEnabled goes through RefreshAwake, which compares the new state with the one last told and
 * calls OnWake or OnSleep only on a difference. Routines run in the runtime's scheduler and can be
 * started only once created is set.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {
namespace {

// Taken by value, so that the coroutine holds the action itself once After has returned.
Routine Delayed(float seconds, std::function<void()> action) {
  co_await Seconds(seconds);
  action();
}

}  // namespace

detail::Binding::Binding(Behaviour* owner, std::string id) : id(std::move(id)) {
  owner->bindings.push_back(this);
}

void Behaviour::SetEnabled(bool enable) {
  enabled = enable;
  RefreshAwake();
}

void Behaviour::Remove() {
  SetEnabled(false);
  GetRuntime().GetWorld().doomedBehaviours.emplace_back(this);
}

RoutineHandle Behaviour::Start(Routine routine) {
  if (!created) return {};
  hasRoutines = true;
  return GetRuntime().Routines().Start(*this, std::move(routine));
}

RoutineHandle Behaviour::After(float seconds, std::function<void()> action) {
  return Start(Delayed(seconds, std::move(action)));
}

void Behaviour::StopRoutines() {
  if (std::exchange(hasRoutines, false)) GetRuntime().Routines().StopAll(*this);
}

void Behaviour::ResumeFrames() {
  wantsFrame = true;
  if (!started || std::exchange(inFrameList, true)) return;  // listed at its start, or already
  GetRuntime().GetWorld().framed.emplace_back(this);
}

void Behaviour::OnFrame() { wantsFrame = false; }
void Behaviour::OnLateFrame() { wantsLateFrame = false; }
void Behaviour::OnPhysicsStep() { wantsPhysicsStep = false; }
void Behaviour::OnTriggerStay(Collider& /*other*/) { wantsTriggerStay = false; }

void Behaviour::RefreshAwake() {
  const bool awake = mayWake && Awake();
  // The new state is stored before the hook runs, so a hook that changes it again is compared with
  // the right one.
  if (std::exchange(toldAwake, awake) == awake) return;
  World& world = GetRuntime().GetWorld();
  if (awake && !started) world.unstarted.emplace_back(this);
  world.Call(*this, awake ? &Behaviour::OnWake : &Behaviour::OnSleep);
}

}  // namespace craterwind::inline engine
