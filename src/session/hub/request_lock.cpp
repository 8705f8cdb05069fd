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
    // A success that the client tells itself, as a claim's at its reply, answers no request: the
    // screen that raised it has let go of its own wait, and another's is for its own answer.
    if (byWeb || (told.Color() == NoticeColor::Success && !told.FromBackend())) return;
    // A success may be any request's, as a proposal's is: it is taken for the oldest one's rather
    // than that one held back for good, and so for none asked after a request still out, as one
    // given up on elsewhere.
    const auto answers = [&told, this](const std::string& event, std::int64_t number) {
      const bool inTurn = told.OldestOut() == 0 || told.OldestOut() >= number;
      return told.FromBackend() && std::ranges::count(replied, event) == 0 &&
             (told.Color() == NoticeColor::Success ? inTurn : told.Refuses(number));
    };
    const bool older =
        !unsettled.empty() && answers(unsettled.front().event, unsettled.front().number);
    if (older) unsettled.pop_front();
    if (Held() && !asked.empty() && (older || !answers(asked, askedNumber))) KeepUnsettled();
    LetGo(true);
  });
}

void RequestLock::LetGo(bool byNotice) {
  const bool out = Held() && !asked.empty();
  Unblock();
  if (out) letGo.Emit(byNotice);
}

void RequestLock::Hold() { Begin(true); }
void RequestLock::HoldQuietly() { Begin(false); }
void RequestLock::HoldForWeb() { Begin(true, true); }

bool RequestLock::Ask(std::string_view event, const net::Json& data) {
  const int connection = Service<NetworkClient>().Connections();
  std::string payload = data.Dump();
  // A link that dropped since lost the requests and their answers with it: a tap again is a
  // request.
  std::erase_if(unsettled,
                [connection](const Unsettled& each) { return each.connection != connection; });
  const auto same = std::ranges::find_if(unsettled, [&](const Unsettled& each) {
    return each.event == event && each.payload == payload && std::ranges::count(once, event) > 0;
  });
  if (same != unsettled.end() && !Held()) {
    const std::int64_t number = same->number;
    unsettled.erase(same);
    Hold();
    asked = event;
    askedData = std::move(payload);
    askedNumber = number;
    // Should this wait give up too, a tap again sends: an answer that a screen took without
    // telling the lock would otherwise leave its button asking nothing for good.
    joined = true;
    waitsAnew.Emit();
    return false;
  }
  // What was out before is out still only while it is waited for or was given up on: else its
  // answer, or a notice, let go of it.
  if ((!Held() && !gaveUp) || outOn != connection) out.clear();
  outOn = connection;
  Hold();
  asked = event;
  askedData = std::move(payload);
  askedNumber = Service<SharedNotice>().NumberNextRequest();
  out.push_back({.event = std::string(event), .number = askedNumber});
  Service<NetworkClient>().Emit(event, data);
  return true;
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
  Settled(answered->number);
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
  joined = false;
  asked.clear();
  askedData.clear();
  askedOn = Service<NetworkClient>().Connections();
  GetObject().Get<ui::Widget>().blocks = true;
  Show();
  if (says) {
    speak = After(quietSeconds, [this] {
      word->SetText("One moment...");
      word->Show();
    });
  }
  timeOut = After(giveUpSeconds, [this, says] { says ? GiveUp() : Unblock(); });
}

void RequestLock::GiveUpNow() {
  if (!Held()) return;
  speak.Stop();
  timeOut.Stop();
  GiveUp();
}

void RequestLock::GiveUp() {
  gaveUp = true;
  KeepUnsettled();
  GetObject().Get<ui::Widget>().blocks = false;
  word->SetText("No Answer! Try Again");
  word->Show();
  timeOut = After(gaveUpSeconds, [this] { Unblock(); });
  unanswered.Emit();
}

void RequestLock::Release() {
  // Held, or in a wait anew that gave up, the answer is the one waited for: those sent after a wait
  // anew's request have theirs to come, and a tap again of one of them waits for it. Else it is a
  // late one, and the backend answering in order, the oldest request still out's: those asked
  // after it have theirs to come. A screen that lets go only once every request it sent is answered
  // tells the lock of each answer (Settled).
  if (!asked.empty()) {
    if (Held() || joined) {
      Settled(askedNumber);
    } else if (!unsettled.empty()) {
      Settled(unsettled.front().number);
    }
    joined = false;
  }
  Unblock();
}

void RequestLock::Settled(std::int64_t number) {
  std::erase_if(unsettled, [number](const Unsettled& each) { return each.number <= number; });
}

void RequestLock::KeepUnsettled() {
  // The others that the lock sent are kept too, in their place: a late answer is the oldest's.
  if (asked.empty() || joined || once.empty()) return;
  if (std::ranges::count(unsettled, askedNumber, &Unsettled::number) > 0) return;
  unsettled.push_back(
      {.event = asked, .payload = askedData, .number = askedNumber, .connection = askedOn});
}

void RequestLock::Unblock() {
  speak.Stop();
  timeOut.Stop();
  word->Hide();
  Hide();
}

}  // namespace craterwind::session
