#include "session/hub/request_lock.h"

#include "session/hub/shared_notice.h"

namespace craterwind::session {

void RequestLock::OnCreate() {
  Hide();
  Service<SharedNotice>().shown.Connect(this, &RequestLock::Release);
}

void RequestLock::Hold() {
  timeOut.Stop();
  Show();
  timeOut = After(giveUpSeconds, [this] { Hide(); });
}

void RequestLock::Release() {
  timeOut.Stop();
  Hide();
}

}  // namespace craterwind::session
