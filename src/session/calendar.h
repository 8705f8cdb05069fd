// The date as the player's machine has it, for the dates that the backend sends. A service.
#pragma once

#include <chrono>

#include "engine/scene/runtime.h"

namespace craterwind::session {

class Calendar {
 public:
  // From the machine's clock, then moved on by the runtime's.
  explicit Calendar(const Runtime& runtime);

  std::chrono::sys_seconds Now() const;
  // Seconds since 1970, as the backend's dates count.
  int SecondsNow() const { return static_cast<int>(Now().time_since_epoch().count()); }
  // From now on the date runs on from that one: a test agrees with its backend this way.
  void Set(std::chrono::sys_seconds now);

 private:
  const Runtime& runtime;
  std::chrono::sys_seconds atStart;  // at the runtime's time 0
};

}  // namespace craterwind::session
