#include "session/calendar.h"

namespace craterwind::session {

using std::chrono::seconds;
using std::chrono::sys_seconds;

Calendar::Calendar(const Runtime& runtime) : runtime(runtime) {
  Set(std::chrono::time_point_cast<seconds>(std::chrono::system_clock::now()));
}

sys_seconds Calendar::Now() const {
  return atStart + seconds(static_cast<std::int64_t>(runtime.Now()));
}

void Calendar::Set(sys_seconds now) {
  atStart = now - seconds(static_cast<std::int64_t>(runtime.Now()));
}

}  // namespace craterwind::session
