#include "session/hub/request_lock.h"

#include "session/hub/shared_notice.h"
#include "session/network_client.h"

namespace craterwind::session {

void RequestLock::OnCreate() {
  Hide();
  word = GetObject().Instantiate("session/hub/waiting").Part<ui::Text>("word");
  auto& notice = Service<SharedNotice>();
  notice.Track(*this);
  notice.shown.Connect(this, [this] {
    if (!byWeb) LetGo(true);
  });
}

void RequestLock::LetGo(bool byNotice) {
  const bool out = Held() && !asked.empty();
  Release();
  if (out) letGo.Emit(byNotice);
}

void RequestLock::Hold() { Begin(true); }
void RequestLock::HoldQuietly() { Begin(false); }
void RequestLock::HoldForWeb() { Begin(true, true); }

void RequestLock::Ask(std::string_view event, const net::Json& data) {
  Hold();
  asked = event;
  askedNumber = Service<SharedNotice>().NumberNextRequest();
  Service<NetworkClient>().Emit(event, data);
}

void RequestLock::Begin(bool says, bool web) {
  LetGo(false);
  gaveUp = false;
  byWeb = web;
  asked.clear();
  askedOn = Service<NetworkClient>().Connections();
  GetObject().Get<ui::Widget>().blocks = true;
  Show();
  if (says) {
    speak = After(quietSeconds, [this] {
      word->SetText("One moment...");
      word->Show();
    });
  }
  timeOut = After(giveUpSeconds, [this, says] { says ? GiveUp() : Release(); });
}

void RequestLock::GiveUpNow() {
  if (!Held()) return;
  speak.Stop();
  timeOut.Stop();
  GiveUp();
}

void RequestLock::GiveUp() {
  gaveUp = true;
  GetObject().Get<ui::Widget>().blocks = false;
  word->SetText("No Answer! Try Again");
  word->Show();
  timeOut = After(gaveUpSeconds, [this] { Release(); });
  unanswered.Emit();
}

void RequestLock::Release() {
  speak.Stop();
  timeOut.Stop();
  word->Hide();
  Hide();
}

}  // namespace craterwind::session
