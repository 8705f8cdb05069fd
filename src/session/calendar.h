// The date as the player's machine has it, for the dates that the backend sends. A service.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/scene/runtime.h"

namespace craterwind::session {

class Calendar {
 public:
  using MachineDate = std::function<std::chrono::sys_seconds()>;

  // From the machine's date, then moved on by the runtime's clock, and caught up with the
  // machine's date when it falls behind, as the runtime's clock does while the machine is
  // suspended. The machine's date set back is not followed.
  explicit Calendar(const Runtime& runtime, MachineDate machine = SystemDate);

  std::chrono::sys_seconds Now() const;
  // Seconds since 1970, as the backend's dates count.
  std::int64_t SecondsNow() const { return Now().time_since_epoch().count(); }
  // From now on the date runs on from that one, by the runtime's clock alone: a test agrees with
  // its backend this way.
  void Set(std::chrono::sys_seconds now);

  static std::chrono::sys_seconds SystemDate();

 private:
  const Runtime& runtime;
  MachineDate machine;
  mutable std::chrono::sys_seconds atStart;  // at the runtime's time 0
};

}  // namespace craterwind::session
