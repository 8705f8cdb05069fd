#include "session/hub/request_lock.h"

#include <algorithm>

#include "session/hub/shared_notice.h"
#include "session/network_client.h"

namespace craterwind::session {

void RequestLock::OnCreate() {
  Hide();
  word = GetObject().Instantiate("session/hub/waiting").Part<ui::Text>("word");
  auto& notice = Service<SharedNotice>();
  notice.Track(*this);
  notice.shown.Connect(this, [this] {
    auto& told = Service<SharedNotice>();
    if (!out.empty() && told.Refuses(out.front().number) &&
        std::ranges::count(replied, out.front().event) == 0) {
      out.pop_front();
    }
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
  // What was out before is out still only while it is waited for or was given up on: else its
  // answer, or a notice, let go of it.
  const int connection = Service<NetworkClient>().Connections();
  if ((!Held() && !gaveUp) || outOn != connection) out.clear();
  outOn = connection;
  Hold();
  asked = event;
  askedNumber = Service<SharedNotice>().NumberNextRequest();
  out.push_back({.event = std::string(event), .number = askedNumber});
  Service<NetworkClient>().Emit(event, data);
}

std::deque<RequestLock::Out>::const_iterator RequestLock::OldestOf(
    std::initializer_list<std::string_view> events) const {
  return std::ranges::find_if(
      out, [events](const Out& each) { return std::ranges::count(events, each.event) > 0; });
}

bool RequestLock::Answered(std::initializer_list<std::string_view> events) {
  if (outOn != Service<NetworkClient>().Connections()) out.clear();
  const auto answered = OldestOf(events);
  // One that nothing asked is out for, as after a link dropped, is no late one.
  if (answered == out.end()) {
    if (!out.empty()) return false;
    if (!asked.empty()) Release();
    return true;
  }
  out.erase(out.begin(), answered + 1);
  // A wait for no request, as for a list that comes by itself, is not this reply's to end.
  if (!out.empty() || asked.empty()) return false;
  Release();
  return true;
}

std::int64_t RequestLock::OldestOut(std::initializer_list<std::string_view> events) const {
  if (outOn != Service<NetworkClient>().Connections()) return 0;
  const auto oldest = OldestOf(events);
  return oldest != out.end() ? oldest->number : 0;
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
