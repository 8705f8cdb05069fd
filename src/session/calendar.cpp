/*
 * Keeps the date as atStart plus the runtime's whole seconds, and moves atStart forward when the
 * machine's date runs ahead.
 */
#include "session/calendar.h"

namespace craterwind::session {

using std::chrono::seconds;
using std::chrono::sys_seconds;

Calendar::Calendar(const Runtime& runtime, MachineDate machine)
    : runtime(runtime), machine(std::move(machine)) {
  // Read through the member, since the parameter has been moved from.
  atStart = this->machine() - seconds(static_cast<std::int64_t>(runtime.Now()));
}

sys_seconds Calendar::Now() const {
  const sys_seconds counted = atStart + seconds(static_cast<std::int64_t>(runtime.Now()));
  constexpr seconds slack{2};
  if (!machine) return counted;
  const sys_seconds date = machine();
  if (date - counted <= slack) return counted;
  // Counted 100 against a date of 160 adds 60, so later calls go on from 160.
  atStart += date - counted;
  return date;
}

void Calendar::Set(sys_seconds now) {
  machine = nullptr;
  atStart = now - seconds(static_cast<std::int64_t>(runtime.Now()));
}

sys_seconds Calendar::SystemDate() {
  return std::chrono::time_point_cast<seconds>(std::chrono::system_clock::now());
}

}  // namespace craterwind::session
