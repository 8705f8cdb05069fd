#include "session/hub/shared_refusals.h"

#include <algorithm>

#include "session/hub/request_lock.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"

namespace craterwind::session {

SharedRefusals::SharedRefusals(Runtime& runtime) : runtime(runtime) {
  // Before the locks hear it: a refusal notice from the backend answers the oldest request out,
  // which may be one owed here.
  auto& notice = runtime.Service<SharedNotice>();
  // One whose reply is still to come is settled by that reply.
  notice.shown.Connect(this, [this, &notice] {
    if (!notice.FromBackend()) return;
    Prune();
    Settle();
    if (notice.Color() != NoticeColor::Refusal || owed.empty() ||
        owed.front().number != notice.OldestOut()) {
      return;
    }
    const Hearer* hearer = Of(*owed.front().lock);
    if (hearer != nullptr && std::ranges::find(hearer->hearing.replied, owed.front().request) !=
                                 hearer->hearing.replied.end()) {
      owed.front().noticed = true;
    } else {
      owed.erase(owed.begin());
    }
  });
}

bool SharedRefusals::Hearer::Hears(std::string_view refusal) const {
  return lock && std::ranges::find(hearing.refusals, refusal) != hearing.refusals.end();
}

bool SharedRefusals::Hearer::Kept(std::string_view request) const {
  return std::ranges::find(hearing.requests, request) != hearing.requests.end() ||
         std::ranges::find(hearing.successes, request) != hearing.successes.end();
}

void SharedRefusals::Hear(RequestLock& lock, Hearing hearing) {
  std::erase_if(hearers, [](const Hearer& hearer) { return !hearer.lock; });
  for (const std::string& refusal : hearing.refusals) Listen(refusal);
  hearers.push_back({.lock = lock, .hearing = std::move(hearing)});
  lock.unanswered.Connect(this, [this, &lock] { GaveUp(lock); });
  lock.letGo.Connect(this, [this, &lock](bool byNotice) { LetGo(lock, byNotice); });
  lock.waitsAnew.Connect(this, [this, &lock] { WaitsAnew(lock); });
}

void SharedRefusals::Listen(const std::string& refusal) {
  if (std::ranges::find(listened, refusal) != listened.end()) return;
  listened.push_back(refusal);
  runtime.Service<NetworkClient>().On(refusal, this, [this, refusal] { Refused(refusal); });
}

SharedRefusals::Hearer* SharedRefusals::Of(const RequestLock& lock) {
  const auto hearer = std::ranges::find_if(
      hearers, [&lock](const Hearer& hearer) { return hearer.lock.Get() == &lock; });
  return hearer == hearers.end() ? nullptr : &*hearer;
}

void SharedRefusals::GaveUp(RequestLock& lock) {
  const Hearer* hearer = Of(lock);
  if (hearer == nullptr || !hearer->Kept(lock.Asked())) return;
  // A wait anew that ends without an answer leaves the request owed as it was.
  for (Debt& debt : owed) {
    if (debt.lock.Get() == &lock && debt.number == lock.AskedNumber()) {
      debt.waited = false;
      return;
    }
  }
  // One let go of by a notice is owed from then, before others asked earlier have given up.
  const auto later = std::ranges::find_if(
      owed, [&lock](const Debt& debt) { return debt.number > lock.AskedNumber(); });
  owed.insert(later, {.lock = lock,
                      .request = lock.Asked(),
                      .number = lock.AskedNumber(),
                      .connection = lock.AskedOn()});
}

void SharedRefusals::WaitsAnew(const RequestLock& lock) {
  for (Debt& debt : owed) {
    if (debt.lock.Get() == &lock && debt.number == lock.AskedNumber()) debt.waited = true;
  }
}

// Let go of without an answer, the request is out still, and owed until its answer comes. But a
// refusal notice from the backend may be its own answer, as any request may be refused by one when
// nothing can be saved: owed then, it would take the next answer of its kind for its own. The
// backend answers in order, so such a notice is its own when it was the oldest request out.
void SharedRefusals::LetGo(RequestLock& lock, bool byNotice) {
  const auto& notice = runtime.Service<SharedNotice>();
  if (byNotice && notice.FromBackend() && notice.Color() == NoticeColor::Refusal &&
      notice.OldestOut() == lock.AskedNumber()) {
    return;
  }
  GaveUp(lock);
}

std::int64_t SharedRefusals::OldestOwed() {
  Prune();
  const auto oldest = std::ranges::find(owed, false, &Debt::noticed);
  return oldest == owed.end() ? 0 : oldest->number;
}

// The reply that a refusal notice promised answers nothing else: the notice was its request's
// answer, and the request asked after it still waits for its own.
bool SharedRefusals::Answered(const RequestLock& lock, const std::vector<std::string>& requests) {
  const auto of = [&](const Debt& debt) {
    return debt.lock.Get() == &lock && std::ranges::find(requests, debt.request) != requests.end();
  };
  const auto noticed =
      std::ranges::find_if(owed, [&](const Debt& debt) { return debt.noticed && of(debt); });
  const bool replied = noticed != owed.end();
  const bool waited = replied && noticed->waited;
  if (replied) SettleHeld(*noticed);
  Settle();
  if (replied) return !waited;
  const auto debt = std::ranges::find_if(owed, of);
  if (debt == owed.end()) return false;
  const bool late = !debt->waited;
  SettleHeld(*debt);
  owed.erase(debt);
  return late;
}

// A lock that waits for what was asked since lets go of nothing at this answer, so it is told of
// it here: a tap again of the request answered is one anew. Unheld, the screen lets go of it, and
// that settles the request.
void SharedRefusals::SettleHeld(const Debt& debt) {
  if (debt.lock->Held()) debt.lock->Settled(debt.number);
}

// A link that dropped took the answers of what it carried with it. A lock gone with its scene owes
// nothing either: the success of its request would come to no screen that records it, and a debt
// kept past its answer would take each later refusal of its kind for the request before it.
void SharedRefusals::Prune() {
  const int connection = runtime.Service<NetworkClient>().Connections();
  std::erase_if(
      owed, [connection](const Debt& debt) { return !debt.lock || debt.connection != connection; });
}

void SharedRefusals::Refused(std::string_view refusal) {
  Prune();
  Settle();
  while (!owed.empty()) {
    const Debt debt = owed.front();
    owed.erase(owed.begin());
    // A request that this refusal cannot answer has been answered before it, in some other way.
    Hearer* hearer = Of(*debt.lock);
    if (hearer == nullptr || !hearer->Hears(refusal) ||
        std::ranges::find(hearer->hearing.requests, debt.request) == hearer->hearing.requests.end())
      continue;
    SettleHeld(debt);
    return hearer->hearing.heard(refusal, !debt.waited);
  }
  // Nothing given up on is out: it is for the lock that waits. One that waits for nothing hears it
  // as of a request that it no longer waits for, as when a notice of another screen let go of it.
  std::vector<Hearer*> hearing;  // first, since a screen that hears it may close another
  for (Hearer& hearer : hearers) {
    if (hearer.Hears(refusal)) hearing.push_back(&hearer);
  }
  for (Hearer* hearer : hearing) {
    if (hearer->lock) hearer->hearing.heard(refusal, !hearer->lock->Held());
  }
}

}  // namespace craterwind::session
