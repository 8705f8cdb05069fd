// Resumes a runtime's timed routines when their waits are over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/routine.h"

namespace craterwind::inline engine {

class Behaviour;
class Runtime;

// One started routine, with all the routines that it awaits.
class RoutineRun final : public Tracked {
 public:
  RoutineRun(Behaviour& owner, Routine routine);

  void Resume();
  void WaitAt(Routine::Frame frame, float seconds);
  void Stop();
  bool Running() const { return routine && !stopped; }

 private:
  friend class Scheduler;

  Behaviour& owner;  // stops its routines before it goes
  std::optional<Routine> routine;
  Routine::Frame waiting;
  std::int64_t wakeFrame = 0;
  bool executing = false;
  bool stopped = false;
};

class Scheduler {
 public:
  RoutineHandle Start(Behaviour& owner, Routine routine);
  void StopAll(const Behaviour& owner);
  // In the order in which they were started.
  void ResumeDue(std::int64_t frame);
  bool Empty() const { return runs.empty(); }

 private:
  std::vector<std::unique_ptr<RoutineRun>> runs;
};

}  // namespace craterwind::inline engine
